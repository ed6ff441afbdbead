// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commandline.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <variant>
#include <vector>

using namespace velmora;

namespace {

// Checks how command line arguments are read, what stops the reading early and which combinations
// are refused. Accepted arguments are flattened into one line of text, table steps first, and
// compared with a row's expected string. Options left at their defaults are mostly omitted from
// that line, which keeps rows short but means a new option goes unchecked until the description
// prints it. Refused arguments are checked by the failure's kind and by a part of its message.
std::string describeStep(const TableStep& step) {
    // get_if gives null when the step holds another type, so the tests can follow one another.
    if (const auto* preset = std::get_if<PresetStep>(&step)) {
        // The mode is printed as its enum number, so rows say "preset 1" for strip-controls and
        // "preset 2" for strip-controls-keep-breaks. Renumbering the enum changes the expected
        // texts.
        return "preset " + std::to_string(static_cast<int>(preset->mode));
    }
    if (const auto* layout = std::get_if<LayoutStep>(&step)) {
        return layout->letterCase == LetterCase::Small ? "layout lower" : "layout upper";
    }
    if (const auto* substitution = std::get_if<SubstitutionStep>(&step)) {
        // These are Windows-1251 bytes, so "ЖЗ" given in UTF-8 is expected as C6 C7.
        return "substitution " + substitution->text.bytes();
    }
    if (const auto* file = std::get_if<TableFileStep>(&step)) {
        return "table " + file->path;
    }
    // std::get throws if the step is of none of the types above nor this one, so a new step type
    // needs its own branch before this line.
    return "ready table " + std::get<ReadyTableStep>(step).name;
}

// The parts of a command line a row checks, in one line.
std::string describe(const CommandLine& line) {
    std::string text;
    // Steps are printed in stored order, which lets a row prove that mixed and repeated options
    // keep their sequence.
    for (const TableStep& step : line.tableSteps) {
        text += describeStep(step) + "; ";
    }
    text += "in";
    for (const std::optional<std::string>& path : line.inputPaths) {
        // An input without a path prints as "-". A command line naming no file is expected to give
        // one such entry.
        text.append(" ").append(path.value_or("-"));
    }
    text += ", out " + line.outputPath.value_or("-");
    text += ", width " + std::to_string(line.width);
    if (line.saveTablePath) {
        text += ", save " + *line.saveTablePath;
    }
    // The locale encoding is the default and prints nothing.
    if (line.encoding != OutputEncoding::Locale) {
        text += line.encoding == OutputEncoding::Utf8 ? ", utf8" : ", cp1251";
    }
    if (line.importOnly) {
        text += ", import only";
    }
    if (line.guess) {
        // The last arm is for a bare --guess, where neither mode was named.
        text += line.guessMode == GuessMode::Whole   ? ", guess whole"
                : line.guessMode == GuessMode::Lines ? ", guess lines"
                                                     : ", guess";
    }
    // 0 means that no candidates were asked for.
    if (line.candidates > 0) {
        text += ", candidates " + std::to_string(line.candidates);
    }
    if (line.inPlace) {
        // A missing suffix prints no "keeping" part. The row with "--in-place=" relies on this: an
        // empty suffix stored as a string would print " keeping ".
        text += ", in place" + (line.backupSuffix ? " keeping " + *line.backupSuffix : "");
    }
    if (line.dryRun) {
        text += ", dry run";
    }
    return text;
}

struct ParseRow {
    const char* name;
    std::vector<std::string> arguments;
    const char* expected;
};

void PrintTo(const ParseRow& row, std::ostream* stream) {
    *stream << row.name;
}

class ParseTest : public testing::TestWithParam<ParseRow> {};

TEST_P(ParseTest, ReadsTheOptionsInOrder) {
    const auto parsed = parseCommandLine(GetParam().arguments);
    // This must stop the test on a failure, since value() is read next. The reason is evaluated
    // only when the assertion fails.
    ASSERT_TRUE(parsed) << parsed.failure().reason;
    EXPECT_EQ(describe(parsed.value()), GetParam().expected);
}

// When an option repeats, the last one wins, as "-o x --output=y" gives y, while table steps add
// up. After "--" even "-o" is a file name. A separate word after --in-place is a file too, so
// ".bak" there becomes an input and not a suffix. The width may reach 2147483647, the largest
// 32-bit signed value.
const ParseRow ParseRows[] = {
    {"nothing", {}, "in -, out -, width 0"},
    {"stdin as -", {"-"}, "in -, out -, width 0"},
    {"file argument", {"a.txt"}, "in a.txt, out -, width 0"},
    {"file after --", {"--", "-o"}, "in -o, out -, width 0"},
    {"output both ways", {"-o", "x", "--output=y"}, "in -, out y, width 0"},
    {"output attached", {"-oz"}, "in -, out z, width 0"},
    {"output -", {"-o", "-"}, "in -, out -, width 0"},
    {"width separate", {"--width", "72"}, "in -, out -, width 72"},
    {"width attached", {"--width=2147483647"}, "in -, out -, width 2147483647"},
    {"steps in order",
     {"--layout", "upper", "--preset=strip-controls", "--table", "t.charset", "--layout=lower"},
     "layout upper; preset 1; table t.charset; layout lower; in -, out -, width 0"},
    {"keep-breaks preset",
     {"--preset", "strip-controls-keep-breaks"},
     "preset 2; in -, out -, width 0"},
    {"substitution from UTF-8",
     {"--substitution", "ЖЗ"},
     "substitution \xC6\xC7; in -, out -, width 0"},
    {"substitution character Windows-1251 lacks",
     {"--substitution", "✓"},
     "substitution ?; in -, out -, width 0"},
    {"flags and saved table",
     {"--utf8", "--import-only", "--save-table", "s"},
     "in -, out -, width 0, save s, utf8, import only"},
    // --guess takes the options that do not build the table.
    {"guess with its own options",
     {"--guess", "--width=9", "-o", "x", "--save-table", "s", "--encoding", "cp1251", "in"},
     "in in, out x, width 9, save s, cp1251, guess"},
    {"several files in order", {"b", "-", "a"}, "in b - a, out -, width 0"},
    {"in place", {"--in-place", "a", "b"}, "in a b, out -, width 0, in place"},
    {"in place keeping a copy",
     {"x", "--in-place=.orig"},
     "in x, out -, width 0, in place keeping .orig"},
    {"in place with an empty suffix keeps none",
     {"--in-place=", "x"},
     "in x, out -, width 0, in place"},
    {"in place takes its suffix only after =",
     {"--in-place", ".bak"},
     "in .bak, out -, width 0, in place"},
    {"guess dry run of several files",
     {"--guess", "--dry-run", "--in-place", "a", "b"},
     "in a b, out -, width 0, guess, in place, dry run"},
    {"guess by lines", {"--guess=lines", "in"}, "in in, out -, width 0, guess lines"},
    {"guess whole, the last mode wins",
     {"--guess=lines", "--guess=whole"},
     "in -, out -, width 0, guess whole"},
    {"candidates before guess",
     {"--candidates", "3", "--utf8", "--guess"},
     "in -, out -, width 0, utf8, guess, candidates 3"},
};

INSTANTIATE_TEST_SUITE_P(Rows, ParseTest, testing::ValuesIn(ParseRows));

TEST(ParseActionTest, HelpAndVersionWinWhenMet) {
    // Reading ends at the option that asks for help, so the unknown one after it goes unreported.
    const auto help = parseCommandLine({"--help", "--bogus"});
    ASSERT_TRUE(help);
    EXPECT_EQ(help.value().action, CommandAction::ShowHelp);
    // The valid width before --version is read and the bad one after it is not.
    const auto version = parseCommandLine({"--width", "3", "--version", "--width", "x"});
    ASSERT_TRUE(version);
    EXPECT_EQ(version.value().action, CommandAction::ShowVersion);
    const auto list = parseCommandLine({"--list-tables", "--bogus"});
    ASSERT_TRUE(list);
    EXPECT_EQ(list.value().action, CommandAction::ListTables);
    // In the reverse order the unknown option is met first and the whole line is refused.
    const auto late = parseCommandLine({"--bogus", "-h"});
    ASSERT_FALSE(late);
    EXPECT_EQ(late.failure().kind, FailureKind::InvalidAnswer);
}

struct UsageRow {
    const char* name;
    std::vector<std::string> arguments;
    // A part of the message that names the culprit.
    const char* named;
};

void PrintTo(const UsageRow& row, std::ostream* stream) {
    *stream << row.name;
}

class UsageErrorTest : public testing::TestWithParam<UsageRow> {};

TEST_P(UsageErrorTest, NamesTheCulprit) {
    const auto parsed = parseCommandLine(GetParam().arguments);
    // failure() is read below, so a command line accepted by mistake must end the test here.
    ASSERT_FALSE(parsed);
    EXPECT_EQ(parsed.failure().kind, FailureKind::InvalidAnswer);
    const std::string& message = parsed.failure().reason;
    EXPECT_NE(message.find(GetParam().named), std::string::npos) << message;
    // A message has to fit on one line even when the argument it quotes contains a line feed.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
}

// Values are read strictly: " 5", "12x" and an empty width are refused, and so is 2147483648, one
// past the largest. Standard input counts as a file, so "in.txt" and "-" with one -o make "2
// files". Conflicts with --guess are expected whichever option comes first. The escape row wants a
// backslash followed by "n" in the message, not a real line feed.
const UsageRow UsageRows[] = {
    {"unknown option", {"--bogus"}, "'--bogus'"},
    {"unknown option with value", {"--bogus=1"}, "'--bogus'"},
    {"negative width", {"--width", "-3"}, "--width"},
    {"non-numeric width", {"--width=12x"}, "'12x'"},
    {"empty width", {"--width="}, "--width"},
    {"width with blank", {"--width", " 5"}, "--width"},
    {"width beyond 32 bits", {"--width", "99999999999"}, "99999999999"},
    {"width one past the largest", {"--width", "2147483648"}, "2147483648"},
    {"unknown preset", {"--preset", "koi8"}, "'koi8'"},
    {"unknown layout", {"--layout", "UPPER"}, "'UPPER'"},
    {"missing value", {"--width"}, "'--width'"},
    {"missing output", {"-o"}, "'-o'"},
    {"value for a flag", {"--utf8=yes"}, "'--utf8'"},
    {"-o with several files", {"-o", "out", "in.txt", "-"}, "2 files"},
    {"in place with -o", {"--in-place", "-o", "out", "in.txt"}, "-o"},
    {"in place without files", {"--in-place"}, "name them"},
    {"in place with candidates", {"--guess", "--candidates=2", "--in-place", "a"}, "--in-place"},
    {"in place of the standard input", {"--in-place", "a", "-"}, "not the standard input"},
    {"dry run without guess", {"--dry-run", "a"}, "add --guess"},
    {"dry run with -o", {"--guess", "--dry-run", "-o", "x", "a"}, "--dry-run writes nothing"},
    {"guessed tables of several files", {"--guess", "--save-table", "t", "a", "b"}, "2 files"},
    {"candidates of several files", {"--guess", "--candidates=3", "a", "b", "c"}, "3 files"},
    {"unknown encoding", {"--encoding", "koi8-r"}, "'koi8-r' for --encoding"},
    {"--from without a name", {"--from"}, "'--from'"},
    {"control characters escaped", {"--bogus\n\x1b"}, "'--bogus\\n\\x1b'"},
    {"guess with a preset",
     {"--guess", "--preset", "simple"},
     "--guess cannot be used with '--preset'"},
    {"guess after a layout", {"--layout", "upper", "--guess"}, "'--layout'"},
    {"guess with a substitution", {"--substitution=x", "--guess"}, "'--substitution'"},
    {"guess with a table", {"--guess", "--table", "t.charset"}, "'--table'"},
    {"guess with --from", {"--guess", "--from", "koi8-r"}, "'--from'"},
    {"guess with --import-only", {"--guess", "--import-only"}, "'--import-only'"},
    {"candidates without guess", {"--candidates", "2"}, "add --guess"},
    {"unknown guess mode", {"--guess=chains"}, "'chains' for --guess"},
    {"no candidates", {"--guess", "--candidates", "0"}, "'0' for --candidates"},
    {"candidates not a number", {"--guess", "--candidates=all"}, "'all' for --candidates"},
    {"candidates cut by width", {"--guess", "--candidates", "2", "--width", "5"}, "--width"},
};

INSTANTIATE_TEST_SUITE_P(Rows, UsageErrorTest, testing::ValuesIn(UsageRows));

} // namespace
