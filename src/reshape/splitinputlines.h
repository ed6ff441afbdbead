// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/controls.h"
#include "core/substitutiontable.h"
#include "core/text.h"

#include <QString>

namespace velmora {

// The dialogs the split command needs; the window supplies the real ones.
class SplitDialogs {
public:
    virtual ~SplitDialogs() = default;
    // The answer exactly as typed, or the empty Text when the dialog was cancelled.
    [[nodiscard]] virtual Text askLineLength() = 0;
    // A message of `lead` followed by `typed`, a Text the user typed, shown byte for byte.
    virtual void showTypedMessage(const QString& title, const QString& lead, const Text& typed) = 0;
};

// Asks for a line length and cuts the input area into lines of it, then converts. When the
// texts cannot be built (std::bad_alloc, TextTooLarge) the exception leaves both text areas as
// they were.
void splitInputLines(const SubstitutionTable& table, Controls& controls, SplitDialogs& dialogs);

} // namespace velmora
