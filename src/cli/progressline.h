// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmora {

// The line of a progress report: the input, the bytes read of its size when it has one, and
// the rate, as "letter.txt: 12.5 of 50.0 MiB, 31.2 MiB/s".
[[nodiscard]] std::string progressText(std::string_view name, std::uint64_t done,
                                       std::optional<std::uint64_t> total, double seconds);

// The progress of reading one input, shown on the standard error when that is a terminal and
// the input has taken more than a second, redrawn in place a few times a second and taken
// away once the input is read, so that it never mixes with the lines that follow it. On a
// pipe or a file it shows nothing.
class ProgressLine {
public:
    using Clock = std::chrono::steady_clock;

    // Counted from `start`: the moment the input began to be read.
    ProgressLine(std::string name, std::optional<std::uint64_t> total,
                 Clock::time_point start = Clock::now());
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // `bytes` more have been read.
    void advance(std::uint64_t bytes);
    // Takes the line away if it is shown.
    void clear();

private:
    std::string name_;
    std::optional<std::uint64_t> total_;
    bool toTerminal_;
    Clock::time_point start_;
    Clock::time_point lastShown_{};
    std::uint64_t done_ = 0;
    bool shown_ = false;
};

} // namespace velmora
