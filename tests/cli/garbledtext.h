// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "guess/mixupchain.h"
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <optional>
#include <string>

// `text` as it became through `chain`, each mix-up done forwards (done forwards, a mix-up is
// the undoing of its opposite), then saved in the code page of `savedAs`: Windows-1251 or
// UTF-8. Nothing when a step meets a character its code page lacks.
inline std::optional<std::string> garbledText(const velmora::MixupChain& chain,
                                              velmora::Reading savedAs, std::u32string text) {
    using namespace velmora;
    for (const Mixup& mixup : chain.mixups()) {
        auto done = undoMixup({mixup.read, mixup.written}, text);
        if (!done) {
            return std::nullopt;
        }
        text = *done;
    }
    if (savedAs == Reading::Utf8) {
        return encodeUtf8(text);
    }
    std::string bytes;
    for (const char32_t ch : text) {
        const auto byte = byteOf(CodePage::Windows1251, ch);
        if (!byte) {
            return std::nullopt;
        }
        bytes += static_cast<char>(*byte);
    }
    return bytes;
}
