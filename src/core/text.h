// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace velmora {

// A run of Windows-1251 characters, one byte each, never holding byte 0.
// Kept apart from std::string so that it is never mistaken for a UTF-8 string
// of the user interface.
class Text {
public:
    Text() = default;
    // Takes the bytes as they are; byte 0 has no place in a Text and is dropped.
    explicit Text(std::string_view bytes);
    // The whole of `bytes`, which the caller guarantees holds no byte 0.
    static Text fromTrustedBytes(std::string bytes);

    [[nodiscard]] const std::string& bytes() const noexcept { return bytes_; }
    [[nodiscard]] std::string_view view() const noexcept { return bytes_; }
    [[nodiscard]] std::size_t size() const noexcept { return bytes_.size(); }
    [[nodiscard]] bool empty() const noexcept { return bytes_.empty(); }
    // The byte at 0-based offset `index`, as an unsigned code 1 to 255.
    [[nodiscard]] unsigned char at(std::size_t index) const {
        return static_cast<unsigned char>(bytes_[index]);
    }

    Text& operator+=(const Text& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    void reserve(std::size_t capacity) { bytes_.reserve(capacity); }
    // Puts `replacement` in place of the `count` bytes from `position`, in the Text's own
    // buffer: a small edit of a large Text moves its later bytes instead of building a new one.
    void replace(std::size_t position, std::size_t count, const Text& replacement) {
        bytes_.replace(position, count, replacement.bytes_);
    }
    // A copy of `other` in the Text's own buffer, which is replaced only when too small, by one
    // with room to grow: later edits and refills of about that size then need no new buffer.
    void assignKeepingRoom(const Text& other) {
        makeRoom(other.size());
        bytes_ = other.bytes_;
    }
    // Refills the Text with `size` bytes in its own buffer, replaced as assignKeepingRoom
    // replaces it: `fill` gets the buffer and writes every byte, none of them byte 0.
    template <typename Fill> void refill(std::size_t size, Fill fill) {
        makeRoom(size);
        bytes_.resize(size);
        fill(bytes_.data());
        assertNoByteZero();
    }

    friend bool operator==(const Text&, const Text&) = default;
    friend Text operator+(Text left, const Text& right) {
        left += right;
        return left;
    }

private:
    // A buffer too small for `size` bytes is given up, without its bytes being copied, for one
    // with room to spare.
    void makeRoom(std::size_t size);
    void assertNoByteZero() const;

    std::string bytes_;
};

} // namespace velmora
