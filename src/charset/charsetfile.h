// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"

#include <QIODevice>
#include <QString>

#include <string>
#include <string_view>

namespace velmora {

enum class CharsetReadResult { Read, CannotOpen, ReadFailed };

// The table's 256 lines, CR LF after each.
[[nodiscard]] std::string charsetFileBytes(const SubstitutionTable& table);
// Writes the table to `path`, replacing an existing file only once every byte is written and
// closed. False when anything fails; an existing file is then left as it was.
[[nodiscard]] bool writeCharsetFile(const QString& path, const SubstitutionTable& table);
// Applies every line of `bytes`, in order, to the table and to the cells. When memory runs out
// (std::bad_alloc) the table and the cells are left as they were.
void applyCharsetBytes(std::string_view bytes, SubstitutionTable& table, Controls& cells);
// Reads `device` to its end, then applies its lines: ReadFailed, with nothing changed, when a
// read fails. Memory that runs out (std::bad_alloc) changes nothing either.
[[nodiscard]] CharsetReadResult readCharsetDevice(QIODevice& device, SubstitutionTable& table,
                                                  Controls& cells);
// Reads the whole file, then applies its lines. Nothing changes unless the whole file was read.
// Anything but a regular file (a folder, a FIFO, a device) cannot be opened; it is never waited
// for.
[[nodiscard]] CharsetReadResult readCharsetFile(const QString& path, SubstitutionTable& table,
                                                Controls& cells);

} // namespace velmora
