/*
 * Pins down the small helpers for numbers, text, paths, files and messages, chiefly with inputs
 * and their exact results. File tests work in a TempDir, and a MessageRecorder made at the start
 * of a test collects the messages sent after it. The last test holds RoundToUnits with AppendUnits
 * to the same text as FormatReal, so the two ways to a printed number cannot drift apart
 * unnoticed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "platform/Messages.h"
#include "platform/Paths.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "util/NumberText.h"
#include "util/Text.h"

using namespace chordmill;

namespace {

TEST(FormatReal, PrintsFixedDecimalsRoundedHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // 0.125, 2.5 and 0.0625 are exact in binary and so true halves: 0.125 gives 0.13 where
    // rounding to even would give 0.12. A result of zero drops its minus, as -0.00049 does at
    // three decimals.
    const Case cases[] = {
        {12.5, 3, "12.500"},     {-0.00049, 3, "0.000"},
        {-0.0005, 3, "-0.001"},  {1234.56789, 4, "1234.5679"},
        {0.25, 4, "0.2500"},     {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},    {2.5, 0, "3"},
        {9.96875, 4, "9.9688"},  {99.5, 0, "100"},
        {-99.95, 1, "-100.0"},   {0.00004, 4, "0.0000"},
        {-0.00004, 4, "0.0000"}, {123456.78, 4, "123456.7800"},
        {-3, 4, "-3.0000"},      {500, 3, "500.000"},
        {-0.0, 3, "0.000"},      {1e15, 1, "1000000000000000.0"},
        {0.0625, 3, "0.063"},    {1.0005, 3, "1.000"},  // 1.0005 is stored just below the half
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatReal(c.value, c.decimals), c.text) << c.value << " with " << c.decimals;
    }
    String out = "X";
    AppendReal(out, 10.0, 4);
    EXPECT_EQ(out, "X10.0000");
}

TEST(FormatInt, PadsWithZerosInsideTheWidth) {
    struct Case {
        int value;
        int digits;
        const char* text;
    };
    // The sign takes a place in the width, so -5 in 3 gives -05, and a longer number is not cut.
    // Widths 0 and 12 both come out as nine digits. The smallest int is written as a difference
    // because 2147483648 does not fit an int.
    const Case cases[] = {
        {7, 2, "07"},    {28, 2, "28"},        {1, 1, "1"},
        {123, 2, "123"}, {5, 0, "000000005"},  {-5, 3, "-05"},
        {0, 1, "0"},     {5, 12, "000000005"}, {-2147483647 - 1, 1, "-2147483648"}};
    for (const Case& c : cases) {
        EXPECT_EQ(FormatInt(c.value, c.digits), c.text) << c.value << " with " << c.digits;
    }
}

TEST(TextToNumber, ReadsTheNumberAtAPosition) {
    struct Case {
        const char* text;
        int start;
        double value;
    };
    // start counts from 1, so position 3 of 1.25 reads 25. Blanks inside a number are skipped, 1
    // 0.5 giving 10.5, and a position with no number gives 0. The last text is split into two
    // literals because the hex escape would otherwise take the 3 as another digit.
    const Case cases[] = {{"1.25", 1, 1.25},
                          {"1.25", 3, 25},
                          {"1 0.5", 1, 10.5},
                          {"X10", 1, 0},
                          {"", 1, 0},
                          {"-.5", 1, -0.5},
                          {"0.002mm", 1, 0.002},
                          {"+7", 1, 7},
                          {"-", 1, 0},
                          {".", 1, 0},
                          {"1.2.3", 1, 1.2},
                          {"1E3", 1, 1000},
                          {"12", 5, 0},
                          {"\xE3\x80\x80"
                           "3",
                           1, 3}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(TextToNumber(c.text, c.start), c.value) << c.text << " at " << c.start;
    }
    EXPECT_TRUE(std::isinf(TextToNumber(std::string(400, '9'), 1)));
    EXPECT_EQ(TextToNumber("1e-400", 1), 0.0);
    EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1", 1), 0.0);
}

TEST(NumberAfter, ReadsTheNumberAfterAPrefix) {
    // Blanks in the text do not hide the prefix, and a # before the number is passed over. A
    // missing prefix and a missing number both give 0, so a caller cannot tell them from a real 0.
    EXPECT_DOUBLE_EQ(NumberAfter("G54.1P#12", "G54.1P"), 12);
    EXPECT_DOUBLE_EQ(NumberAfter("T1D=10.R=2.", "D="), 10);
    EXPECT_DOUBLE_EQ(NumberAfter("T1D=10.R=2.", "R="), 2);
    EXPECT_DOUBLE_EQ(NumberAfter("TOOLDIAMETER = 8", "TOOLDIAMETER="), 8);
    EXPECT_DOUBLE_EQ(NumberAfter("ABC", "ABC"), 0);
    EXPECT_DOUBLE_EQ(NumberAfter("", "X"), 0);
    EXPECT_DOUBLE_EQ(NumberAfter("G04X1.5", "X"), 1.5);
}

TEST(TextHelpers, SearchCutAndReplace) {
    EXPECT_EQ(FindText("abc", ""), 0);
    EXPECT_EQ(FindText("abc", "d"), -1);
    EXPECT_EQ(FindText("abcbc", "bc"), 1);
    // MidText counts from 1 while FindText counts from 0, so a found index needs one added. A
    // start of 0 acts as 1: the result is AB, not A.
    EXPECT_EQ(MidText("ABC", 2, 5), "BC");
    EXPECT_EQ(MidText("ABC", 0, 2), "AB");
    EXPECT_EQ(MidText("ABC", 4, 1), "");
    EXPECT_EQ(MidText("ABC", 2, 0), "");
    EXPECT_EQ(ReplaceFirst("G90G91G90", "G90", ""), "G91G90");
    EXPECT_EQ(ReplaceFirst("abc", "x", "y"), "abc");
    EXPECT_EQ(ReplaceAll("a b  c", " ", ""), "abc");
    EXPECT_EQ(RemoveBlanks(" \t\xE3\x80\x80 "), "");
    EXPECT_EQ(RemoveBlanks("D = 1\t0\xE3\x80\x80."), "D=10.");
    // An empty end mark removes everything from the start mark to the end of the text; with a pair
    // of marks, each marked stretch goes.
    EXPECT_EQ(RemoveDelimited("F100//rapid", "//", ""), "F100");
    EXPECT_EQ(RemoveDelimited("F100", "//", ""), "F100");
    EXPECT_EQ(RemoveDelimited("", "//", ""), "");
    EXPECT_EQ(RemoveDelimited("a(b)c(d)e", "(", ")"), "ace");
    EXPECT_EQ(UpperCase("(t1 d=10.)\xE3\x80\x80"), "(T1 D=10.)\xE3\x80\x80");
}

TEST(Paths, SplitWithEitherSeparator) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* base;
        const char* ext;
    };
    // The extension keeps its dot and starts at the last one in the name, so base and extension
    // joined give the name again. A dot in a folder, as in a/b.c, does not count.
    const Case cases[] = {
        {"/jobs/PART.NC", "/jobs", "PART.NC", "PART", ".NC"},
        {"C:\\work\\part.nc", "C:\\work", "part.nc", "part", ".nc"},
        {"dir/PART", "dir", "PART", "PART", ""},
        {"/PART.NC", "/", "PART.NC", "PART", ".NC"},
        {"a/b.c/file.tar.gz", "a/b.c", "file.tar.gz", "file.tar", ".gz"},
        {"PART.NC", "", "PART.NC", "PART", ".NC"},
        {"C:PART.NC", "C:", "PART.NC", "PART", ".NC"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathDir(c.path), c.dir) << c.path;
        EXPECT_EQ(PathName(c.path), c.name) << c.path;
        EXPECT_EQ(PathBase(c.path), c.base) << c.path;
        EXPECT_EQ(PathExt(c.path), c.ext) << c.path;
    }
    EXPECT_EQ(JoinPath("/a", "b.nc"), std::string("/a") + kPathSeparator + "b.nc");
    EXPECT_EQ(JoinPath("/a/", "b.nc"), "/a/b.nc");
    EXPECT_EQ(JoinPath("C:\\a\\", "b.nc"), "C:\\a\\b.nc");
    EXPECT_EQ(JoinPath("", "b.nc"), "b.nc");
    // ExeFolder() ends in a separator, so a name can be added to it directly. The next check needs
    // TempFile to exist beside the test program.
    EXPECT_EQ(ExeFolder().back(), kPathSeparator);
    EXPECT_TRUE(std::filesystem::exists(ExeFolder() + "TempFile"));
}

TEST(Paths, UniqueFileNameTakesTheFirstFreeNumber) {
    TempDir dir;
    const std::string part = dir.Write("PART.NC", "");
    EXPECT_EQ(UniqueFileName(part, "R"), "PART_R01.NC");
    dir.Write("PART_R01.NC", "");
    EXPECT_EQ(UniqueFileName(part, "R"), "PART_R02.NC");
    std::filesystem::create_directory(dir / "PART_R02.NC");
    EXPECT_EQ(UniqueFileName(part, "R"), "PART_R03.NC") << "a folder of that name is taken too";
    for (int n = 1; n <= 99; ++n) {
        dir.Write("P_R" + FormatInt(n, 2), "");
    }
    // With 01 to 99 taken, the number grows to three digits. The result is a name without its
    // folder, though the search looks in the folder of the path given.
    EXPECT_EQ(UniqueFileName(dir / "P", "R"), "P_R100");
    EXPECT_TRUE(IsDirectory(dir.path().string()));
    EXPECT_FALSE(IsDirectory(part));
    EXPECT_FALSE(IsDirectory(dir / "none"));
}

TEST(Files, SizeAndLoadingReportUnopenableFiles) {
    MessageRecorder recorder;
    TempDir dir;
    const std::string file = dir.Write("a.nc", "G00X0\r\nM30\r\n");
    // Line ends count as two bytes each: 5 + 2 + 3 + 2 = 12.
    EXPECT_EQ(FileSizeOf(file), 12);
    for (const std::string& bad : {dir / "missing.nc", dir.path().string()}) {
        EXPECT_EQ(FileSizeOf(bad), -1);
    }
    // The front end tells the user; the core never opens a box.
    EXPECT_TRUE(recorder.messages.empty());
    std::FILE* handle = nullptr;
    EXPECT_FALSE(OpenTextFile(handle, dir / "missing.nc"));
    EXPECT_EQ(handle, nullptr);

    // Loading appends: the line already there stays at index 0, so M30 lands at index 2, without
    // its line end and with no empty line after it. A failed load leaves the count at 3.
    TStringList lines;
    lines.Add("first");
    EXPECT_TRUE(LoadTextFile(lines, file));
    EXPECT_EQ(lines.Count(), 3);
    EXPECT_EQ(lines[2], "M30");
    EXPECT_FALSE(LoadTextFile(lines, dir / "missing.nc"));
    EXPECT_EQ(lines.Count(), 3);
}

TEST(Messages, ShowMessageTextUsesTheMessageCaption) {
    MessageRecorder recorder;
    ShowMessageText("\xE3\x82\xB3\xE3\x83\xA1");
    // ASSERT stops the test on a wrong count, so messages[0] is not read from an empty list.
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, "Message");
}

}  // namespace

namespace {

TEST(RoundToUnits, AgreesWithFormatRealAndPrintsBack) {
    const double values[] = {0.0,
                             -0.0,
                             0.00005,
                             -0.00005,
                             1.23455,
                             -7.5e-5,
                             0.125,
                             12345.6789,
                             -99999.99995,
                             1e11,
                             0.30000000000000004,
                             1.0005,
                             -2.00015,
                             4.99999999,
                             1234567.12345};
    for (double value : values) {
        for (int decimals : {0, 3, 4, 6}) {
            std::int64_t units = 0;
            ASSERT_TRUE(RoundToUnits(value, decimals, units)) << value;
            String printed;
            AppendUnits(printed, units, decimals);
            EXPECT_EQ(printed, FormatReal(value, decimals)) << value << " with " << decimals;
        }
    }
    std::int64_t units = 0;
    // Infinity, NaN and 1e300, whose units lie far beyond int64, are refused through the return
    // value, so a caller has to check it before using units.
    EXPECT_FALSE(RoundToUnits(HUGE_VAL, 4, units));
    EXPECT_FALSE(RoundToUnits(std::nan(""), 4, units));
    EXPECT_FALSE(RoundToUnits(1e300, 4, units));
    String printed;
    // Integer division of -5 by 10000 gives 0, which has no sign, so the minus has to be written
    // apart from the whole part.
    AppendUnits(printed, -5, 4);
    EXPECT_EQ(printed, "-0.0005");
}

}  // namespace
