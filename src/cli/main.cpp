// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convertprogram.h"

#include <string>
#include <vector>

int main(int argc, char** argv) {
    return velmora::runConvertProgram(std::vector<std::string>(argv + 1, argv + argc));
}
