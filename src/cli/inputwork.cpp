// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inputwork.h"

#include "charset/charsetfile.h"
#include "cli/diagnostics.h"
#include "cli/inplacefile.h"
#include "cli/outputfile.h"
#include "cli/outputsink.h"

#include <unistd.h>

namespace velmora {

namespace {

// The outputs that all inputs share: the standard output or the file of -o (none with
// --in-place), and the file of --save-table.
class SharedOutputs {
public:
    explicit SharedOutputs(const CommandLine& line)
        : line_(line), output_(line.outputPath, "output"), sink_(output_) {}

    // Opens them on the first call. A dry run opens nothing.
    [[nodiscard]] Result open() {
        if (opened_ || line_.dryRun) {
            return {};
        }
        opened_ = true;
        if (!line_.inPlace) {
            return openOutputs(line_, output_, savedTable_);
        }
        if (line_.saveTablePath) {
            return savedTable_.emplace(*line_.saveTablePath, "table").open();
        }
        return {};
    }

    // Completes the output, then writes `table` when --save-table asks for it.
    [[nodiscard]] Result finish(const SubstitutionTable* table) {
        if (line_.dryRun) {
            return {};
        }
        if (!line_.inPlace) {
            return savedTable_ && table ? finishOutputs(output_, savedTable_, *table)
                                        : output_.finish();
        }
        Result done;
        if (savedTable_ && table) {
            done = savedTable_->write(charsetFileBytes(*table));
        }
        if (done && savedTable_) {
            done = savedTable_->finish();
        }
        return done;
    }

    [[nodiscard]] OutputSink& sink() { return sink_; }

    // Whether the results go to a terminal, where a progress line would come between them.
    [[nodiscard]] bool toTerminal() const {
        return !line_.inPlace && !line_.dryRun && !line_.outputPath && ::isatty(STDOUT_FILENO) == 1;
    }

private:
    const CommandLine& line_;
    OutputFile output_;
    OutputSink sink_;
    std::optional<OutputFile> savedTable_;
    bool opened_ = false;
};

// What became of one input: nothing when it is done, else its failure and whether the run
// can go on with the next input.
struct InputFailure {
    Failure failure;
    bool endsTheRun = false;
};

std::optional<InputFailure> goOn(const Result& done) {
    if (done) {
        return std::nullopt;
    }
    return InputFailure{done.failure(), false};
}

std::optional<InputFailure> replaceInPlace(const CommandLine& line, const std::string& path,
                                           InputFile& input, InputWork& work) {
    InPlaceFile target(path, line.backupSuffix);
    Result done = target.open();
    if (done) {
        done = work.write(input, target);
    }
    if (done) {
        done = target.commit();
    }
    return goOn(done);
}

std::optional<InputFailure> runInput(const CommandLine& line,
                                     const std::optional<std::string>& path, InputWork& work,
                                     SharedOutputs& outputs) {
    InputFile input(path, !outputs.toTerminal());
    if (Result opened = input.open(); !opened) {
        return goOn(opened);
    }
    if (Result prepared = work.prepare(input); !prepared) {
        const bool endsTheRun = exitStatusOf(prepared.failure()) != ExitStatus::FileFailure;
        return InputFailure{prepared.failure(), endsTheRun};
    }
    if (!work.writesResult()) {
        return std::nullopt;
    }
    if (Result opened = outputs.open(); !opened) {
        return InputFailure{opened.failure(), true};
    }
    if (line.inPlace) {
        // The command line names every input of --in-place.
        return replaceInPlace(line, *path, input, work);
    }
    if (Result written = work.write(input, outputs.sink()); !written) {
        return InputFailure{written.failure(), outputs.sink().failed()};
    }
    return std::nullopt;
}

} // namespace

Result runEachInput(const CommandLine& line, InputWork& work) {
    SharedOutputs outputs(line);
    const bool severalInputs = line.inputPaths.size() > 1;
    std::optional<Failure> lastReported;
    for (const std::optional<std::string>& path : line.inputPaths) {
        std::optional<InputFailure> failure = runInput(line, path, work, outputs);
        if (failure && (failure->endsTheRun || !severalInputs)) {
            return std::move(failure->failure);
        }
        if (failure) {
            reportFailure(failure->failure.reason);
            lastReported = std::move(failure->failure);
            lastReported->reason.clear();
        } else {
            work.finish(path);
        }
    }
    if (lastReported) {
        return std::move(*lastReported);
    }
    if (Result opened = outputs.open(); !opened) {
        return opened;
    }
    return outputs.finish(work.savedTable());
}

} // namespace velmora
