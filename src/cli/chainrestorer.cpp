// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/chainrestorer.h"

#include "core/unicode.h"
#include "guess/codepage.h"
#include "guess/unicodetext.h"

#include <algorithm>
#include <cstddef>

namespace velmora {

namespace {

constexpr std::size_t LongestUtf8Sequence = 4;

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// How many bytes the sequence that `lead` opens has; 1 for a byte that opens none, which
// the decoding then refuses.
std::size_t lengthOpenedBy(unsigned char lead) {
    return std::max<std::size_t>(1, utf8SequenceLength(lead));
}

// Where the UTF-8 sequence that `byteAt` finds open at the end starts: the length of the
// whole bytes when none is open. Only a lead byte whose sequence the end cuts short counts.
template <typename ByteAt> std::size_t openSequenceStart(std::size_t length, ByteAt byteAt) {
    const std::size_t first = length - std::min(length, LongestUtf8Sequence - 1);
    for (std::size_t i = length; i > first; --i) {
        const std::optional<unsigned char> byte = byteAt(i - 1);
        if (!byte) {
            return length;
        }
        if (!isContinuation(*byte)) {
            return i - 1 + lengthOpenedBy(*byte) > length ? i - 1 : length;
        }
    }
    return length;
}

// A step that encodes in a single-byte code page and decodes the bytes as UTF-8 can find a
// sequence open at the end of a block.
bool decodesUtf8(Mixup mixup) {
    return mixup.written == CodePage::Utf8;
}

constexpr std::size_t PlaneSize = 0x10000;
// What a character that a step cannot undo becomes in the step's table.
constexpr char32_t NotUndone = 0xFFFFFFFF;

constexpr std::int16_t NoByte = -1;

std::vector<std::int16_t> readBytesOf(Mixup mixup) {
    if (!decodesUtf8(mixup)) {
        return {};
    }
    std::vector<std::int16_t> bytes(PlaneSize);
    for (std::size_t ch = 0; ch < PlaneSize; ++ch) {
        const auto byte = byteOf(mixup.read, static_cast<char32_t>(ch));
        bytes[ch] = byte ? static_cast<std::int16_t>(*byte) : NoByte;
    }
    return bytes;
}

std::optional<unsigned char> byteIn(const std::vector<std::int16_t>& bytes, CodePage codePage,
                                    char32_t ch) {
    if (ch >= PlaneSize) {
        return byteOf(codePage, ch);
    }
    if (bytes[ch] == NoByte) {
        return std::nullopt;
    }
    return static_cast<unsigned char>(bytes[ch]);
}

std::vector<char32_t> undoneCharactersOf(Mixup mixup) {
    if (!isSingleByte(mixup.written) || !isSingleByte(mixup.read)) {
        return {};
    }
    std::vector<char32_t> undone(PlaneSize);
    for (std::size_t ch = 0; ch < PlaneSize; ++ch) {
        undone[ch] = undoCharacter(mixup, static_cast<char32_t>(ch)).value_or(NotUndone);
    }
    return undone;
}

} // namespace

ChainRestorer::ChainRestorer(const MixupChain& chain, Reading reading) : reading_(reading) {
    const std::vector<Mixup>& mixups = chain.mixups();
    for (auto mixup = mixups.rbegin(); mixup != mixups.rend(); ++mixup) {
        steps_.push_back({*mixup, {}, undoneCharactersOf(*mixup), readBytesOf(*mixup)});
    }
}

std::optional<std::u32string> ChainRestorer::read(std::string_view bytes) {
    if (reading_ == Reading::Windows1251) {
        return unicodeOfWindows1251(bytes);
    }
    std::string all = std::move(heldBackBytes_);
    all.append(bytes);
    const std::size_t end = openSequenceStart(all.size(), [&](std::size_t i) {
        return std::optional<unsigned char>(static_cast<unsigned char>(all[i]));
    });
    heldBackBytes_ = all.substr(end);
    all.resize(end);
    return decodeUtf8(all);
}

std::optional<std::u32string> ChainRestorer::restore(std::string_view bytes) {
    std::optional<std::u32string> text = read(bytes);
    for (Step& step : steps_) {
        if (!text) {
            return std::nullopt;
        }
        if (!step.heldBack.empty()) {
            text->insert(0, step.heldBack);
            step.heldBack.clear();
        }
        if (decodesUtf8(step.mixup)) {
            // Each character is one byte of the code page it was read as.
            const std::size_t end = openSequenceStart(
                text->size(), [&](std::size_t i) { return byteOf(step.mixup.read, (*text)[i]); });
            step.heldBack = text->substr(end);
            text->resize(end);
        }
        text = undoStep(step, *std::move(text));
    }
    return text;
}

std::optional<std::u32string> ChainRestorer::undoStep(const Step& step, std::u32string text) {
    if (!step.readBytes.empty()) {
        std::string bytes(text.size(), '\0');
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = byteIn(step.readBytes, step.mixup.read, text[i]);
            if (!byte) {
                return std::nullopt;
            }
            bytes[i] = static_cast<char>(*byte);
        }
        return decodeUtf8(bytes);
    }
    if (step.undoneCharacters.empty()) {
        return undoMixup(step.mixup, text);
    }
    for (char32_t& ch : text) {
        const char32_t undone = ch < PlaneSize ? step.undoneCharacters[ch]
                                               : undoCharacter(step.mixup, ch).value_or(NotUndone);
        if (undone == NotUndone) {
            return std::nullopt;
        }
        ch = undone;
    }
    return text;
}

bool ChainRestorer::finish() const {
    return heldBackBytes_.empty() && std::all_of(steps_.begin(), steps_.end(),
                                                 [](const Step& s) { return s.heldBack.empty(); });
}

} // namespace velmora
