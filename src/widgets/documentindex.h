// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace velmora {

// Where the bytes of a Text stand in a text area's document that shows it exactly, without a walk
// of the whole Text: the Text is cut at line beginnings into stretches of about StretchLength
// bytes, and each stretch keeps how many bytes it holds and how many document characters show
// them. Lines are shown each on its own, so the characters of whole lines add up; an edit counts
// again only the stretches around it. The index holds counts, not bytes: every call is given the
// Text it indexes.
class DocumentIndex {
public:
    static constexpr std::size_t StretchLength = 64 * 1024;

    DocumentIndex() = default;
    explicit DocumentIndex(std::string_view text, std::size_t stretchLength = StretchLength);

    // The document position where byte `at` of `text` is shown, as areaDocumentLength of the
    // bytes before it; `at` is not the LF of a CR LF pair.
    [[nodiscard]] std::size_t positionOf(std::string_view text, std::size_t at) const;
    // The byte shown at document position `position`, as byteAtPosition.
    [[nodiscard]] std::size_t byteAt(std::string_view text, std::size_t position) const;
    // Takes in that `removed` bytes from `start` were replaced by `inserted` bytes, which made
    // the Text `after`.
    void replace(std::string_view after, std::size_t start, std::size_t removed,
                 std::size_t inserted);

private:
    struct Stretch {
        std::size_t bytes = 0;
        std::size_t characters = 0;
    };
    // The stretches of [from, to) of `text`, which begins and ends at line beginnings.
    [[nodiscard]] std::vector<Stretch> stretchesOf(std::string_view text, std::size_t from,
                                                   std::size_t to) const;
    // The stretch that holds byte `at`, the last one past the end, and the byte it begins at.
    [[nodiscard]] std::pair<std::size_t, std::size_t> stretchHolding(std::size_t at) const;

    std::size_t stretchLength_ = StretchLength;
    std::vector<Stretch> stretches_;
};

} // namespace velmora
