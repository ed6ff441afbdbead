// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>

#include <cstddef>
#include <functional>

namespace velmora {

class DocumentIndex;

// How many bytes at the start and at the end two Texts are known to share: what an edit of the
// one into the other leaves as it was. The two add up to no more than the shorter Text.
struct UnchangedEnds {
    std::size_t prefix = 0;
    std::size_t suffix = 0;
};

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
    // The bytes at either end of the Texts that the edit leaves.
    UnchangedEnds bytes;
};
[[nodiscard]] DocumentEdit documentEdit(const Text& before, const Text& after,
                                        const DocumentView& document);
// The same edit, found from `known` ends the caller knows the Texts share and the document
// positions of `index`, the index of `before`: only the stretch between the known ends is
// compared, and no walk of the whole Text counts where it begins.
[[nodiscard]] DocumentEdit documentEdit(const Text& before, const Text& after,
                                        const DocumentView& document, const DocumentIndex& index,
                                        UnchangedEnds known);

} // namespace velmora
