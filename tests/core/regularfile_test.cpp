// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/regularfile.h"
#include "support/fifo.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

using namespace velmora;

namespace {

constexpr std::size_t Bound = 8;

// A folder of its own for the files of one test.
class RegularFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::string name = (std::filesystem::temp_directory_path() / "regularfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(name.data()), nullptr);
        folder = name;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string pathOf(const char* name) const { return (folder / name).string(); }

    std::filesystem::path folder;
};

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// What stands at the path, made by the case; its name is "file".
struct PathCase {
    const char* name;
    std::function<void(const std::string& path)> make;
    int systemError;
    std::string bytes;
    // How the outcome reports the failure; nothing for a file that is read.
    std::optional<FailureKind> kind;
};

void PrintTo(const PathCase& path, std::ostream* os) {
    *os << path.name;
}

class ReadRegularFileTest : public RegularFileTest, public testing::WithParamInterface<PathCase> {};

TEST_P(ReadRegularFileTest, GivesTheWholeFileOrWhatFailed) {
    const std::string path = pathOf("file");
    std::optional<Fifo> fifo;
    if (GetParam().make) {
        GetParam().make(path);
    } else {
        fifo.emplace(path);
        ASSERT_TRUE(fifo->made());
    }
    const Outcome<std::string> outcome = readRegularFile(path, Bound);
    if (GetParam().kind) {
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.failure(), (Failure{*GetParam().kind, path, GetParam().systemError, {}}));
    } else {
        ASSERT_TRUE(outcome);
        EXPECT_EQ(outcome.value(), GetParam().bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReadRegularFileTest,
    testing::Values(
        PathCase{"Empty", [](const std::string& path) { writeFile(path, ""); }, 0, "",
                 std::nullopt},
        PathCase{"AtTheBound", [](const std::string& path) { writeFile(path, "8 bytes\n"); }, 0,
                 "8 bytes\n", std::nullopt},
        PathCase{"OneByteOver", [](const std::string& path) { writeFile(path, "9 bytes\r\n"); }, 0,
                 "", FailureKind::FileTooLarge},
        PathCase{"Missing", [](const std::string&) {}, ENOENT, "", FailureKind::CannotOpen},
        PathCase{"Folder", [](const std::string& path) { std::filesystem::create_directory(path); },
                 0, "", FailureKind::CannotOpen},
        // A FIFO would block the open or the reads: it is refused at once.
        PathCase{"Fifo", nullptr, 0, "", FailureKind::CannotOpen}),
    [](const testing::TestParamInfo<PathCase>& info) { return info.param.name; });

// A source that is no regular file has no size to refuse it by: its reads stop one byte past
// the bound.
TEST_F(RegularFileTest, EndlessOrLongStreamsStopOneBytePastTheBound) {
    const int zero = ::open("/dev/zero", O_RDONLY | O_CLOEXEC);
    ASSERT_GE(zero, 0);
    const Outcome<std::string> endless = readToEnd(zero, Bound, "/dev/zero");
    ::close(zero);
    ASSERT_FALSE(endless);
    EXPECT_EQ(endless.failure(), Failure(FailureKind::FileTooLarge, "/dev/zero"));

    struct Piped {
        std::size_t written;
        std::size_t maxSize;
        bool fits;
    };
    constexpr std::size_t NoBound = std::numeric_limits<std::size_t>::max();
    for (const Piped c : {Piped{Bound, Bound, true}, Piped{Bound + 1, Bound, false},
                          Piped{Bound + 1, NoBound, true}}) {
        const std::string written(c.written, 'p');
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], written.data(), written.size()),
                  static_cast<ssize_t>(written.size()));
        ::close(ends[1]);
        const Outcome<std::string> piped = readToEnd(ends[0], c.maxSize, "pipe");
        ::close(ends[0]);
        ASSERT_EQ(piped.succeeded(), c.fits) << c.written << " bytes, bound " << c.maxSize;
        if (c.fits) {
            EXPECT_EQ(piped.value(), written);
        } else {
            EXPECT_EQ(piped.failure(), Failure(FailureKind::FileTooLarge, "pipe"));
        }
    }
}

// The process's own memory read through /proc, from a mapped page into an unmapped one: the
// first read gives the page, the next one fails, as a disk does that breaks mid-file.
TEST_F(RegularFileTest, ReadFailingPartWayKeepsTheReasonAndNoBytes) {
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    void* mapped =
        ::mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    std::memset(mapped, 'm', page);
    ASSERT_EQ(::munmap(static_cast<char*>(mapped) + page, page), 0);
    const int memory = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
    if (memory < 0) {
        ::munmap(mapped, page);
        GTEST_SKIP() << "no /proc";
    }
    const auto address = static_cast<off_t>(reinterpret_cast<std::uintptr_t>(mapped));
    ASSERT_EQ(::lseek(memory, address, SEEK_SET), address);
    const Outcome<std::string> outcome = readToEnd(memory, std::size_t{1} << 20, "/proc/self/mem");
    ::close(memory);
    ::munmap(mapped, page);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.failure(), (Failure{FailureKind::ReadFailed, "/proc/self/mem", EIO, {}}));
}

} // namespace
