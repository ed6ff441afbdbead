// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cli/blockconverter.h"
#include "cli/bytesink.h"
#include "cli/commandline.h"
#include "cli/inputfile.h"
#include "cli/outputfile.h"
#include "cli/readytables.h"
#include "core/substitutiontable.h"

#include <optional>
#include <string>

namespace velmora {

// Exit statuses: 0 success, 1 a file that cannot be read or written (or memory that runs
// out), 2 a bad command line.
namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int FileFailure = 1;
inline constexpr int UsageFailure = 2;
} // namespace ExitStatus

// The status of a run that failed: a command line that asks for nothing that can be done is a
// usage failure, anything else a file failure.
[[nodiscard]] int exitStatusOf(const Failure& failure);

// Memory ran out, with its line.
[[nodiscard]] Failure outOfMemory();

// The run's output and, with --save-table, the table's file, opened before the first byte is
// written so that a file that cannot be written fails the run before anything is done.
[[nodiscard]] Result openOutputs(const CommandLine& line, OutputFile& output,
                                 std::optional<OutputFile>& savedTable);
// Writes `table` to the table's file when there is one, completes both files and only then
// puts them in place, so that a failure before that leaves an existing output and table as they
// were. Should the table fail to take its place after the output has, the line says so.
[[nodiscard]] Result finishOutputs(OutputFile& output, std::optional<OutputFile>& savedTable,
                                   const SubstitutionTable& table);

// Builds the table as the window would from the steps once, imports each input as a dropped
// file, converts it and writes the output (or the file itself with --in-place), then the
// saved table. On a failure no regular file is left half-written or replaced, and the saved
// table is not written; what was already written to a stream or a device stays written.
// A failure carries the line for the standard error, or none when it was already reported.
[[nodiscard]] Result runConversion(const CommandLine& line, const ReadyTables& readyTables);

// Reads the input block by block and writes what the converter makes of it as it goes, in
// UTF-8 or Windows-1251, a step of the conversion making at most about 1 MiB. Fails as the
// read or write that failed.
[[nodiscard]] Result convertStream(InputFile& input, BlockConverter& converter, ByteSink& output,
                                   bool utf8);

} // namespace velmora
