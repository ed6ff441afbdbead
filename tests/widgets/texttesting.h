// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text.h"

#include <QString>
#include <QTest>
#include <QWidget>

#include <string>

Q_DECLARE_METATYPE(velmora::Text)

namespace velmora::testing {

inline Text bytes(std::string value) {
    return Text::fromTrustedBytes(std::move(value));
}

inline Text everyByte() {
    std::string all;
    for (int code = 1; code < 256; ++code) {
        all += static_cast<char>(code);
    }
    return bytes(all);
}

// A text far beyond QLineEdit's default limit of 32,767 characters, control bytes and every
// kind of line end included.
inline Text longText() {
    std::string text;
    while (text.size() < 100'000) {
        text += "0123456789\t\r\n\x01\xA0\r\n\n";
    }
    return bytes(text.substr(0, 100'000));
}

// The texts every control holds byte for byte, whatever its document makes of them: the
// column "text".
inline void addEveryTextRows() {
    QTest::addColumn<Text>("text");
    QTest::newRow("every byte 1 to 255") << everyByte();
    QTest::newRow("TAB") << bytes("a\tb");
    QTest::newRow("lone CR") << bytes("a\rb");
    QTest::newRow("lone LF") << bytes("a\nb");
    QTest::newRow("CR LF") << bytes("a\r\nb");
    QTest::newRow("CR CR LF") << bytes("\r\r\n");
    QTest::newRow("LF CR") << bytes("\n\r");
    QTest::newRow("CR LF LF") << bytes("\r\n\n");
    QTest::newRow("LF CR LF CR CR") << bytes("\n\r\n\r\r");
    QTest::newRow("0x98 and 0xA0") << bytes("\x98\xA0\xA0");
    QTest::newRow("100,000 characters") << longText();
}

// A key press bringing `text`, whatever key could type it.
inline void typeText(QWidget* widget, const QString& text) {
    QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text, Qt::NoModifier);
}

// How a test gives a control an edit action: the user's key, the window's command, or the
// control's own context menu.
enum class Route { Key, Command, Menu };

// A row for each route, for actions that depend on nothing else.
inline void addRouteRows() {
    QTest::addColumn<Route>("route");
    QTest::newRow("key") << Route::Key;
    QTest::newRow("command") << Route::Command;
    QTest::newRow("context menu") << Route::Menu;
}

// What a paste over the selection "xy" of "[xy]" makes of the clipboard, in every control.
inline void addPasteRows() {
    QTest::addColumn<Route>("route");
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<Text>("text");
    const QString lines = QStringLiteral("a\r\nb\nc");
    QTest::newRow("Ctrl+V") << Route::Key << lines << bytes("[a\r\nb\r\nc]");
    QTest::newRow("paste command") << Route::Command << lines << bytes("[a\r\nb\r\nc]");
    QTest::newRow("context menu") << Route::Menu << lines << bytes("[a\r\nb\r\nc]");
    QTest::newRow("pictures") << Route::Command << QStringLiteral("\u2409\u240D\u240A")
                              << bytes("[\t\r\n]");
    QTest::newRow("no-break space, not Windows-1251")
        << Route::Command << QStringLiteral("\u00A0\u00FC") << bytes("[\xA0?]");
}

// Gives `control` one edit action by `route`: Ctrl and `key`, `command`, or `chooseMenuEntry`.
template <typename Control, typename ChooseMenuEntry>
void giveEditAction(Control& control, Route route, Qt::Key key, void (Control::*command)(),
                    ChooseMenuEntry chooseMenuEntry) {
    switch (route) {
    case Route::Key:
        QTest::keyClick(&control, key, Qt::ControlModifier);
        break;
    case Route::Command:
        (control.*command)();
        break;
    case Route::Menu:
        chooseMenuEntry();
        break;
    }
}

} // namespace velmora::testing

Q_DECLARE_METATYPE(velmora::testing::Route)
