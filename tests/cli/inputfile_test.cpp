// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/inputfile.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

using namespace velmora;

namespace {

// A file of its own in the temporary folder, removed at the end of the test.
class InputFileTest : public testing::TestWithParam<std::size_t> {
protected:
    void TearDown() override { std::filesystem::remove(path_); }

    void write(const std::string& bytes, std::ios::openmode mode = std::ios::trunc) const {
        std::ofstream(path_, std::ios::binary | mode) << bytes;
    }

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("velmora-inputfile-" + std::to_string(std::random_device()()));
};

std::string bytesOfSize(std::size_t size) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>((i * 131 + i / 4099) % 256);
    }
    return bytes;
}

// Every block up to the empty one that ends the input, joined.
std::string readToEnd(InputFile& input) {
    std::string all;
    std::string block;
    do {
        EXPECT_TRUE(static_cast<bool>(input.readBlock(block)));
        all += block;
    } while (!block.empty());
    return all;
}

// A regular file is read in blocks no larger than what is left of it: whatever its size
// against the blocks, it comes whole, after a look at its start too.
TEST_P(InputFileTest, ARegularFileIsReadWholeWhateverItsSize) {
    const std::string bytes = bytesOfSize(GetParam());
    write(bytes);
    InputFile input(path().string(), false);
    ASSERT_TRUE(static_cast<bool>(input.open()));
    std::string head;
    ASSERT_TRUE(static_cast<bool>(input.peek(4096, head)));
    EXPECT_EQ(head.substr(0, 4097), bytes.substr(0, 4097));
    EXPECT_EQ(readToEnd(input), bytes);
}

INSTANTIATE_TEST_SUITE_P(InputFile, InputFileTest,
                         testing::Values(std::size_t{0}, std::size_t{1}, std::size_t{4095},
                                         std::size_t{4097}, std::size_t{1} << 20,
                                         (std::size_t{1} << 20) - 1, (std::size_t{3} << 20) + 5));

// The size the file had when it was opened only sizes the blocks: what is added to the file
// before it is read is read too.
TEST_P(InputFileTest, AFileThatGrowsAfterItIsOpenedIsReadToItsNewEnd) {
    const std::string first = bytesOfSize(GetParam());
    write(first);
    InputFile input(path().string(), false);
    ASSERT_TRUE(static_cast<bool>(input.open()));
    const std::string more = bytesOfSize(GetParam() + 20000).substr(GetParam());
    write(more, std::ios::app);
    EXPECT_EQ(readToEnd(input), first + more);
}

} // namespace
