// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/substitutiontable.h"
#include "guess/codepage.h"
#include "guess/unicodetext.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

// One mix-up: bytes written in one code page were read as another. It is undone by encoding
// the garbled text with `read` and decoding the bytes with `written`.
struct Mixup {
    CodePage written;
    CodePage read;
    friend bool operator==(const Mixup&, const Mixup&) = default;
};

// The character that undoing `mixup` makes of `ch`, for a mix-up of two single-byte code
// pages; nothing when either step fails on it.
[[nodiscard]] std::optional<char32_t> undoCharacter(Mixup mixup, char32_t ch);
// `garbled` with `mixup` undone, or nothing when its encoding or decoding fails on the text.
[[nodiscard]] std::optional<std::u32string> undoMixup(Mixup mixup, std::u32string_view garbled,
                                                      Utf8Ending ending = Utf8Ending::Complete);

// The mix-ups a text went through, none, one or two, in the order they happened: "written in
// A, read as B" and then, for two, "saved as C, read as D". Undoing takes them in reverse.
class MixupChain {
public:
    MixupChain() = default;
    explicit MixupChain(Mixup only) : mixups_{only} {}
    MixupChain(Mixup first, Mixup second) : mixups_{first, second} {}

    [[nodiscard]] const std::vector<Mixup>& mixups() const { return mixups_; }
    [[nodiscard]] bool isIdentity() const { return mixups_.empty(); }
    // Every step single-byte: the chain is one 256-slot table of Windows-1251 text.
    [[nodiscard]] bool isByteTable() const;

    // The text before the mix-ups, or nothing when a step fails on `garbled`.
    [[nodiscard]] std::optional<std::u32string>
    undo(std::u32string_view garbled, Utf8Ending ending = Utf8Ending::Complete) const;
    // The chain as a table for Windows-1251 text: slot k holds what byte k becomes, a
    // character Windows-1251 lacks (or a C1 control code) shown by the ready tables'
    // stand-in; a byte that the chain cannot undo keeps its own character, slot 0 holds "{0}". The
    // layout tables give the window's own QWERTY/ЯВЕРТЫ and qwerty/яверты tables. Nothing for a
    // chain through UTF-8.
    [[nodiscard]] std::optional<SubstitutionTable> substitutionTable() const;

    // "KOI8-R read as Windows-1251"; with two mix-ups "..., saved as C, read as D".
    [[nodiscard]] std::string description() const;
    // "KOI8-R прочитан как Windows-1251"; with two "..., сохранён как C, прочитан как D".
    [[nodiscard]] std::string russianDescription() const;

    friend bool operator==(const MixupChain&, const MixupChain&) = default;

private:
    std::vector<Mixup> mixups_;
};

} // namespace velmora
