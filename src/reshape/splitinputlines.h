// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/outcome.h"
#include "core/substitutiontable.h"
#include "core/text.h"

namespace velmora {

// The dialogs the split command needs; the window supplies the real ones.
class SplitDialogs {
public:
    virtual ~SplitDialogs() = default;
    // The answer exactly as typed, or the empty Text when the dialog was cancelled.
    [[nodiscard]] virtual Text askLineLength() = 0;
};

// Asks for a line length and cuts the input area into lines of it, then converts. An answer
// that is no positive length fails as InvalidAnswer, quoting the answer's bytes; lines that
// would make the input text longer than MaxShownTextSize fail as TextTooLarge. Either leaves
// both text areas as they were, and so does an output that cannot be built (std::bad_alloc,
// TextTooLarge thrown).
[[nodiscard]] Result splitInputLines(const SubstitutionTable& table, Controls& controls,
                                     SplitDialogs& dialogs);

} // namespace velmora
