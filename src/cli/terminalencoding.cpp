// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/terminalencoding.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace velmora {

// Settles whether output goes out as UTF-8. An explicit encoding decides at once; Auto first needs
// a terminal, and only then is the environment read and passed on here. The first value that is
// neither null nor empty decides alone, so a name without a code set ends the search with false.
bool localeIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
    for (const char* value : {lcAll, lcCtype, lang}) {
        if (value == nullptr || *value == '\0') {
            continue;
        }
        // The code set follows the "." of language_TERRITORY.codeset@modifier.
        std::string_view name(value);
        const std::size_t dot = name.find('.');
        if (dot == std::string_view::npos) {
            return false;
        }
        // For "ru_RU.UTF-8@euro" the dot is at 5 and the "@" at 11, which gives five characters,
        // "UTF-8". Without an "@" the count is huge and substr stops at the end.
        std::string codeSet(name.substr(dot + 1, name.find('@', dot) - dot - 1));
        std::transform(codeSet.begin(), codeSet.end(), codeSet.begin(),
                       [](char ch) { return ch >= 'A' && ch <= 'Z' ? char(ch + 32) : ch; });
        return codeSet == "utf-8" || codeSet == "utf8";
    }
    return false;
}

bool writesUtf8(OutputEncoding encoding, bool toTerminal) {
    switch (encoding) {
    case OutputEncoding::Cp1251:
        return false;
    case OutputEncoding::Utf8:
        return true;
    case OutputEncoding::Auto:
        break;
    }
    return toTerminal &&
           localeIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"));
}

} // namespace velmora
