// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "guess/mixupguesser.h"

#include <cstddef>
#include <string>
#include <vector>

namespace velmora {

// How many characters of each candidate's result --candidates shows.
inline constexpr std::size_t CandidatePreviewLength = 60;

// The candidate's chain and how the file's bytes were read, in words: "KOI8-R read as
// Windows-1251", with ", saved as C" when the garbled text was stored in another code page
// than it was last read as ("Windows-1251 read as KOI8-R, saved as Windows-1251", or
// "..., saved as UTF-8" for a file read as UTF-8).
[[nodiscard]] std::string candidateInWords(const Candidate& candidate);

// Whether the candidate is one table of the file's bytes: a chain of single-byte code pages
// on the bytes read as Windows-1251. A file read as UTF-8 is decoded before the chain.
[[nodiscard]] bool isByteTable(const Candidate& candidate);

// A line per candidate, best first, with tabs between: the rank from 1, the candidate in
// words, its cost in bits (the lower, the likelier), its confidence in whole percent,
// "byte table" or "no table", and the first characters of its result, C0 controls and DEL as
// their pictures and the other characters of isLineOrTerminalControl as "?", so that the line
// stays one line. In UTF-8 or in Windows-1251, as the output.
[[nodiscard]] std::string candidateLines(const std::vector<Candidate>& candidates, bool utf8,
                                         std::size_t firstRank = 1);
// The line of the repair by lines, ranked first, in the same fields: "only the garbled lines,
// 12 of 40: KOI8-R read as Windows-1251" for the lines of the sample, "-" for the cost and the
// confidence, which it has none of, "no table", and the start of its result.
[[nodiscard]] std::string segmentRepairLine(const SegmentRepair& repair,
                                            std::u32string_view preview, bool utf8);

} // namespace velmora
