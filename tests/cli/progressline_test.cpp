// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/progressline.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <ostream>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

using namespace velmora;
using namespace std::chrono_literals;

namespace {

// One case of the text: `total` is empty when the input's length is not known, and the expected
// text then has no "of" part.
struct TextRow {
    const char* name;
    std::uint64_t done;
    std::optional<std::uint64_t> total;
    double seconds;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of TextRow;
// without it a failing row is shown as raw bytes.
void PrintTo(const TextRow& row, std::ostream* stream) {
    *stream << row.expected;
}

class ProgressTextTest : public testing::TestWithParam<TextRow> {};

TEST_P(ProgressTextTest, SaysDoneOfTotalAndRate) {
    const TextRow& row = GetParam();
    EXPECT_EQ(progressText(row.name, row.done, row.total, row.seconds), row.expected);
}

// A MiB is 1,048,576 bytes: 13,107,200 bytes are 12.5 MiB, and over 3 seconds that gives 4.17,
// shown as 4.2 MiB/s. With zero seconds the rate is left out, which avoids a division by zero.
const TextRow TextRows[] = {
    {"letter.txt", 13'107'200, 52'428'800, 3.0, "letter.txt: 12.5 of 50.0 MiB, 4.2 MiB/s"},
    {"standard input", 1'048'576, std::nullopt, 0.5, "standard input: 1.0 MiB, 2.0 MiB/s"},
    {"empty", 0, 0, 1.5, "empty: 0.0 of 0.0 MiB, 0.0 MiB/s"},
    {"at once", 4096, 8192, 0.0, "at once: 0.0 of 0.0 MiB"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ProgressTextTest, testing::ValuesIn(TextRows));

// The standard error of this process on a pseudo-terminal or a pipe for the time of a case,
// with what arrives there.
class StandardErrorTest : public testing::Test {
protected:
    void SetUp() override { saved_ = ::dup(STDERR_FILENO); }
    void TearDown() override {
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        // A descriptor is still -1 when the case opened no terminal or pipe.
        for (const int descriptor : {reader_, writer_}) {
            if (descriptor >= 0) {
                ::close(descriptor);
            }
        }
    }

    void onTerminal() {
        ASSERT_EQ(::openpty(&reader_, &writer_, nullptr, nullptr, nullptr), 0);
        ::dup2(writer_, STDERR_FILENO);
    }
    void onPipe() {
        int ends[2];
        ASSERT_EQ(::pipe2(ends, O_NONBLOCK), 0);
        reader_ = ends[0];
        writer_ = ends[1];
        ::dup2(writer_, STDERR_FILENO);
    }

    // What has arrived, once nothing more comes at once.
    std::string received() const {
        std::string bytes;
        pollfd waiting{reader_, POLLIN, 0};
        char buffer[512];
        // This process keeps the writing end open, so no end of file comes: 100 ms of silence ends
        // the loop, and a case that expects nothing waits that long.
        while (::poll(&waiting, 1, 100) == 1 && (waiting.revents & POLLIN) != 0) {
            const ssize_t count = ::read(reader_, buffer, sizeof buffer);
            if (count <= 0) {
                break;
            }
            bytes.append(buffer, static_cast<std::size_t>(count));
        }
        return bytes;
    }

private:
    int saved_ = -1;
    int reader_ = -1;
    int writer_ = -1;
};

// A start two seconds back makes the line due at the first advance, without a sleep in the test.
const auto LongAgo = ProgressLine::Clock::now() - 2s;

TEST_F(StandardErrorTest, ShownOnATerminalThenTakenAway) {
    onTerminal();
    {
        ProgressLine progress("big.txt", 4 << 20, LongAgo);
        progress.advance(1 << 20);
        progress.clear();
    }
    const std::string bytes = received();
    // The rate depends on the time really passed: 1 MiB over at least 2 seconds is at most 0.5
    // MiB/s, so only "0." is fixed.
    EXPECT_TRUE(bytes.starts_with("\rbig.txt: 1.0 of 4.0 MiB, 0.")) << bytes;
    // The first erase sequence removes what a longer earlier line would leave behind the text; the
    // return and second erase empty the line.
    EXPECT_TRUE(bytes.ends_with(" MiB/s\x1b[K\r\x1b[K")) << bytes;
}

TEST_F(StandardErrorTest, NothingWithinTheFirstSecond) {
    onTerminal();
    {
        ProgressLine progress("quick.txt", 4 << 20);
        progress.advance(4 << 20);
    }
    EXPECT_EQ(received(), "");
}

TEST_F(StandardErrorTest, NeverOnAPipe) {
    onPipe();
    {
        // Start and amount are those of the terminal case, so only the kind of descriptor can make
        // the difference.
        ProgressLine progress("big.txt", 4 << 20, LongAgo);
        progress.advance(1 << 20);
    }
    EXPECT_EQ(received(), "");
}

} // namespace
