// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/diagnostics.h"

#include "cli/messagetext.h"

#include <algorithm>

#include <unistd.h>

namespace velmora {

void writeDiagnostic(std::string_view line) {
    const std::string text = std::string(line) + "\n";
    // Nothing is left to report a failure of the standard error to.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text.data(), text.size());
}

std::string shownName(std::string_view path) {
    const bool hasControls = std::any_of(path.begin(), path.end(), [](char byte) {
        return static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F;
    });
    return hasControls ? quotedForMessage(path) : std::string(path);
}

void reportFailure(std::string_view message) {
    writeDiagnostic("velmora-convert: " + std::string(message));
}

} // namespace velmora
