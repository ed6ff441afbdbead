// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convertprogram.h"

#include "cli/commandline.h"
#include "cli/convertcommand.h"
#include "cli/diagnostics.h"
#include "cli/guesscommand.h"
#include "cli/outputfile.h"
#include "cli/readytables.h"
#include "cli/usagetext.h"

#include <algorithm>
#include <new>
#include <string_view>

namespace velmora {

namespace {

// Reports the failure's line, if it has one: the inputs of a run that failed are reported
// one by one as they fail. The run's status.
int fail(const Failure& failure) {
    const int exitStatus = exitStatusOf(failure);
    if (failure.reason.empty()) {
        return exitStatus;
    }
    reportFailure(exitStatus == ExitStatus::UsageFailure
                      ? failure.reason + "\nTry 'velmora-convert --help'."
                      : failure.reason);
    return exitStatus;
}

// Writes `text` to the standard output, checked to the end.
int show(std::string_view text) {
    OutputFile output(std::nullopt, "output");
    Result done = output.open();
    if (done) {
        done = output.write(text);
    }
    if (done) {
        done = output.finish();
    }
    return done ? ExitStatus::Success : fail(done.failure());
}

// A line per ready table: its name, for --from and --table, and what it is for.
std::string tableList(const ReadyTables& readyTables) {
    std::string list;
    for (const ReadyTable& table : readyTables.list()) {
        std::string name = table.name;
        name.resize(std::max<std::size_t>(name.size() + 2, 16), ' ');
        list += name + table.description + "\n";
    }
    return list;
}

int run(const std::vector<std::string>& arguments) {
    const Outcome<CommandLine> parsed = parseCommandLine(arguments);
    if (!parsed) {
        return fail(parsed.failure());
    }
    const CommandLine& line = parsed.value();
    const ReadyTables readyTables = ReadyTables::besideProgram();
    switch (line.action) {
    case CommandAction::ShowHelp:
        return show(usageText());
    case CommandAction::ShowVersion:
        return show(versionText());
    case CommandAction::ListTables:
        return show(tableList(readyTables));
    case CommandAction::Convert:
        break;
    }
    const Result done = line.guess ? runGuess(line) : runConversion(line, readyTables);
    if (!done) {
        return fail(done.failure());
    }
    return ExitStatus::Success;
}

} // namespace

int runConvertProgram(const std::vector<std::string>& arguments) {
    try {
        return run(arguments);
    } catch (const std::bad_alloc&) {
        return fail(outOfMemory());
    }
}

} // namespace velmora
