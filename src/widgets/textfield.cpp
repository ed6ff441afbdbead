// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/textfield.h"

#include "widgets/textmapping.h"
#include "widgets/typedinput.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>

#include <limits>

namespace velmora {

namespace {

bool supportsSelection() {
    return QGuiApplication::clipboard()->supportsSelection();
}

// Qt 6.4 leaves the actions of a line edit's menu unnamed (later versions name them); their
// labels begin with the words Qt translates in the line edit's context.
bool isMenuAction(const QAction& action, QLatin1StringView name, const char* label) {
    return action.objectName() == name ||
           action.text().section(u'\t', 0, 0) == QLineEdit::tr(label);
}

} // namespace

TextField::TextField(QWidget* parent) : QLineEdit(parent) {
    // Qt cuts every text at 32,767 characters unless told otherwise.
    setMaxLength(std::numeric_limits<int>::max());
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setDragEnabled(false);
    // Files dropped on a field belong to the window.
    setAcceptDrops(false);
    // Qt announces textEdited before textChanged: the Text is stale before anyone hears of it.
    connect(this, &QLineEdit::textEdited, this, [this] {
        contentKnown_ = false;
        emit userEdited();
    });
    connect(this, &QLineEdit::textChanged, this, [this] { contentKnown_ = false; });
}

Text TextField::content() const {
    if (!contentKnown_) {
        content_ = fromFieldDisplay(text());
        contentKnown_ = true;
    }
    return content_;
}

void TextField::setContent(const Text& text) {
    if (content() == text) {
        return;
    }
    setText(toFieldDisplay(text));
    // The beginning of a long text stays in view.
    setCursorPosition(0);
    content_ = text;
    contentKnown_ = true;
}

void TextField::pasteFromClipboard() {
    pasteFrom(QClipboard::Clipboard);
}

void TextField::cutToClipboard() {
    if (!hasSelectedText()) {
        return;
    }
    copySelection(QClipboard::Clipboard);
    del();
}

void TextField::copyToClipboard() {
    copySelection(QClipboard::Clipboard);
}

void TextField::selectEverything() {
    selectAll();
}

void TextField::keyPressEvent(QKeyEvent* event) {
    if (takeClipboardKey(event)) {
        event->accept();
    } else {
        handleRetyped(event, typedIntoField(event->text()),
                      [this](QKeyEvent* typed) { QLineEdit::keyPressEvent(typed); });
    }
    // After a key Qt offers the selection to X11's primary selection, in its pictures.
    offerSelection();
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
    handleRetyped(event, typedIntoField(event->commitString()),
                  [this](QInputMethodEvent* typed) { QLineEdit::inputMethodEvent(typed); });
}

void TextField::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && supportsSelection() && !isReadOnly()) {
        deselect();
        pasteFrom(QClipboard::Selection);
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton) {
        offerSelection();
    }
}

void TextField::contextMenuEvent(QContextMenuEvent* event) {
    QMenu* menu = createStandardContextMenu();
    routeClipboardActions(*menu);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

// The keys with which QLineEdit itself would put pictures on the clipboard or paste raw text.
bool TextField::takeClipboardKey(const QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        copyToClipboard();
    } else if (event->matches(QKeySequence::Cut)) {
        cutToClipboard();
    } else if (event->matches(QKeySequence::Paste)) {
        const bool fromSelection =
            supportsSelection() &&
            event->modifiers() == (Qt::ControlModifier | Qt::ShiftModifier) &&
            event->key() == Qt::Key_Insert;
        pasteFrom(fromSelection ? QClipboard::Selection : QClipboard::Clipboard);
    } else if (event->matches(QKeySequence::DeleteEndOfLine)) {
        setSelection(cursorPosition(), static_cast<int>(text().size()) - cursorPosition());
        cutToClipboard();
    } else if (event->matches(QKeySequence::DeleteCompleteLine)) {
        selectAll();
        cutToClipboard();
    } else {
        return false;
    }
    return true;
}

void TextField::pasteFrom(QClipboard::Mode mode) {
    const QString pasted = toFieldDisplay(fromTypedText(QGuiApplication::clipboard()->text(mode)));
    if (pasted.isEmpty() && !hasSelectedText()) {
        return;
    }
    // A paste is an undo step of its own, as in Qt's own paste; removing a selection ends the
    // step before it by itself.
    if (!hasSelectedText()) {
        endUndoStep();
    }
    insert(pasted);
    endUndoStep();
}

// QLineEdit ends the undo step that typing grows whenever the cursor moves, and offers no other
// way to end it.
void TextField::endUndoStep() {
    const int position = cursorPosition();
    if (text().isEmpty()) {
        return;
    }
    setCursorPosition(position > 0 ? position - 1 : position + 1);
    setCursorPosition(position);
}

void TextField::copySelection(QClipboard::Mode mode) const {
    if (hasSelectedText() && echoMode() == QLineEdit::Normal) {
        QGuiApplication::clipboard()->setText(toClipboardText(fromFieldDisplay(selectedText())),
                                              mode);
    }
}

void TextField::offerSelection() const {
    if (supportsSelection()) {
        copySelection(QClipboard::Selection);
    }
}

void TextField::routeClipboardActions(QMenu& menu) {
    for (QAction* action : menu.actions()) {
        void (TextField::*handler)() = nullptr;
        if (isMenuAction(*action, QLatin1StringView("edit-cut"), "Cu&t")) {
            handler = &TextField::cutToClipboard;
        } else if (isMenuAction(*action, QLatin1StringView("edit-copy"), "&Copy")) {
            handler = &TextField::copyToClipboard;
        } else if (isMenuAction(*action, QLatin1StringView("edit-paste"), "&Paste")) {
            handler = &TextField::pasteFromClipboard;
        }
        if (handler != nullptr) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, handler);
        }
    }
}

} // namespace velmora
