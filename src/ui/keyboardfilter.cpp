// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/keyboardfilter.h"

#include "ui/mainwindow.h"

#include <QKeyEvent>
#include <QMenuBar>

#include <algorithm>

namespace velmora {

// Sorts the key presses that reach the window's widgets into those it handles itself, swallowed by
// returning true, and those that go on to the widget. Escape does both: it sets a flag that stays
// up until sampleEscape() reads and clears it, and still travels on. Several presses between two
// samples count as one.
KeyboardFilter::KeyboardFilter(MainWindow& window, QObject* parent)
    : QObject(parent), window_(window) {}

bool KeyboardFilter::sampleEscape() {
    const bool pressed = escapePressed_;
    escapePressed_ = false;
    return pressed;
}

bool KeyboardFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* widget = qobject_cast<QWidget*>(watched);
    // Dialogs and open menus are top-level windows of their own, so their keys fail this test.
    if (widget == nullptr || widget->window() != &window_) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    // The modifiers are compared exactly below, so the keypad flag must not count as one.
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    if (key->key() == Qt::Key_Escape) {
        // The menu bar holds the keys only in the mode that Alt alone starts; Escape there
        // leaves that mode, as it closes a menu, and does not quit.
        if (qobject_cast<const QMenuBar*>(widget) == nullptr) {
            escapePressed_ = true;
        }
        return false;
    }
    if (key->key() == Qt::Key_A && modifiers == Qt::ControlModifier) {
        emit selectAllRequested();
        return true;
    }
    if (key->key() == Qt::Key_Tab && modifiers == Qt::NoModifier) {
        moveFocus(true);
        return true;
    }
    if (key->key() == Qt::Key_Backtab ||
        (key->key() == Qt::Key_Tab && modifiers == Qt::ShiftModifier)) {
        moveFocus(false);
        return true;
    }
    return false;
}

void KeyboardFilter::moveFocus(bool forward) {
    const auto& order = window_.focusOrder();
    const int count = static_cast<int>(order.size());
    const auto current = std::find(order.begin(), order.end(), window_.focusWidget());
    int next = 0;
    // The window itself may hold the focus, as after start-up; Tab then enters at the first
    // control, Shift+Tab at the last.
    if (current == order.end()) {
        next = forward ? 0 : count - 1;
    } else {
        const int index = static_cast<int>(current - order.begin());
        // Going back adds count - 1 so that the remainder never turns negative: with 260 controls,
        // index 0 gives 259.
        next = (index + (forward ? 1 : count - 1)) % count;
    }
    order[next]->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

} // namespace velmora
