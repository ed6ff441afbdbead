// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/typedinput.h"

#include "widgets/textmapping.h"

#include <algorithm>

namespace velmora {

namespace {

// Turns typed text into the form a field or a text area shows before Qt handles it, and counts the
// bytes a key press adds. Text goes through fromTypedText and out again through the field or area
// mapping, unless it holds a control character, in which case it stays as it came. The
// handleRetyped overloads pass on the original event when its text is unchanged, and otherwise a
// rebuilt one whose accepted state is copied back to the original.
constexpr char16_t Delete = 0x7F;

bool isControlCharacter(char16_t ch) {
    return ch < 0x20 || ch == Delete;
}

bool holdsControlCharacter(QStringView text) {
    return std::any_of(text.begin(), text.end(),
                       [](QChar ch) { return isControlCharacter(ch.unicode()); });
}

} // namespace

QString typedIntoField(QStringView typed) {
    return holdsControlCharacter(typed) ? typed.toString() : toFieldDisplay(fromTypedText(typed));
}

QString typedIntoArea(QStringView typed) {
    return holdsControlCharacter(typed) ? typed.toString() : toAreaDocument(fromTypedText(typed));
}

std::size_t bytesTypedIntoArea(const QKeyEvent& event) {
    // Tested before the text is looked at: the Return key brings "\r", a control character, and
    // would count as 0 bytes below.
    if (event.matches(QKeySequence::InsertParagraphSeparator) ||
        event.matches(QKeySequence::InsertLineSeparator)) {
        return 2;
    }
    // Qt inserts no text typed with Ctrl or Ctrl+Shift held (Ctrl+Alt is AltGr, which types).
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers == Qt::ControlModifier ||
        modifiers == (Qt::ControlModifier | Qt::ShiftModifier) ||
        holdsControlCharacter(event.text())) {
        return 0;
    }
    return fromTypedText(event.text()).size();
}

void handleRetyped(QKeyEvent* event, const QString& text,
                   const std::function<void(QKeyEvent*)>& handle) {
    if (text == event->text()) {
        handle(event);
        return;
    }
    QKeyEvent retyped(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                      event->nativeVirtualKey(), event->nativeModifiers(), text,
                      event->isAutoRepeat(), event->count(), event->device());
    handle(&retyped);
    // Qt reads the accepted flag of the event it sent, so without this an ignored key would not
    // reach the parent widget.
    event->setAccepted(retyped.isAccepted());
}

void handleRetyped(QInputMethodEvent* event, const QString& text,
                   const std::function<void(QInputMethodEvent*)>& handle) {
    if (text == event->commitString()) {
        handle(event);
        return;
    }
    // The constructor takes no commit string, so the text and the range it replaces are set
    // separately.
    QInputMethodEvent retyped(event->preeditString(), event->attributes());
    retyped.setCommitString(text, event->replacementStart(), event->replacementLength());
    handle(&retyped);
    event->setAccepted(retyped.isAccepted());
}

} // namespace velmora
