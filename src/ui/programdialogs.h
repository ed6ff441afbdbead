// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charset/charsetcommands.h"
#include "reshape/splitinputlines.h"
#include "ui/guesscommand.h"

#include <QString>

namespace velmora {

// Every dialog and message box the commands open. The program shows the real ones; tests put
// a scripted stand-in in their place. One showMessage serves the charset, split and guess
// commands.
class ProgramDialogs : public CharsetDialogs, public SplitDialogs, public GuessDialogs {
public:
    void showMessage(const QString& title, const QString& text) override = 0;
};

} // namespace velmora
