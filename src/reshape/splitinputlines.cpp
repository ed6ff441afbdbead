// SPDX-License-Identifier: GPL-3.0-or-later
#include "reshape/splitinputlines.h"

#include "core/controlids.h"
#include "core/conversion.h"
#include "core/textprimitives.h"
#include "core/texttoolarge.h"

#include <cstdint>
#include <optional>

namespace velmora {

namespace {

// The line length an answer asks for, kept to its low 32 bits; nothing when it is not
// positive. The empty answer, like a cancelled dialog, reads as 0.
std::optional<std::int32_t> lineLengthOf(const Text& answer) {
    const auto length = static_cast<std::int32_t>(parseInteger(answer));
    return length > 0 ? std::optional(length) : std::nullopt;
}

} // namespace

Result splitInputLines(const SubstitutionTable& table, Controls& controls, SplitDialogs& dialogs) {
    const Text text = controls.controlText(ControlId::InputArea);
    const Text answer = dialogs.askLineLength();
    const std::optional<std::int32_t> length = lineLengthOf(answer);
    if (!length) {
        return Failure(FailureKind::InvalidAnswer, answer.bytes());
    }
    if (chunkedSize(text.size(), *length) > MaxShownTextSize) {
        return Failure(FailureKind::TextTooLarge);
    }
    showInputText(chunkLines(text, *length), table, controls);
    return {};
}

} // namespace velmora
