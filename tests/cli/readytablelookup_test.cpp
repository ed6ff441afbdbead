// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/outputencoding.h"
#include "cli/readytables.h"
#include "cli/tablesteps.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include <unistd.h>

using namespace velmora;

namespace {

namespace fs = std::filesystem;

// Two folders of ready tables, the first an installed one, the second beside the program.
class ReadyTablesTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp puts the real folder name in place of the six X's, so the pattern has to be a
        // string it can write to, and root_ is taken from it only afterwards.
        std::string pattern = (fs::temp_directory_path() / "readytables-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        fs::create_directories(root_ / "installed");
        fs::create_directories(root_ / "built");
        // koi8-r lies in both folders with a different letter in slot 65, so R or B tells which
        // copy was taken; cp866 lies in the second folder only.
        write("installed/koi8-r.charset", "065=R\r\n");
        write("built/koi8-r.charset", "065=B\r\n");
        write("built/cp866.charset", "065=D\r\n");
        // An empty file is still a table to the lookup, which goes by the name.
        write("built/home-made.charset", "");
        write("built/notes.txt", "");
        // A folder that bears the table extension must be neither listed nor found.
        fs::create_directories(root_ / "built/folder.charset");
    }
    void TearDown() override {
        // The current folder belongs to the whole process; without this step a test that moved
        // into root_ would leave the next ones in a removed folder.
        fs::current_path(startFolder_);
        fs::remove_all(root_);
    }

    void write(const std::string& name, const std::string& bytes) const {
        // The stream is a temporary, closed at the end of the statement, so the bytes are in the
        // file before the next step reads it. The subfolder has to exist already.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }

    [[nodiscard]] ReadyTables tables() const {
        // The order is the priority: installed comes before built. The folder "missing" is never
        // created, so each lookup also has to pass over an absent one.
        return ReadyTables({root_ / "installed", root_ / "missing", root_ / "built"});
    }

    // Taken when the fixture is constructed, before a test body can change the current folder.
    fs::path startFolder_ = fs::current_path();
    fs::path root_;
};

TEST_F(ReadyTablesTest, ListsEveryTableOnceWithWhatItIsFor) {
    std::string listed;
    for (const ReadyTable& table : tables().list()) {
        // The parent folder's name shows which copy of a table was listed.
        listed += table.name + " " + table.path.parent_path().filename().string() + ": " +
                  table.description + "\n";
    }
    // The list runs by name across the folders, with koi8-r once, from the first folder that has
    // it. A name without a description of its own gets one made from the name.
    EXPECT_EQ(listed, "cp866 built: " + descriptionOfReadyTable("cp866") +
                          "\n"
                          "home-made built: text written in home-made\n"
                          "koi8-r installed: " +
                          descriptionOfReadyTable("koi8-r") + "\n");
    // Both sides of the comparison above call descriptionOfReadyTable, so this pins a part of what
    // it really says.
    EXPECT_NE(descriptionOfReadyTable("koi8-r").find("KOI8-R"), std::string::npos);
}

TEST_F(ReadyTablesTest, FindsByNameInAnyCaseWithOrWithoutExtension) {
    for (const char* name : {"koi8-r", "KOI8-R", "koi8-r.charset"}) {
        const auto found = tables().find(name);
        ASSERT_TRUE(found) << name;
        EXPECT_EQ(found->path, root_ / "installed/koi8-r.charset") << name;
    }
    EXPECT_EQ(tables().find("cp866")->path, root_ / "built/cp866.charset");
    // In turn: a mere beginning of a name, no name, a folder, a path that would reach a real table
    // through "..", and a file with another extension.
    for (const char* name : {"koi8", "", "folder", "../built/cp866", "notes.txt"}) {
        EXPECT_FALSE(tables().find(name)) << name;
    }
}

// --table NAME takes a file of that name when there is one, else the ready table; --from
// takes only a ready table, and an unknown name is a fault of the command line.
TEST_F(ReadyTablesTest, TableStepsFindReadyTables) {
    fs::current_path(root_);
    // This file has no extension and puts F in slot 65, where the ready table cp866 puts D, so the
    // rows can tell the two apart.
    write("cp866", "065=F\r\n");
    struct Row {
        TableStep step;
        const char* slot65;
    };
    // No file is called koi8-r here, so the first row falls back to the ready table; the second
    // takes the file just written, while the fourth, by the same name, passes it over.
    const Row rows[] = {
        {TableFileStep{"koi8-r"}, "R"},
        {TableFileStep{"cp866"}, "F"},
        {TableFileStep{"built/cp866.charset"}, "D"},
        {ReadyTableStep{"cp866"}, "D"},
        {ReadyTableStep{"Koi8-R"}, "R"},
    };
    for (const Row& row : rows) {
        // A new table for each row, so a slot filled by the row before can't make this one pass.
        BuiltTable built;
        const Result applied = applyTableSteps({row.step}, tables(), built);
        EXPECT_TRUE(applied) << applied.failure().reason;
        EXPECT_EQ(built.table.slot(65), Text(row.slot65));
    }
    BuiltTable built;
    // The failure offers the known names, sorted and each given once, though koi8-r lies in two
    // folders.
    const Result unknown = applyTableSteps({ReadyTableStep{"koi8"}}, tables(), built);
    ASSERT_FALSE(unknown);
    EXPECT_EQ(unknown.failure(),
              Failure(FailureKind::InvalidAnswer, "koi8", 0,
                      "unknown ready table 'koi8' for --from: use cp866, home-made, koi8-r"));
    // The same name as a table file fails as a file that can't be opened, with the system's error
    // number and text.
    const Result missing = applyTableSteps({TableFileStep{"koi8"}}, tables(), built);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.failure(), Failure(FailureKind::CannotOpen, "koi8", ENOENT,
                                         "cannot open table 'koi8': No such file or directory"));
}

struct CodeSetRow {
    const char* codeSet;
    bool utf8;
};

// GoogleTest finds this by argument-dependent lookup and shows the code set in a failure in place
// of the struct's raw bytes.
void PrintTo(const CodeSetRow& row, std::ostream* stream) {
    *stream << row.codeSet;
}

class CodeSetTest : public testing::TestWithParam<CodeSetRow> {};

TEST_P(CodeSetTest, OnlyUtf8IsUtf8) {
    EXPECT_EQ(codeSetIsUtf8(GetParam().codeSet), GetParam().utf8);
}

// The names nl_langinfo gives, and their spellings in locale names.
const CodeSetRow CodeSetRows[] = {
    {"UTF-8", true},   {"utf8", true}, {"ANSI_X3.4-1968", false}, {"CP1251", false},
    {"KOI8-R", false}, {"", false},    {"UTF-16", false},
};

INSTANTIATE_TEST_SUITE_P(Rows, CodeSetTest, testing::ValuesIn(CodeSetRows));

// The flag decides only for OutputEncoding::Locale; a named encoding overrides it, so Cp1251 stays
// false even when the flag is true.
TEST(OutputEncodingTest, AsAskedOrAsTheLocale) {
    EXPECT_TRUE(writesUtf8(OutputEncoding::Utf8, false));
    EXPECT_FALSE(writesUtf8(OutputEncoding::Cp1251, true));
    EXPECT_TRUE(writesUtf8(OutputEncoding::Locale, true));
    EXPECT_FALSE(writesUtf8(OutputEncoding::Locale, false));
}

} // namespace
