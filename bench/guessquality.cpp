// SPDX-License-Identifier: GPL-3.0-or-later
// The guesser line by line, for bench/guess/evaluate.py. Each line of standard input is a
// garbled text in UTF-8, or with --bytes the raw bytes of a file in hexadecimal digits; each
// line of output is the whole text restored by the best candidate, in UTF-8, a tab and the
// candidate's description. With --escaped a line break of a text in and out is "\n" and a
// backslash "\\". With --candidates it lists the best candidates of each line.
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <iostream>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<std::string> bytesOfHex(std::string_view hex) {
    if (hex.size() % 2 != 0) {
        return std::nullopt;
    }
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    }
    return bytes;
}

std::string unescaped(std::string_view line) {
    std::string text;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '\\' && i + 1 < line.size()) {
            text.push_back(line[++i] == 'n' ? '\n' : line[i]);
        } else {
            text.push_back(line[i]);
        }
    }
    return text;
}

std::string escaped(std::string_view text) {
    std::string line;
    for (const char ch : text) {
        line += ch == '\n' ? "\\n" : ch == '\\' ? "\\\\" : std::string(1, ch);
    }
    return line;
}

enum class Input { Text, Escaped, Bytes };

void restoreLine(const velmora::MixupGuesser& guesser, const std::string& line, Input input) {
    const bool raw = input == Input::Bytes;
    std::optional<velmora::Candidate> best;
    std::optional<std::u32string> restored;
    if (raw) {
        const auto bytes = bytesOfHex(line);
        if (bytes) {
            best = guesser.guessBytes(*bytes, 1).front();
            restored = velmora::restoreBytes(*best, *bytes);
        }
    } else if (const auto text =
                   velmora::decodeUtf8(input == Input::Escaped ? unescaped(line) : line)) {
        best = guesser.guess(*text, 1).front();
        restored = best->chain.undo(*text);
    }
    if (!best || !restored) {
        std::cout << "\tnot restored\n" << std::flush;
        return;
    }
    const std::string text = velmora::encodeUtf8(*restored);
    std::cout << (input == Input::Escaped ? escaped(text) : text) << '\t'
              << best->chain.description() << '\n'
              << std::flush;
}

} // namespace

// The ten best candidates of each line with their costs, to see why a guess went wrong.
void listCandidates(const velmora::MixupGuesser& guesser, const std::string& line) {
    const auto text = velmora::decodeUtf8(line);
    if (!text) {
        return;
    }
    for (const auto& candidate : guesser.guess(*text, 10)) {
        std::cout << candidate.cost << '\t' << velmora::encodeUtf8(candidate.preview) << '\t'
                  << candidate.chain.description() << '\n';
    }
    std::cout << '\n';
}

int main(int argc, char** argv) {
    const std::string_view mode = argc > 1 ? argv[1] : "";
    const velmora::MixupGuesser guesser;
    std::string line;
    while (std::getline(std::cin, line)) {
        if (mode == "--candidates") {
            listCandidates(guesser, line);
        } else {
            restoreLine(guesser, line,
                        mode == "--bytes"     ? Input::Bytes
                        : mode == "--escaped" ? Input::Escaped
                                              : Input::Text);
        }
    }
    return 0;
}
