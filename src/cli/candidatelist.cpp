// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/candidatelist.h"

#include "cli/messagetext.h"
#include "cli/unicodeencoder.h"
#include "core/controlpictures.h"
#include "guess/codepage.h"
#include "guess/unicodetext.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>

namespace velmora {

namespace {

// Costs are held in eighths of a bit, so a cost of 20 is shown as 2.5.
constexpr unsigned CostUnitsPerBit = 8;

// The page the file's bytes were read as, which the garbled text was saved in.
CodePage savedAs(Reading reading) {
    return reading == Reading::Utf8 ? CodePage::Utf8 : CodePage::Windows1251;
}

// A control character as its picture (U+2400 on), as the window shows it; the C1 controls and
// the line and paragraph separators, which have none, as "?".
char32_t shownCharacter(char32_t ch) {
    // The picture is tried first because isLineOrTerminalControl also covers controls that have
    // one; the other order would turn a tab into "?".
    if (hasControlPicture(ch)) {
        return controlPictureOf(ch);
    }
    if (isLineOrTerminalControl(ch)) {
        return U'?';
    }
    return ch;
}

// The largest 32-bit cost gives "536870911.9", far below 32 characters, so the conversion cannot
// run out of room and its error code is not looked at.
std::string costInBits(std::uint32_t cost) {
    std::array<char, 32> digits{};
    const auto result =
        std::to_chars(digits.data(), digits.data() + digits.size(),
                      static_cast<double>(cost) / CostUnitsPerBit, std::chars_format::fixed, 1);
    return std::string(digits.data(), result.ptr);
}

// Rounds to the nearest whole percent: 0.876 becomes "88%".
std::string confidenceInPercent(double confidence) {
    return std::to_string(static_cast<int>(std::lround(confidence * 100))) + "%";
}

// Text that is not valid UTF-8 becomes a single "?" as a whole, not one per bad byte.
std::u32string unicodeOf(const std::string& utf8) {
    return decodeUtf8(utf8).value_or(U"?");
}

} // namespace

std::string candidateInWords(const Candidate& candidate) {
    std::string words = candidate.chain.description();
    const std::vector<Mixup>& mixups = candidate.chain.mixups();
    const CodePage saved = savedAs(candidate.reading);
    // With no mix-ups, only UTF-8 is worth naming. Otherwise the page is named when it differs
    // from the one the last mix-up was read as: a chain ending in KOI8-R, in a file read as
    // Windows-1251, gets ", saved as Windows-1251".
    if (mixups.empty() ? saved == CodePage::Utf8 : mixups.back().read != saved) {
        words.append(", saved as ").append(codePageName(saved));
    }
    return words;
}

bool isByteTable(const Candidate& candidate) {
    return candidate.reading == Reading::Windows1251 && candidate.chain.isByteTable();
}

namespace {

// One line of the list: the fields between tabs, the preview cut and its control characters as
// pictures.
std::string listLine(std::size_t rank, const std::string& fields, std::u32string_view preview,
                     bool utf8) {
    std::u32string line = unicodeOf(std::to_string(rank) + "\t" + fields + "\t");
    // Counts code points, not bytes, and keeps the end iterator inside a preview shorter than the
    // limit.
    const std::size_t length = std::min(preview.size(), CandidatePreviewLength);
    std::transform(preview.begin(), preview.begin() + length, std::back_inserter(line),
                   shownCharacter);
    // Added after the mapping, which would have turned the line feed into its picture.
    line.push_back(U'\n');
    return encodeUnicode(line, utf8);
}

} // namespace

// A caller that puts the segmentRepairLine first passes 2 as `firstRank`, so that no rank appears
// twice. No candidates give an empty string.
std::string candidateLines(const std::vector<Candidate>& candidates, bool utf8,
                           std::size_t firstRank) {
    std::string lines;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate& candidate = candidates[i];
        lines += listLine(firstRank + i,
                          candidateInWords(candidate) + "\t" + costInBits(candidate.cost) + "\t" +
                              confidenceInPercent(candidate.confidence) + "\t" +
                              (isByteTable(candidate) ? "byte table" : "no table"),
                          candidate.preview, utf8);
    }
    return lines;
}

std::string segmentRepairLine(const SegmentRepair& repair, std::u32string_view preview, bool utf8) {
    // Built only to reuse candidateInWords, which looks at the chain and the reading alone; the
    // zero cost never reaches the line.
    const Candidate candidate{repair.chain, repair.reading, 0, {}};
    return listLine(1,
                    "only the garbled lines, " + std::to_string(repair.restoredLines) + " of " +
                        std::to_string(repair.lines) + ": " + candidateInWords(candidate) +
                        "\t-\t-\tno table",
                    preview, utf8);
}

} // namespace velmora
