// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"
#include "widgets/textcontrol.h"

#include <QClipboard>
#include <QLineEdit>

class QContextMenuEvent;
class QInputMethodEvent;
class QKeyEvent;
class QMenu;
class QMouseEvent;

namespace velmora {

// A single-line text field holding a Text byte for byte, of any length, left-aligned. It shows
// control bytes as their control pictures, and its clipboard traffic goes through textmapping.
class TextField : public QLineEdit, public TextControl {
    Q_OBJECT

public:
    explicit TextField(QWidget* parent = nullptr);

    // The exact Text the field holds.
    [[nodiscard]] Text content() const override;
    // The program's own write: raises no userEdited and clears the undo history, which Qt
    // cannot keep across a new text. An equal Text leaves the field untouched.
    void setContent(const Text& text) override;

    // The edit actions as the field does them for the user.
    void pasteFromClipboard();
    void cutToClipboard();
    void copyToClipboard();
    void selectEverything();
    void applyEditAction(EditAction action) override { dispatchEditAction(*this, action); }

signals:
    // Every change of the text made by the user: typing, deleting, paste, cut, undo and redo.
    void userEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    bool takeClipboardKey(const QKeyEvent* event);
    void pasteFrom(QClipboard::Mode mode);
    void endUndoStep();
    void copySelection(QClipboard::Mode mode) const;
    void offerSelection() const;
    void routeClipboardActions(QMenu& menu);

    // The Text of the field, read again only after a change.
    mutable Text content_;
    mutable bool contentKnown_ = true;
};

} // namespace velmora
