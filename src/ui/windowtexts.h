// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace velmora {

// The window's title, from the version the build gives; the slider adds its width to it.
inline constexpr char WindowTitle[] = "Velmora " VELMORA_VERSION;

// The title of every message box that reports a failure.
[[nodiscard]] inline QString errorTitle() {
    return QStringLiteral("Ошибка");
}

} // namespace velmora
