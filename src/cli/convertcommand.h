#pragma once

#include "cli/commandline.h"

#include <string>

namespace velmora {

// Exit statuses: 0 success, 1 a file that cannot be read or written, 2 a bad command line.
namespace ExitStatus {
inline constexpr int Success = 0;
inline constexpr int FileFailure = 1;
inline constexpr int UsageFailure = 2;
} // namespace ExitStatus

struct CommandOutcome {
    int exitStatus = ExitStatus::Success;
    // One line for the standard error when the run failed.
    std::string errorMessage;
};

// Builds the table as the window would from the steps, imports the input as a dropped file,
// converts it and writes the output and the saved table. On a failure no output file is
// left behind; the standard output gets nothing unless reading the input fails midway.
[[nodiscard]] CommandOutcome runConversion(const CommandLine& line);

} // namespace velmora
