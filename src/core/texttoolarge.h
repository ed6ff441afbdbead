// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <exception>

namespace velmora {

// The longest Text the window puts into a text area: 64 MiB. A text area needs about ten times
// a text's size in memory, and some forty times for a text of one long line, so two areas of
// this size still fit a desktop's memory; a larger text is refused before it is built.
inline constexpr std::size_t MaxShownTextSize = std::size_t{64} * 1024 * 1024;

// Thrown before a text longer than a given bound is built. It is a deliberate refusal, not
// memory running out, and is told to the user as such. The bound is met deep inside the
// conversions that the commands, the cell edits and the slider run through Qt's widgets, so
// it unwinds to the event loop, which puts the table back as for memory that runs out.
class TextTooLarge : public std::exception {
public:
    [[nodiscard]] const char* what() const noexcept override;
};

// Throws TextTooLarge when `size` exceeds `maxSize`.
void requireSizeWithin(std::size_t size, std::size_t maxSize);

} // namespace velmora
