// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace velmora {

// velmora-convert run with `arguments` (those after the program's name): reads the command
// line, does what it asks and reports a failure in one line on the standard error. The
// program's exit status.
[[nodiscard]] int runConvertProgram(const std::vector<std::string>& arguments);

} // namespace velmora
