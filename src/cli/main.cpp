// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/convertprogram.h"

#include <clocale>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    // The locale of the environment decides the output's encoding, as for any text tool.
    std::setlocale(LC_ALL, "");
    return velmora::runConvertProgram(std::vector<std::string>(argv + 1, argv + argc));
}
