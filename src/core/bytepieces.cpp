// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/bytepieces.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace velmora {

namespace {

// Two pieces of up to this many bytes fit in one block, with the length byte of the first left
// out: the longest form of a character of the Basic Multilingual Plane in UTF-8.
constexpr std::size_t PairedPieceLength = 3;

// The length that a block holds in its last byte.
std::size_t blockLength(std::uint64_t block) {
    constexpr int LastByteShift = 8 * (BytePieces::BlockSize - 1);
    return std::endian::native == std::endian::little ? block >> LastByteShift : block & 0xFF;
}

// Two pieces of up to PairedPieceLength bytes in one block, the second shifted in after the
// first, past whose bytes its block holds only zeros and its length, which is masked off. One
// store for two pieces halves the stores, which bound the copy.
struct PairedBlock {
    std::uint64_t block;
    std::size_t length;
};

PairedBlock pairedBlock(std::uint64_t first, std::uint64_t second) {
    constexpr auto LengthByte =
        std::endian::native == std::endian::little ? std::uint64_t{0xFF} << 56 : 0xFF;
    const std::size_t firstLength = blockLength(first);
    const std::uint64_t shifted = std::endian::native == std::endian::little
                                      ? second << (8 * firstLength)
                                      : second >> (8 * firstLength);
    return {(first & ~LengthByte) | shifted, firstLength + blockLength(second)};
}

} // namespace

BytePieces::BytePieces(const std::array<std::string_view, 256>& pieces) : pieces_(pieces) {
    oneByteEach_ = true;
    for (std::size_t code = 0; code < pieces.size(); ++code) {
        const std::string_view piece = pieces[code];
        std::array<char, BlockSize> block{};
        std::copy_n(piece.data(), std::min(piece.size(), BlockSize - 1), block.data());
        block.back() = static_cast<char>(std::min(piece.size(), BlockSize - 1));
        std::memcpy(&blocks_[code], block.data(), BlockSize);
        map_[code] = block[0];
        longest_ = std::max(longest_, piece.size());
        oneByteEach_ &= piece.size() == 1;
    }
}

char* BytePieces::join(std::string_view input, char* out, const char* end) const {
    if (oneByteEach_) {
        mapEachByte(input, out);
        return out + input.size();
    }
    return copyEachPiece(input, out, end);
}

void BytePieces::mapEachByte(std::string_view input, char* out) const {
    const char* in = input.data();
    // Eight bytes are mapped into a word and stored at once: a plain byte loop is turned by the
    // compiler into emulated vector gathers that run at half the speed.
    constexpr std::size_t WordSize = 8;
    std::size_t i = 0;
    for (; i + WordSize <= input.size(); i += WordSize) {
        std::array<char, WordSize> word{};
        for (std::size_t k = 0; k < WordSize; ++k) {
            word[k] = map_[static_cast<unsigned char>(in[i + k])];
        }
        std::memcpy(out + i, word.data(), WordSize);
    }
    for (; i < input.size(); ++i) {
        out[i] = map_[static_cast<unsigned char>(in[i])];
    }
}

char* BytePieces::copyEachPiece(std::string_view input, char* out, const char* end) const {
    const auto* in = reinterpret_cast<const Code*>(input.data());
    const Code* const last = in + input.size();
    // As many pieces as surely fit with a block after the last of them are copied with no check
    // of the room, stretch by stretch; the last few, where the room is tight, exactly.
    while (in < last && longest_ > 0) {
        const auto room = static_cast<std::size_t>(end - out);
        const std::size_t unchecked =
            room < BlockSize + longest_ ? 0 : (room - BlockSize) / longest_;
        if (unchecked == 0) {
            break;
        }
        const Code* const stop = in + std::min<std::size_t>(unchecked, last - in);
        out = longest_ <= PairedPieceLength ? copyPairs(in, stop, out)
              : longest_ < BlockSize        ? copyBlocks(in, stop, out)
                                            : copyBlocksOrPieces(in, stop, out);
        in = stop;
    }
    for (; in < last; ++in) {
        out = std::copy_n(pieces_[*in].data(), pieces_[*in].size(), out);
    }
    return out;
}

char* BytePieces::copyBlocks(const Code* in, const Code* stop, char* out) const {
    // The bytes past a piece, its length among them, are overwritten by the next.
    for (; in < stop; ++in) {
        const std::uint64_t block = blocks_[*in];
        std::memcpy(out, &block, BlockSize);
        out += blockLength(block);
    }
    return out;
}

char* BytePieces::copyPairs(const Code* in, const Code* stop, char* out) const {
    // Two pairs a round, looked up before either is stored, keep the processor's stores busy.
    for (; stop - in >= 4; in += 4) {
        const PairedBlock front = pairedBlock(blocks_[in[0]], blocks_[in[1]]);
        const PairedBlock back = pairedBlock(blocks_[in[2]], blocks_[in[3]]);
        std::memcpy(out, &front.block, BlockSize);
        out += front.length;
        std::memcpy(out, &back.block, BlockSize);
        out += back.length;
    }
    return copyBlocks(in, stop, out);
}

char* BytePieces::copyBlocksOrPieces(const Code* in, const Code* stop, char* out) const {
    for (; in < stop; ++in) {
        const std::string_view piece = pieces_[*in];
        if (piece.size() < BlockSize) {
            std::memcpy(out, &blocks_[*in], BlockSize);
        } else {
            std::memcpy(out, piece.data(), piece.size());
        }
        out += piece.size();
    }
    return out;
}

} // namespace velmora
