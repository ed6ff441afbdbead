// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/textprinter.h"
#include "ui/programarguments.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

using namespace velmora;

namespace {

using Action = ProgramArguments::Action;

// A refusal has no action, and an empty error means none.
struct ArgumentsCase {
    // Becomes part of the test's name through the lambda at the end of the suite, so it must be
    // unique and made of letters and digits.
    const char* name;
    QStringList arguments;
    Action action;
    QString tableFile;
    std::string error;
    // GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the
    // raw bytes of the struct.
    friend void PrintTo(const ArgumentsCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramArgumentsTest : public testing::TestWithParam<ArgumentsCase> {};

// A case with an error text checks the refusal and leaves early, so its action and tableFile are
// not compared.
TEST_P(ProgramArgumentsTest, Parses) {
    const ArgumentsCase& c = GetParam();
    const Outcome<ProgramArguments> parsed = parseProgramArguments(c.arguments);
    if (!c.error.empty()) {
        // ASSERT, not EXPECT: it ends the test before failure() is read from a result that has
        // none.
        ASSERT_FALSE(parsed);
        EXPECT_EQ(parsed.failure().kind, FailureKind::InvalidAnswer);
        EXPECT_EQ(parsed.failure().reason, c.error);
        return;
    }
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed.value().action, c.action);
    EXPECT_EQ(parsed.value().tableFile, c.tableFile);
}

// Arguments count from left to right, and the first decisive one wins: "--help" before "--bogus"
// shows the help, while "-x" before "--help" is refused. With two files the message names the
// second. After "--" even "--help" is a file name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramArgumentsTest,
    testing::Values(
        ArgumentsCase{"None", {}, Action::Run, {}, {}},
        ArgumentsCase{"TableFile", {"koi7.charset"}, Action::Run, "koi7.charset", {}},
        ArgumentsCase{
            "CyrillicName", {"наборы/кои 7.charset"}, Action::Run, "наборы/кои 7.charset", {}},
        ArgumentsCase{"Help", {"--help"}, Action::ShowHelp, {}, {}},
        ArgumentsCase{"Version", {"--version"}, Action::ShowVersion, {}, {}},
        ArgumentsCase{"HelpBeforeBadOption", {"--help", "--bogus"}, Action::ShowHelp, {}, {}},
        ArgumentsCase{
            "UnknownOption", {"--bogus"}, Action::Run, {}, "unrecognized option '--bogus'"},
        ArgumentsCase{"ShortOption", {"-x", "--help"}, Action::Run, {}, "unrecognized option '-x'"},
        ArgumentsCase{"TwoFiles",
                      {"a.charset", "b.charset"},
                      Action::Run,
                      {},
                      "more than one table file: 'b.charset'"},
        ArgumentsCase{"DashNamesAFileAfterTheEnd", {"--", "--help"}, Action::Run, "--help", {}},
        ArgumentsCase{"EmptyArgument", {""}, Action::Run, {}, {}}),
    [](const testing::TestParamInfo<ArgumentsCase>& info) { return info.param.name; });

TEST(ProgramArgumentsTextTest, VersionNamesProgramLicenceAndNoWarranty) {
    // value() gives an empty string for a line that is not there, so a text that is too short
    // fails the comparison instead of stopping the run.
    const QStringList lines = programVersionText().split('\n');
    EXPECT_EQ(lines.value(0), QStringLiteral("velmora 1.3"));
    EXPECT_TRUE(lines.value(1).startsWith(QStringLiteral("License GPL-3.0-or-later")));
    EXPECT_TRUE(programVersionText().contains(QStringLiteral("There is NO WARRANTY")));
}

TEST(ProgramArgumentsTextTest, HelpShowsUsageAndBothOptions) {
    const QString help = programHelpText();
    // The usage line must come first and end right after the file argument; the options may stand
    // anywhere.
    EXPECT_TRUE(help.startsWith(QStringLiteral("Usage: velmora [FILE.charset]\n")));
    EXPECT_TRUE(help.contains(QStringLiteral("--help")));
    EXPECT_TRUE(help.contains(QStringLiteral("--version")));
}

} // namespace
