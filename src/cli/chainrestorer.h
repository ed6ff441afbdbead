// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "guess/mixupchain.h"
#include "guess/mixupguesser.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// Undoes a chain of mix-ups on a file that arrives in blocks, in memory bounded by the block:
// what it gives for the blocks together is what restoreBytes gives for the whole file. A
// block may end inside a UTF-8 sequence, of the file or of a step that decodes UTF-8; the
// open sequence waits for the next block.
class ChainRestorer {
public:
    ChainRestorer(const MixupChain& chain, Reading reading);

    // The characters restored from the next bytes, or nothing when a step fails on them.
    [[nodiscard]] std::optional<std::u32string> restore(std::string_view bytes);
    // Whether the text ended where it may: no UTF-8 sequence is left open.
    [[nodiscard]] bool finish() const;

private:
    // One mix-up to undo and the characters it holds back for the next block. What a step
    // makes of each character of the Basic Multilingual Plane is worked out once: the
    // character it becomes when both code pages are single-byte ones, the byte in the code
    // page read as when it decodes UTF-8.
    struct Step {
        Mixup mixup;
        std::u32string heldBack;
        std::vector<char32_t> undoneCharacters;
        std::vector<std::int16_t> readBytes;
    };

    [[nodiscard]] static std::optional<std::u32string> undoStep(const Step& step,
                                                                std::u32string text);

    [[nodiscard]] std::optional<std::u32string> read(std::string_view bytes);

    Reading reading_;
    // Steps in the order they are undone, the last mix-up first.
    std::vector<Step> steps_;
    // The bytes of a UTF-8 sequence of the file that the last block left open.
    std::string heldBackBytes_;
};

} // namespace velmora
