// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convertcommand.h"

#include "charset/charsetfile.h"
#include "cli/blockconverter.h"
#include "cli/inputfile.h"
#include "cli/inputwork.h"
#include "cli/outputencoding.h"
#include "cli/outputfile.h"
#include "cli/tablesteps.h"

#include <algorithm>
#include <new>
#include <optional>
#include <stdexcept>
#include <utility>

namespace velmora {

namespace {

// The most output one step of the conversion makes before it is written: a byte whose slot
// holds a long text can make far more of a block than the block itself.
constexpr std::size_t OutputPerStep = std::size_t{1} << 20;

// Each input through the same table, built once: the converter of each starts afresh, so
// that the lines of one file are cut apart from those of the next.
class ConversionWork final : public InputWork {
public:
    ConversionWork(BuiltTable built, const CommandLine& line)
        : built_(std::move(built)), width_(line.width), importOnly_(line.importOnly),
          utf8_(writesUtf8(line.encoding)) {}

    Result prepare(InputFile& /*input*/) override { return {}; }
    bool writesResult() const override { return true; }
    Result write(InputFile& input, ByteSink& sink) override {
        BlockConverter converter(built_.table, built_.cells, width_, importOnly_);
        return convertStream(input, converter, sink, utf8_);
    }
    void finish(const std::optional<std::string>& /*path*/) override {}
    const SubstitutionTable* savedTable() const override { return &built_.table; }

private:
    BuiltTable built_;
    int width_;
    bool importOnly_;
    bool utf8_;
};

Result runSteps(const CommandLine& line, const ReadyTables& readyTables) {
    BuiltTable built;
    if (Result applied = applyTableSteps(line.tableSteps, readyTables, built); !applied) {
        return applied;
    }
    ConversionWork work(std::move(built), line);
    return runEachInput(line, work);
}

} // namespace

int exitStatusOf(const Failure& failure) {
    return failure.kind == FailureKind::InvalidAnswer ? ExitStatus::UsageFailure
                                                      : ExitStatus::FileFailure;
}

Failure outOfMemory() {
    return Failure(FailureKind::OutOfMemory, {}, 0, "out of memory");
}

Result openOutputs(const CommandLine& line, OutputFile& output,
                   std::optional<OutputFile>& savedTable) {
    if (Result opened = output.open(); !opened || !line.saveTablePath) {
        return opened;
    }
    return savedTable.emplace(*line.saveTablePath, "table").open();
}

Result finishOutputs(OutputFile& output, std::optional<OutputFile>& savedTable,
                     const SubstitutionTable& table) {
    // Both are complete before either is put in place, so that a failure of either leaves
    // both targets as they were.
    Result done;
    if (savedTable) {
        done = savedTable->write(charsetFileBytes(table));
    }
    if (done) {
        done = output.complete();
    }
    if (done && savedTable) {
        done = savedTable->complete();
    }
    if (done) {
        done = output.putInPlace();
    }
    if (!done || !savedTable) {
        return done;
    }
    if (Result placed = savedTable->putInPlace(); !placed) {
        Failure failure = placed.failure();
        failure.reason += "; " + output.name() + " was written";
        return failure;
    }
    return {};
}

Result convertStream(InputFile& input, BlockConverter& converter, ByteSink& output, bool utf8) {
    const std::size_t bytesPerStep = std::max<std::size_t>(
        1, OutputPerStep / std::max<std::size_t>(1, converter.longestResult()));
    std::string block;
    for (;;) {
        if (Result read = input.readBlock(block); !read) {
            return read;
        }
        if (block.empty()) {
            return output.write(converter.finish());
        }
        const std::string_view bytes = block;
        for (std::size_t start = 0; start < bytes.size(); start += bytesPerStep) {
            if (Result written =
                    output.write(converter.convert(bytes.substr(start, bytesPerStep), utf8));
                !written) {
                return written;
            }
        }
    }
}

Result runConversion(const CommandLine& line, const ReadyTables& readyTables) {
    try {
        return runSteps(line, readyTables);
    } catch (const std::bad_alloc&) {
        return outOfMemory();
    } catch (const std::length_error&) {
        return outOfMemory();
    }
}

} // namespace velmora
