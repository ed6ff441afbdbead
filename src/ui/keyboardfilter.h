// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

namespace velmora {

class MainWindow;

// The window's own keys, seen before any control gets them: Tab and Shift+Tab move the
// focus through the controls with wrap-around, Ctrl+A asks for "Выбрать все" whatever has
// the focus, and every Escape press in the window is kept for the event loop's sample.
// Keys in dialogs and menus are left alone.
class KeyboardFilter : public QObject {
    Q_OBJECT

public:
    explicit KeyboardFilter(MainWindow& window, QObject* parent = nullptr);

    // Whether Escape was pressed in the window since the previous sample.
    [[nodiscard]] bool sampleEscape();

signals:
    void selectAllRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void moveFocus(bool forward);

    MainWindow& window_;
    bool escapePressed_ = false;
};

} // namespace velmora
