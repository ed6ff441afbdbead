// SPDX-License-Identifier: GPL-3.0-or-later
#include "guess/runsplitter.h"

namespace velmora {

namespace {

bool isAscii(char32_t ch) {
    return ch < 0x80;
}

bool isAsciiLetter(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z');
}

bool isAsciiDigit(char32_t ch) {
    return ch >= U'0' && ch <= U'9';
}

// The end of the word outside ASCII that starts at `start`.
std::size_t wordEnd(std::u32string_view line, std::size_t start) {
    std::size_t end = start;
    while (end < line.size() && !isAscii(line[end])) {
        ++end;
    }
    return end;
}

} // namespace

std::vector<WordStretch> stretchesOf(std::u32string_view line) {
    std::vector<WordStretch> stretches;
    WordStretch stretch;
    const auto endStretch = [&] {
        if (!stretch.empty()) {
            stretches.push_back(std::move(stretch));
            stretch.clear();
        }
    };
    std::size_t i = 0;
    while (i < line.size()) {
        if (isAscii(line[i])) {
            if (isAsciiLetter(line[i]) || isAsciiDigit(line[i])) {
                endStretch();
            }
            ++i;
            continue;
        }
        const std::size_t end = wordEnd(line, i);
        // Letters outside ASCII that touch a Latin letter ("café", "Müller") are part of a
        // Latin word, which no mix-up of Cyrillic text makes.
        const bool inLatinWord = (i > 0 && isAsciiLetter(line[i - 1])) ||
                                 (end < line.size() && isAsciiLetter(line[end]));
        if (inLatinWord) {
            endStretch();
        } else {
            stretch.push_back({i, end - i});
        }
        i = end;
    }
    endStretch();
    return stretches;
}

} // namespace velmora
