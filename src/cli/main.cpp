#include "cli/commandline.h"
#include "cli/convertcommand.h"
#include "cli/usagetext.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

void writeTo(std::FILE* stream, std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stream);
}

int fail(int exitStatus, const std::string& message) {
    writeTo(stderr, "velmora-convert: " + message + "\n");
    return exitStatus;
}

} // namespace

int main(int argc, char** argv) {
    using namespace velmora;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    const std::variant<CommandLine, UsageError> parsed = parseCommandLine(arguments);
    if (const auto* error = std::get_if<UsageError>(&parsed)) {
        return fail(ExitStatus::UsageFailure, error->message);
    }
    const CommandLine& line = std::get<CommandLine>(parsed);
    switch (line.action) {
    case CommandAction::ShowHelp:
        writeTo(stdout, usageText());
        return ExitStatus::Success;
    case CommandAction::ShowVersion:
        writeTo(stdout, versionText());
        return ExitStatus::Success;
    case CommandAction::Convert:
        break;
    }
    const CommandOutcome outcome = runConversion(line);
    if (outcome.exitStatus != ExitStatus::Success) {
        return fail(outcome.exitStatus, outcome.errorMessage);
    }
    return ExitStatus::Success;
}
