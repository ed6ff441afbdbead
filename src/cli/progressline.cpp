// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progressline.h"

#include <array>
#include <charconv>
#include <utility>

#include <sys/ioctl.h>
#include <unistd.h>

namespace velmora {

namespace {

using namespace std::chrono_literals;

// An input read faster than this shows no progress at all.
constexpr auto QuietTime = 1s;
constexpr auto RedrawInterval = 200ms;
constexpr double BytesPerMebibyte = 1024.0 * 1024.0;
// Back to the start of the line, and erased to its end.
constexpr std::string_view ToLineStart = "\r";
constexpr std::string_view EraseToEnd = "\x1b[K";

std::string mebibytes(double bytes) {
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(),
                                      bytes / BytesPerMebibyte, std::chars_format::fixed, 1);
    return std::string(digits.data(), result.ptr);
}

// How many bytes of `line` fit on one line of the terminal, cut before a UTF-8 sequence so
// that a long name does not wrap, which would leave a line behind that "\r" cannot reach.
std::size_t fittingLength(std::string_view line) {
    winsize size{};
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col < 2 ||
        line.size() < size.ws_col) {
        return line.size();
    }
    std::size_t length = size.ws_col - 1;
    while (length > 0 && (static_cast<unsigned char>(line[length]) & 0xC0) == 0x80) {
        --length;
    }
    return length;
}

void writeToError(std::string_view bytes) {
    // A progress line that cannot be shown is no failure of the conversion.
    [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, bytes.data(), bytes.size());
}

} // namespace

std::string progressText(std::string_view name, std::uint64_t done,
                         std::optional<std::uint64_t> total, double seconds) {
    std::string text = std::string(name) + ": " + mebibytes(static_cast<double>(done));
    if (total) {
        text += " of " + mebibytes(static_cast<double>(*total));
    }
    text += " MiB";
    if (seconds > 0) {
        text += ", " + mebibytes(static_cast<double>(done) / seconds) + " MiB/s";
    }
    return text;
}

ProgressLine::ProgressLine(std::string name, std::optional<std::uint64_t> total,
                           Clock::time_point start)
    : name_(std::move(name)), total_(total), toTerminal_(::isatty(STDERR_FILENO) == 1),
      start_(start) {}

ProgressLine::~ProgressLine() {
    clear();
}

void ProgressLine::advance(std::uint64_t bytes) {
    done_ += bytes;
    if (!toTerminal_) {
        return;
    }
    const Clock::time_point now = Clock::now();
    if (now - start_ < QuietTime || now - lastShown_ < RedrawInterval) {
        return;
    }
    lastShown_ = now;
    const std::chrono::duration<double> elapsed = now - start_;
    const std::string text = progressText(name_, done_, total_, elapsed.count());
    writeToError(std::string(ToLineStart) + text.substr(0, fittingLength(text)) +
                 std::string(EraseToEnd));
    shown_ = true;
}

void ProgressLine::clear() {
    if (shown_) {
        writeToError(std::string(ToLineStart) + std::string(EraseToEnd));
        shown_ = false;
    }
}

} // namespace velmora
