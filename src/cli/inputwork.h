// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/bytesink.h"
#include "cli/convertcommand.h"
#include "cli/inputfile.h"
#include "core/substitutiontable.h"

#include <optional>
#include <string>

namespace velmora {

// What a run does with each of its inputs, in the steps that runEachInput takes them in.
class InputWork {
public:
    InputWork() = default;
    virtual ~InputWork() = default;
    InputWork(const InputWork&) = delete;
    InputWork& operator=(const InputWork&) = delete;

    // Reads what the work needs of the open input before any result is written: the guess
    // reads its start. Fails as the input, or as a command line that cannot be run, which
    // ends the run.
    [[nodiscard]] virtual Result prepare(InputFile& input) = 0;
    // Whether the input, as prepared, has a result to write: a text the guess leaves as it
    // stands is not written back in place, and a dry run writes nothing.
    [[nodiscard]] virtual bool writesResult() const = 0;
    [[nodiscard]] virtual Result write(InputFile& input, ByteSink& sink) = 0;
    // Called once the input is done without a failure, with the file's name as given.
    virtual void finish(const std::optional<std::string>& path) = 0;
    // The table --save-table writes once every input is done; none when there is no table.
    [[nodiscard]] virtual const SubstitutionTable* savedTable() const = 0;
};

// Takes each input of the command line in turn: opens it, prepares it, and writes its result
// to the shared output, or with --in-place to the file itself, which is replaced only once
// its result is complete. An input that fails is named in one line on the standard error and
// left as it was, and the others go on; a failed write to the shared output ends the run.
// The shared output and the table's file are opened once the first input is open, and the
// table is written last, only when no input failed. When inputs failed and were reported,
// the run fails as the last of them, with no line left to report.
[[nodiscard]] Result runEachInput(const CommandLine& line, InputWork& work);

} // namespace velmora
