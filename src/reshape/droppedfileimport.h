#pragma once

#include "controls.h"
#include "substitutiontable.h"
#include "text.h"

#include <QStringList>

#include <array>
#include <string_view>

namespace velmora {

// The new input text of a dropped file's bytes: CR and LF stay themselves, every other
// byte becomes the text of the cell of its value (byte 0 that of cell 0).
[[nodiscard]] Text importBytes(std::string_view bytes, const std::array<Text, 256>& cellTexts);
// The current texts of the 256 cells.
[[nodiscard]] std::array<Text, 256> cellTextsOf(const Controls& cells);
// Reads the first of `paths` into the input area and converts. A file that cannot be
// opened changes nothing and converts nothing.
void importDroppedFile(const QStringList& paths, const SubstitutionTable& table,
                       Controls& controls);

} // namespace velmora
