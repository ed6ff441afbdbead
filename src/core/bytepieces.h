// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velmora {

// The pieces that the 256 byte values are replaced by, laid out to be joined at speed: through a
// byte map when every piece is one byte, else each short piece copied as one fixed-size block.
class BytePieces {
public:
    // Pieces shorter than this are copied as one block of this many bytes.
    static constexpr std::size_t BlockSize = 8;

    // Every piece empty.
    BytePieces() = default;
    // The views are kept: the bytes they look at must outlive the object.
    explicit BytePieces(const std::array<std::string_view, 256>& pieces);

    [[nodiscard]] std::size_t length(unsigned char code) const { return pieces_[code].size(); }
    [[nodiscard]] std::size_t longest() const { return longest_; }
    [[nodiscard]] bool oneByteEach() const { return oneByteEach_; }

    // The pieces of the bytes of `input` one after another, written from `out` on into room that
    // ends at `end` and holds them all; returns where they end. Room for a block past the last
    // piece spares the last pieces a slower copy.
    char* join(std::string_view input, char* out, const char* end) const;
    // Each byte of `input` as the first byte of its piece, written to `out`: the join of `input`
    // when the piece of each of its bytes is one byte.
    void mapEachByte(std::string_view input, char* out) const;

private:
    using Code = unsigned char;

    char* copyEachPiece(std::string_view input, char* out, const char* end) const;
    // The pieces of [in, stop), each written with a whole block after it.
    char* copyBlocks(const Code* in, const Code* stop, char* out) const;
    // The same for pieces of up to three bytes, two pieces to a block.
    char* copyPairs(const Code* in, const Code* stop, char* out) const;
    char* copyBlocksOrPieces(const Code* in, const Code* stop, char* out) const;

    std::array<std::string_view, 256> pieces_{};
    // A piece shorter than a block, in its first bytes, and its length in the last.
    std::array<std::uint64_t, 256> blocks_{};
    std::array<char, 256> map_{};
    std::size_t longest_ = 0;
    bool oneByteEach_ = false;
};

} // namespace velmora
