// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/outcome.h"
#include "core/substitutiontable.h"
#include "core/text.h"

#include <QIODevice>
#include <QStringList>

#include <array>
#include <cstddef>
#include <limits>
#include <optional>
#include <string_view>

namespace velmora {

// The new input text of a dropped file's bytes: CR and LF stay themselves, every other
// byte becomes the text of the cell of its value (byte 0 that of cell 0). Throws TextTooLarge,
// before building it, when it would be longer than `maxSize`.
[[nodiscard]] Text importBytes(std::string_view bytes, const std::array<Text, 256>& cellTexts,
                               std::size_t maxSize = std::numeric_limits<std::size_t>::max());
// The current texts of the 256 cells.
[[nodiscard]] std::array<Text, 256> cellTextsOf(const Controls& cells);
// The new input text of the bytes an open `file` delivers for the size it reports. Nothing
// when there is nothing to import: a size of 0, a size that does not fit a signed 32-bit
// count, or a read that delivers no byte. Throws TextTooLarge, before reading, when the file
// or its new input text would be longer than a text area takes (MaxShownTextSize), and
// std::bad_alloc when the file cannot be held.
[[nodiscard]] std::optional<Text> readImportText(QIODevice& file,
                                                 const std::array<Text, 256>& cellTexts);
// Reads the first of `paths` into the input area and converts. A file that cannot be
// opened, or is no regular file (a folder, a FIFO, a device), changes nothing and converts
// nothing, and fails as CannotOpen with its name and the system's reason; it is never waited
// for. When the texts cannot be built (std::bad_alloc, TextTooLarge) the exception leaves both
// text areas as they were.
[[nodiscard]] Result importDroppedFile(const QStringList& paths, const SubstitutionTable& table,
                                       Controls& controls);

} // namespace velmora
