// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

namespace velmora {

// The edit actions of the menu, as a text control does them for the user.
enum class EditAction { Paste, Cut, Copy, SelectAll };

// What the window asks of each of its text controls, text area and text field alike.
class TextControl {
public:
    virtual ~TextControl() = default;

    // The exact Text the control holds.
    [[nodiscard]] virtual Text content() const = 0;
    // The program's own write; never counts as the user's edit.
    virtual void setContent(const Text& text) = 0;
    virtual void applyEditAction(EditAction action) = 0;

protected:
    // Every text control has the four edit operations under the same names.
    template <typename Control>
    static void dispatchEditAction(Control& control, EditAction action) {
        switch (action) {
        case EditAction::Paste:
            control.pasteFromClipboard();
            break;
        case EditAction::Cut:
            control.cutToClipboard();
            break;
        case EditAction::Copy:
            control.copyToClipboard();
            break;
        case EditAction::SelectAll:
            control.selectEverything();
            break;
        }
    }
};

} // namespace velmora
