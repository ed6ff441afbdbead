// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <iconv.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// One conversion direction of the system's iconv, the reference the code page tables are
// checked against.
class Iconv {
public:
    Iconv(const char* from, const char* to) : handle_(iconv_open(to, from)) {}
    ~Iconv() {
        if (isOpen()) {
            iconv_close(handle_);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    [[nodiscard]] bool isOpen() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

    // The converted form of a few characters, or nothing when iconv refuses them.
    [[nodiscard]] std::optional<std::string> convert(std::string_view input) {
        if (!isOpen()) {
            return std::nullopt;
        }
        iconv(handle_, nullptr, nullptr, nullptr, nullptr);
        std::string in(input);
        std::array<char, 16> out{};
        char* inPointer = in.data();
        char* outPointer = out.data();
        std::size_t inLeft = in.size();
        std::size_t outLeft = out.size();
        if (iconv(handle_, &inPointer, &inLeft, &outPointer, &outLeft) ==
            static_cast<std::size_t>(-1)) {
            return std::nullopt;
        }
        return std::string(out.data(), out.size() - outLeft);
    }
    [[nodiscard]] std::optional<std::string> convert(unsigned char byte) {
        return convert(std::string_view(reinterpret_cast<const char*>(&byte), 1));
    }

private:
    iconv_t handle_;
};

} // namespace velmora
