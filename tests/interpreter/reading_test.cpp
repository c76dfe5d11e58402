/*
 * Checks how lines from a file or a list reach a kNcGeometry, and what happens around each line.
 * Reading appends to the rows already present and carries their modes and positions on. For each
 * line the progress control is updated and messages are pumped, then a stop request is honoured,
 * and after that the line is added. The later tests feed the same table with many tiny readings,
 * odd bytes, ten-megabyte lines and numbers of 400 digits.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "InterpreterTestSupport.h"
#include "interpreter/Ncgeometry.h"
#include "platform/FileError.h"
#include "platform/RunError.h"
#include "support/MessageRecorder.h"
#include "support/TempDir.h"
#include "util/NumberText.h"

using namespace chordmill;

namespace {

// The colour the progress control has before reading, to be told apart from the clYellow shown
// during it.
constexpr Color kGrey = 0xC0C0C0;

TEST(Reading, ReadFileReadsEveryLineAndAppends) {
    TempDir folder;
    // Two CRLF line ends and a last line without one make three lines, and the CR does not become
    // part of the text. With row 0 and the G01Y7. added first, the count is 5.
    const std::string path = folder.Write("part.nc", "G01X1.\r\nG01X2.(D=4.)\r\nX3.");
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01Y7."});
    RecordingProgress progress("ready", kGrey);
    EXPECT_EQ(geometry.ReadFile(path, &progress, {}, {}), 5);
    EXPECT_EQ(geometry.GetText(2), "G01X1.");
    EXPECT_EQ(geometry.GetText(4), "X3.");
    EXPECT_EQ(geometry.GetX(4), 3.0);
    EXPECT_EQ(geometry.GetY(4), 7.0);  // carried on from what the table held
    EXPECT_EQ(geometry.GetToolDiameter(4), 4.0);
}

TEST(Reading, AFileThatCannotBeOpenedLeavesTheTableAlone) {
    TempDir folder;
    const std::string missing = folder / "missing.nc";
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X1."});
    RecordingProgress progress("ready", kGrey);
    // Caught by hand instead of with EXPECT_THROW, because the message is examined too: it must
    // name the path.
    try {
        geometry.ReadFile(missing, &progress, {}, {});
        FAIL() << "no error for " << missing;
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(missing), std::string::npos) << error.what();
    }
    EXPECT_EQ(geometry.GetCount(), 2);
    EXPECT_EQ(geometry.GetX(0), 1.0);
    // The file is opened before the progress control is touched, so a failure leaves no text on
    // it.
    EXPECT_TRUE(progress.texts.empty());
    // A folder cannot be read as a program either.
    EXPECT_THROW(geometry.ReadFile(folder.path().string(), &progress, {}, {}), FileError);
    EXPECT_EQ(geometry.GetCount(), 2);
}

TEST(Reading, ProgressCountsTheLinesAndIsRestoredAfterwards) {
    kNcGeometry geometry;
    RecordingProgress progress("ready", kGrey);
    std::vector<int> rowsWhenPumped;
    const MessagePump pump = [&] { rowsWhenPumped.push_back(geometry.GetCount()); };
    EXPECT_EQ(geometry.ReadLinesWithProgress(LinesOf({"X1.", "X2.", "X3."}), &progress, {}, pump),
              4);
    // The last line is announced by the wait text, then its own count, and finally the text that
    // stood before the wait text comes back. With three lines that is "1/3", with a single line
    // the original "ready". The colour goes back to the original grey in both cases.
    const std::vector<std::string> texts = {"0/3", "1/3", "Please wait a moment!", "2/3", "1/3"};
    EXPECT_EQ(progress.texts, texts);
    const std::vector<Color> colors = {clYellow, clYellow, clYellow, kGrey};
    EXPECT_EQ(progress.colors, colors);
    EXPECT_EQ(progress.GetText(), "1/3");
    EXPECT_EQ(progress.GetColor(), kGrey);
    // Messages are pumped once per line, before the line is read.
    EXPECT_EQ(rowsWhenPumped, (std::vector<int>{1, 2, 3}));
}

TEST(Reading, ProgressOfOneLineShowsTheWaitTextThenTheOldText) {
    kNcGeometry geometry;
    RecordingProgress progress("ready", kGrey);
    geometry.ReadLinesWithProgress(LinesOf({"X1."}), &progress, {}, {});
    EXPECT_EQ(progress.texts, (std::vector<std::string>{"Please wait a moment!", "0/1", "ready"}));
    EXPECT_EQ(progress.GetColor(), kGrey);
}

TEST(Reading, AnEmptyFileAddsNoRowAndEmptiesTheProgress) {
    TempDir folder;
    const std::string path = folder.Write("empty.nc", "");
    kNcGeometry geometry;
    RecordingProgress progress("ready", kGrey);
    // The count of 1 is row 0 alone. With no line to read, the control never turns yellow.
    EXPECT_EQ(geometry.ReadFile(path, &progress, {}, {}), 1);
    EXPECT_EQ(progress.texts, std::vector<std::string>{""});
    EXPECT_EQ(progress.colors, std::vector<Color>{kGrey});
}

TEST(Reading, WithoutProgressControlReadingStillWorks) {
    kNcGeometry geometry;
    // A null progress control, a stop token without a stop source and an empty pump are all
    // accepted. The second reading appends: row 0, two lines and one more make 4.
    EXPECT_EQ(geometry.ReadLinesWithProgress(LinesOf({"X1.", "X2."}), nullptr, {}, {}), 3);
    EXPECT_EQ(geometry.ReadLines(LinesOf({"X4."})), 4);
    EXPECT_EQ(geometry.GetX(0), 4.0);
}

TEST(Reading, AStopEndsTheReadingBeforeTheNextLine) {
    MessageRecorder recorder;
    kNcGeometry geometry;
    std::stop_source stop;
    int pumped = 0;
    // The abort button is pressed while the third line waits.
    const MessagePump pump = [&] {
        // The request comes from inside the pump call for the third line and still keeps that line
        // out, so the stop is checked between pumping and adding. Row 0, X1. and X2. remain, which
        // gives a count of 3 and X at 2.0.
        if (++pumped == 3) {
            stop.request_stop();
        }
    };
    RecordingProgress progress("ready", kGrey);
    EXPECT_THROW(geometry.ReadLinesWithProgress(LinesOf({"X1.", "X2.", "X3.", "X4."}), &progress,
                                                stop.get_token(), pump),
                 RunError);
    // A stop is reported by the exception alone, without a message or an exit code.
    EXPECT_TRUE(recorder.exitCodes.empty());
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(geometry.GetCount(), 3);
    EXPECT_EQ(geometry.GetX(0), 2.0);
}

TEST(Reading, AStopRequestedBeforeReadsNothing) {
    MessageRecorder recorder;
    kNcGeometry geometry;
    std::stop_source stop;
    stop.request_stop();
    try {
        geometry.ReadLinesWithProgress(LinesOf({"X1."}), nullptr, stop.get_token(), {});
        FAIL() << "read on after the abort";
    } catch (const RunError& error) {
        // RunError is also thrown for other reasons, such as a block following unbalanced
        // comments, so the kind is what identifies a stop.
        EXPECT_EQ(error.kind(), RunError::Kind::Stopped);
    }
    EXPECT_EQ(geometry.GetCount(), 1);
    EXPECT_TRUE(recorder.exitCodes.empty());
}

TEST(Reading, ManySmallReadingsStayCheap) {
    // Every reading reserves room; small ones must not make the table copy itself each time.
    kNcGeometry geometry;
    const TStringList one = LinesOf({"G01X1.Y2."});
    // If each call reserved exactly one more row, the rows would be copied every time, about 200
    // million row copies over 20000 calls. No time limit is asserted, so such a change would show
    // as a slow run, not as a failure.
    for (int n = 0; n < 20000; ++n) {
        geometry.ReadLines(one);
    }
    EXPECT_EQ(geometry.GetCount(), 20001);
    EXPECT_EQ(geometry.GetY(0), 2.0);
}

// Appends whole pieces until the text has at least the given size, so it may run over by less than
// one piece: 10 bytes of a 7-byte piece give 14. Whole pieces keep repeated parentheses balanced.
// The piece must not be empty, or the loop would not end.
std::string Repeated(std::string_view piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) {
        text.append(piece);
    }
    return text;
}

TEST(Reading, OddBytesAreReadWithoutHarm) {
    // The length is passed explicitly, because a string built from the bare literal would end at
    // the NUL. The Y2. behind it must still be read.
    const std::string withNul("G01X1.\0Y2.", 10);
    kNcGeometry geometry;
    AddBlocks(geometry, {withNul, "\xff\xfeG01X3.(\xc3\x41)Y\xe3\x80\x80", "\x80X4."});
    EXPECT_EQ(geometry.GetText(1), withNul);
    EXPECT_EQ(geometry.GetX(1), 1.0);
    EXPECT_EQ(geometry.GetY(1), 2.0);
    EXPECT_EQ(geometry.GetX(2), 3.0);
    EXPECT_EQ(geometry.GetCommentStateOf(2), CommentState::Closed);
    EXPECT_EQ(geometry.GetX(3), 4.0);
}

// The line is made by a function so that its ten megabytes are allocated when its test runs, not
// for all cases at once at program start. A null code means the code text is not compared.
struct LongLine {
    const char* name;
    std::string (*make)();
    const char* code;  // the code text, when it is short enough to name
};

constexpr std::size_t kLongLineBytes = 10 << 20;

// The fixed seed gives the same bytes on every run. Any byte value can occur, parentheses
// included, so whether the comments balance is left for the test to ask.
std::string Noise() {
    std::mt19937 random(7);
    std::string noise(kLongLineBytes, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random());
    }
    return noise;
}

const LongLine kLongLines[] = {
    {"ClosedComments", [] { return "G01X1." + Repeated("()", kLongLineBytes); }, "G01X1."},
    {"NestedComments", [] { return "X3." + Repeated("(A(B)C)", kLongLineBytes); }, "X3."},
    {"OpensOnly", [] { return "X5." + Repeated("(", kLongLineBytes); }, "X5."},
    {"Dwells", [] { return Repeated("G04X1.", kLongLineBytes); }, nullptr},
    {"SpecialBlocks", [] { return Repeated("G90X1.Y2.G91G28M06M99G92", kLongLineBytes); }, nullptr},
    {"Noise", Noise, nullptr},
};

class TenMegabyteLine : public testing::TestWithParam<LongLine> {};

TEST_P(TenMegabyteLine, IsReadInOnePass) {
    MessageRecorder recorder;
    const std::string line = GetParam().make();
    kNcGeometry geometry;
    AddBlocks(geometry, {line});
    EXPECT_EQ(geometry.GetText(1).size(), line.size());
    if (GetParam().code != nullptr) {
        EXPECT_EQ(geometry.GetCodeText(1), GetParam().code);
    }
    // The next line is read as usual, unless the long one did not balance its comments.
    if (geometry.GetCommentStateOf(1) == CommentState::Unbalanced) {
        // The unbalanced line itself was stored without an error; it is the next block that is
        // refused.
        EXPECT_THROW(geometry.AddBlock("G01Y1."), RunError);
    } else {
        geometry.AddBlock("G01Y1.");
        EXPECT_EQ(geometry.GetY(2), 1.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Reading, TenMegabyteLine, testing::ValuesIn(kLongLines),
                         [](const testing::TestParamInfo<LongLine>& info) {
                             // The name becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.name);
                         });

TEST(Reading, FourHundredDigitNumbersAreReadWithoutHarm) {
    // 400 nines are close to 1e400, beyond the largest double of about 1.8e308. The expected
    // values are therefore taken from TextToNumber instead of being written out.
    const std::string digits(400, '9');
    const std::string lines[] = {
        "G01X" + digits + ".Y-" + digits,
        "G91X" + digits,
        "G90X1.",
        "G02X2.I" + digits + ".J1.",
        "G03X3.R" + digits,
        "G03X4.R-0." + digits,
        "G04X" + digits,
        "G01X0.0000" + digits + "(D=" + digits + ")",
        "G90",
    };
    kNcGeometry geometry;
    for (const std::string& line : lines) {
        geometry.AddBlock(line);
    }
    EXPECT_EQ(geometry.GetCount(), 10);
    EXPECT_EQ(geometry.GetX(1), TextToNumber(digits + ".", 1));
    EXPECT_EQ(geometry.GetY(1), -TextToNumber(digits, 1));
    // An absolute X1. sets the position afresh, so nothing of the huge incremental step in row 2
    // remains.
    EXPECT_EQ(geometry.GetX(3), 1.0);
    EXPECT_TRUE(std::isfinite(geometry.GetX(7)));  // a dwell's time is no position
    // 0.0000 followed by nines is just below 1e-4, hence the tolerance.
    EXPECT_NEAR(geometry.GetX(8), 0.0, 1e-4);
    EXPECT_EQ(geometry.GetToolDiameter(8), TextToNumber(digits, 1));
}

}  // namespace
