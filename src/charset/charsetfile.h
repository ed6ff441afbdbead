// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/outcome.h"
#include "core/substitutiontable.h"

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// No real table comes near this size; a larger file, or an endless one such as /dev/zero,
// is refused rather than read without bound.
inline constexpr std::size_t MaxCharsetFileSize = std::size_t{64} << 20;
// The longest entry that opening a file gives a cell: 4 KiB, some fifty lines of text, far
// beyond the letter, word or phrase a slot is used for. A cell lays out its whole text whenever
// it is set or edited, at some 40 bytes of memory and half a microsecond per character: a file
// that fills all 256 cells to this bound opens in under half a second and takes some 40 MB
// more, where 64 KiB a cell would freeze the window for seven seconds and take 700 MB.
inline constexpr std::size_t MaxCellTextSize = std::size_t{4} << 10;

// The table's 256 lines, CR LF after each.
[[nodiscard]] std::string charsetFileBytes(const SubstitutionTable& table);
// Writes the table to `path`, replacing an existing file only once every byte is written and
// closed. CannotCreate, with the file's reason, when anything fails; an existing file is then
// left as it was.
[[nodiscard]] Result writeCharsetFile(const QString& path, const SubstitutionTable& table);
// Applies every line of `bytes`, in order, to the table and to the cells, whatever the length
// of an entry. When memory runs out (std::bad_alloc) the table and the cells are left as they
// were.
void applyCharsetBytes(std::string_view bytes, SubstitutionTable& table, Controls& cells);
// Reads the whole file, then applies its lines. Nothing changes unless the whole file was read
// (else CannotOpen or ReadFailed, with the system's reason), is no larger than
// MaxCharsetFileSize (else FileTooLarge) and gives no cell more than MaxCellTextSize (else
// EntryTooLong); memory that runs out (std::bad_alloc) changes nothing either. Anything but a
// regular file (a folder, a FIFO, a device) cannot be opened; it is never waited for. The
// failures name the file in the file system's own bytes.
[[nodiscard]] Result readCharsetFile(const QString& path, SubstitutionTable& table,
                                     Controls& cells);

} // namespace velmora
