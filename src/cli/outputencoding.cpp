// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputencoding.h"

#include "core/asciicase.h"

#include <string>

#include <langinfo.h>

namespace velmora {

// Settles whether the output is UTF-8: a fixed encoding answers at once, and Locale asks for the
// code set of the current locale, compared in small letters, with or without the hyphen.
bool codeSetIsUtf8(std::string_view codeSet) {
    const std::string name = asciiLower(codeSet);
    return name == "utf-8" || name == "utf8";
}

bool localeIsUtf8() {
    const char* codeSet = ::nl_langinfo(CODESET);
    return codeSet != nullptr && codeSetIsUtf8(codeSet);
}

bool writesUtf8(OutputEncoding encoding, bool localeUsesUtf8) {
    switch (encoding) {
    case OutputEncoding::Cp1251:
        return false;
    case OutputEncoding::Utf8:
        return true;
    case OutputEncoding::Locale:
        // Falls to the locale's answer below the switch.
        break;
    }
    return localeUsesUtf8;
}

bool writesUtf8(OutputEncoding encoding) {
    return writesUtf8(encoding, localeIsUtf8());
}

} // namespace velmora
