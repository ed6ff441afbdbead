// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charset/charsetcommands.h"
#include "core/text.h"
#include "reshape/splitinputlines.h"
#include "ui/guesscommand.h"

#include <QString>

namespace velmora {

// Every dialog and message box the window opens. The program shows the real ones; tests put
// a scripted stand-in in their place. One showMessage serves every command's box.
class ProgramDialogs : public CharsetDialogs, public SplitDialogs, public GuessDialogs {
public:
    virtual void showMessage(const QString& title, const QString& text) = 0;
    // A message of `lead` followed by `typed`, a Text the user typed, shown byte for byte.
    virtual void showTypedMessage(const QString& title, const QString& lead, const Text& typed) = 0;
};

} // namespace velmora
