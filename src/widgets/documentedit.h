// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>

#include <functional>

namespace velmora {

// A text area's document as the edit reads it: its length and one character at a time, since
// the edit looks only at the few blocks around it.
struct DocumentView {
    int length = 0;
    std::function<char16_t(int position)> characterAt;
};

// The replacement of document positions [start, end) that turns a document showing `before`
// exactly (see fromAreaDocument) into one showing `after` exactly, as short as the common
// beginning and end of the two Texts allow. Its bounds never fall between the CR and the LF of a
// pair, which the document holds as one character, nor between the picture of a lone LF or CR and
// the break that follows it. An edit that adds or takes line ends takes in the whole display
// blocks it touches and groups their lines afresh, so that no block grows past LinesPerBlock
// lines however many edits follow.
struct DocumentEdit {
    int start = 0;
    int end = 0;
    QString replacement;
};
[[nodiscard]] DocumentEdit documentEdit(const Text& before, const Text& after,
                                        const DocumentView& document);

} // namespace velmora
