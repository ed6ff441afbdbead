#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"
#include "core/text.h"

#include <array>
#include <string_view>

namespace velmora {

// Each byte of `input` replaced by the piece of its value, joined in one pass.
[[nodiscard]] Text substituteBytes(std::string_view input,
                                   const std::array<std::string_view, 256>& pieces);

// The joined slot texts of the bytes of `input`, cut by chunkLines into pieces of
// `width` characters when `width` is not 0.
[[nodiscard]] Text convertText(const Text& input, const SubstitutionTable& table, int width);

// Reads the input area and the width slider and writes the result into the output area.
void convertText(const SubstitutionTable& table, Controls& controls);

} // namespace velmora
