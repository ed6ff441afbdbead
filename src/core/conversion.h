// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"
#include "core/text.h"

#include <array>
#include <cstddef>
#include <limits>
#include <string_view>

namespace velmora {

// Each byte of `input` replaced by the piece of its value, joined in one pass. Throws
// TextTooLarge, before building anything, when the result would be longer than `maxSize`.
[[nodiscard]] Text substituteBytes(std::string_view input,
                                   const std::array<std::string_view, 256>& pieces,
                                   std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// substituteBytes written into `result`, which is not `input`, reusing its buffer: a Text
// converted again and again is built without a fresh allocation each time. On a throw `result`
// is left as it was.
void substituteBytesInto(Text& result, std::string_view input,
                         const std::array<std::string_view, 256>& pieces,
                         std::size_t maxSize = std::numeric_limits<std::size_t>::max());

// The joined slot texts of the bytes of `input`, cut by chunkLines into pieces of
// `width` characters when `width` is not 0.
[[nodiscard]] Text convertText(const Text& input, const SubstitutionTable& table, int width);
// convertText written into `result`, which is not `input`, reusing its buffer as
// substituteBytesInto does.
void convertTextInto(Text& result, const Text& input, const SubstitutionTable& table, int width);

// What the output area shows for `input`: convertText at `width`, refused with TextTooLarge,
// before it is built, when it would be longer than a text area takes (MaxShownTextSize).
[[nodiscard]] Text shownConversion(const Text& input, const SubstitutionTable& table, int width);

// shownConversion written into `result`, which is not `input`, reusing its buffer where it can.
void shownConversionInto(Text& result, const Text& input, const SubstitutionTable& table,
                         int width);

// Reads the input area and the width slider and writes the result into the output area. When
// the result cannot be built it throws (std::bad_alloc, TextTooLarge), and the output area
// keeps its text.
void convertText(const SubstitutionTable& table, Controls& controls);

// Puts `input` into the input area and its conversion into the output area. Both texts are
// built before either area changes, so a failure to build them (it throws as convertText does)
// changes neither.
void showInputText(const Text& input, const SubstitutionTable& table, Controls& controls);

} // namespace velmora
