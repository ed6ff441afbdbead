// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "charset/charsetcommands.h"
#include "reshape/splitinputlines.h"
#include "support/scriptedanswers.h"

namespace velmora {

// The charset and split commands' dialogs answered from a script, for the tests of those layers,
// which know nothing of the window: those commands report their failures, and show no box.
class ScriptedCommandDialogs : public CharsetDialogs, public SplitDialogs, public ScriptedAnswers {
public:
    [[nodiscard]] QString askSaveFileName() override { return answerSave(); }
    [[nodiscard]] QString askOpenFileName() override { return answerOpen(); }
    [[nodiscard]] Text askLineLength() override { return answerLineLength(); }
};

} // namespace velmora
