// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/framecentring.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace velmora {

// Moves a top-level window to the middle of the primary screen at its first expose, driven by
// events alone once constructed. The filter starts on the widget; a Show event extends it to the
// native window, whose first Expose while visible triggers the move. Both filters then come off
// and the flag stays set, so no later event moves the window again.
FrameCentring::FrameCentring(QWidget& window) : QObject(&window), window_(window) {
    window_.installEventFilter(this);
}

QPoint FrameCentring::centredPosition(QSize frameSize, QRect screen) {
    // Capping the size at the screen's keeps the offset from going negative: a frame 1200 wide on
    // a screen 1000 wide gets offset 0, one 400 wide gets 300.
    const int width = std::min(frameSize.width(), screen.width());
    const int height = std::min(frameSize.height(), screen.height());
    return {screen.x() + (screen.width() - width) / 2, screen.y() + (screen.height() - height) / 2};
}

void FrameCentring::centreOnPrimaryScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    window.move(centredPosition(window.frameGeometry().size(), screen->geometry()));
}

bool FrameCentring::eventFilter(QObject* watched, QEvent* event) {
    // The native window exists from the first show on; its expose events tell when it is up.
    if (watched == &window_ && event->type() == QEvent::Show && !centredAtExpose_) {
        if (QWindow* handle = window_.windowHandle()) {
            handle->installEventFilter(this);
        }
    } else if (event->type() == QEvent::Expose && watched == window_.windowHandle() &&
               window_.windowHandle()->isExposed() && !centredAtExpose_) {
        centredAtExpose_ = true;
        watched->removeEventFilter(this);
        window_.removeEventFilter(this);
        centreOnPrimaryScreen(window_);
    }
    return QObject::eventFilter(watched, event);
}

} // namespace velmora
