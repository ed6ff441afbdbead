// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace velmora {

Text::Text(std::string_view bytes) : bytes_(bytes) {
    std::erase(bytes_, '\0');
}

Text Text::fromTrustedBytes(std::string bytes) {
    assert(bytes.find('\0') == std::string::npos);
    Text text;
    text.bytes_ = std::move(bytes);
    return text;
}

void Text::assertNoByteZero() const {
    assert(bytes_.find('\0') == std::string::npos);
}

} // namespace velmora
