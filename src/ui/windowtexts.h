// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/outcome.h"
#include "core/text.h"

#include <QString>

namespace velmora {

// The window's title, from the version the build gives; the slider adds its width to it.
inline constexpr char WindowTitle[] = "Velmora " VELMORA_VERSION;

// The message box that tells the user of a failure: `title`, then `text`, then `typed` byte for
// byte when the failure quotes what the user typed.
struct FailureMessage {
    QString title;
    QString text;
    Text typed;
};

// The box of `failure`, in the window's own words; a file it concerns is named by its path.
[[nodiscard]] FailureMessage failureMessage(const Failure& failure);

} // namespace velmora
