// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>

namespace velmora {

// The replacement of document positions [start, end) that turns toAreaDocument(before) into
// toAreaDocument(after), as short as the common beginning and end of the two Texts allow. Its
// bounds never fall between the CR and the LF of a pair, which the document holds as one character,
// nor between the picture of a lone LF or CR and the break that follows it.
struct DocumentEdit {
    int start = 0;
    int end = 0;
    QString replacement;
};
[[nodiscard]] DocumentEdit documentEdit(const Text& before, const Text& after);

} // namespace velmora
