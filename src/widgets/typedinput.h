// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QString>
#include <QStringView>

#include <cstddef>
#include <functional>

namespace velmora {

// Typed text as a field shows it, and as an area's document holds it. Text holding control
// characters stays as it is: it is the key text of shortcuts such as Ctrl+V, which Qt never
// inserts, and turning it into pictures would make Qt insert them.
[[nodiscard]] QString typedIntoField(QStringView typed);
[[nodiscard]] QString typedIntoArea(QStringView typed);
// How many bytes a key press puts into a text area's Text: CR LF for a line break, the bytes of
// its text for a key whose text Qt inserts, and none for the others (shortcuts, Backspace,
// Delete, the arrows), which only take text away.
[[nodiscard]] std::size_t bytesTypedIntoArea(const QKeyEvent& event);
// Hands `event` to `handle`, as the same event bringing `text` where that differs from its own.
void handleRetyped(QKeyEvent* event, const QString& text,
                   const std::function<void(QKeyEvent*)>& handle);
void handleRetyped(QInputMethodEvent* event, const QString& text,
                   const std::function<void(QInputMethodEvent*)>& handle);

} // namespace velmora
