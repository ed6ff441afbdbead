// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace velmora {

// Keeps a top-level window centred on the primary screen by its outer frame. A window manager
// adds the frame only once the window is mapped, so the window is centred again at its first
// expose, when the frame's extents are known; later moves are the user's.
class FrameCentring : public QObject {
    Q_OBJECT

public:
    // Watches `window`, which owns the object.
    explicit FrameCentring(QWidget& window);

    // Where a window of `frameSize` goes on a screen of `screen`: centred, or at the screen's
    // left or top edge when it is wider or taller than the screen.
    [[nodiscard]] static QPoint centredPosition(QSize frameSize, QRect screen);
    // Centres `window` by the frame known so far.
    static void centreOnPrimaryScreen(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& window_;
    bool centredAtExpose_ = false;
};

} // namespace velmora
