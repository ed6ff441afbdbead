// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <Qt>

namespace velmora {

// The frame of the window and of its dialogs: a title, the system menu and a close button, with
// no button to minimise, maximise or ask for help.
inline constexpr Qt::WindowFlags CloseOnlyFrame = Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                  Qt::WindowSystemMenuHint |
                                                  Qt::WindowCloseButtonHint;

} // namespace velmora
