// The guesser line by line, for bench/guess/evaluate.py: each line of standard input is a
// garbled text in UTF-8; each line of output is the text restored by the best candidate, a
// tab and the candidate's description.
#include "guess/mixupguesser.h"
#include "guess/unicodetext.h"

#include <iostream>
#include <string>

int main() {
    const velmora::MixupGuesser guesser;
    std::string line;
    while (std::getline(std::cin, line)) {
        const auto text = velmora::decodeUtf8(line);
        if (!text) {
            std::cout << "\tinvalid UTF-8\n";
            continue;
        }
        const auto candidates = guesser.guess(*text, 1);
        const auto restored = candidates.front().chain.undo(*text);
        std::cout << velmora::encodeUtf8(restored ? *restored : *text) << '\t'
                  << candidates.front().chain.description() << '\n'
                  << std::flush;
    }
    return 0;
}
