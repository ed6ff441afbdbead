// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/commandline.h"
#include "cli/convertcommand.h"

namespace velmora {

// --guess: guesses from the start of each input which mix-up of code pages garbled it, then
// writes the whole input as the best candidate restores it, or with --candidates the list of
// the best candidates, and with --save-table the best one's table. Each named file gets a
// line on the standard error that says what was done with it; --dry-run only reports, and
// --in-place leaves a file with no mix-up to undo as it is. A candidate that is a byte
// table goes through the block converter as a ready table of --from does; any other is undone
// block by block. Failures leave files as runConversion does.
[[nodiscard]] Result runGuess(const CommandLine& line);

} // namespace velmora
