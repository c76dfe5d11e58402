/*
 * Checks how a program line is split into code text and comment text, and how the state left by
 * one line decides how the next is split. Hand-written cases go through a kNcGeometry table, where
 * row 1 sets the state and row 2 is checked, and some also go straight to the functions that work
 * on a single line. Random lines are then compared with slow reference walks, and the table's
 * answers with its own walk over the delimiter pairs. The last tests follow an unbalanced line,
 * which is stored quietly and raises RunError only when another line is read after it.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <string_view>

#include "InterpreterTestSupport.h"
#include "interpreter/CommentText.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "support/MessageRecorder.h"
#include "util/Text.h"

using namespace chordmill;

namespace {

// Expected split of one line. In these tables code and comment together hold every character of
// the line exactly once, even where the delimiters do not balance: "G01(C)X5.)Y1" gives "G01Y1"
// and "(C)X5.)".
struct CommentCase {
    const char* line;
    const char* code;
    const char* comment;
    CommentState state;
};

// Lines after a line of state 0, pair ("(", ")").
const CommentCase kAfterPlainLine[] = {
    {"G01X10.(ROUGH)Y5.", "G01X10.Y5.", "(ROUGH)", CommentState::Closed},
    {"(T1 D=10.)(R=2.)", "", "(T1 D=10.)(R=2.)", CommentState::Closed},
    {"G00X0Y0", "G00X0Y0", "", CommentState::None},
    {"G01X5.(OPEN", "G01X5.", "(OPEN", CommentState::LeftOpen},
    {"G01X5.)", "", "G01X5.)", CommentState::Unbalanced},
    {"", "", "", CommentState::None},
    {"((A))", "", "((A))", CommentState::Closed},
    {"((", "", "((", CommentState::Unbalanced},
    {"(A)X1(A)", "X1", "(A)(A)", CommentState::Closed},
    {")(", "", ")(", CommentState::Closed},
    {"a)", "", "a)", CommentState::Unbalanced},
    {"X1(A(B)C)Y2", "X1Y2", "(A(B)C)", CommentState::Closed},
    {"G01X1.(TOOL (ROUGH) D=10.)", "G01X1.", "(TOOL (ROUGH) D=10.)", CommentState::Closed},
    {"X1(A(B)(C)D)Y2", "X1Y2", "(A(B)(C)D)", CommentState::Closed},
    {"G01(C)X5.)Y1", "G01Y1", "(C)X5.)", CommentState::Unbalanced},
    {"X(()", "X", "(()", CommentState::LeftOpen},
};

// The block added first is row 1 and holds no comment, so row 2 is split from state None. Only the
// level at the end of the line decides the state: in ")(" the close takes it down and the open
// brings it back, so the line is Closed although the close comes first.
TEST(CommentHandling, SplitsALineAfterAPlainLine) {
    for (const CommentCase& c : kAfterPlainLine) {
        kNcGeometry geometry;
        AddBlocks(geometry, {"G00X0Y0"});
        geometry.AddBlock(c.line);
        EXPECT_EQ(geometry.GetCodeText(2), c.code) << c.line;
        EXPECT_EQ(geometry.GetCommentText(2), c.comment) << c.line;
        EXPECT_EQ(geometry.GetCommentState(2), c.state) << c.line;
        EXPECT_EQ(geometry.GetCommentStateOf(2), c.state) << c.line;
    }
}

TEST(CommentHandling, AfterAClosedCommentLinesSplitAsAfterAPlainLine) {
    for (const CommentCase& c : kAfterPlainLine) {
        EXPECT_EQ(CommentStateOfLine(c.line, "(", ")", CommentState::Closed), c.state) << c.line;
        EXPECT_EQ(StripCommentOfLine(c.line, "(", ")", CommentState::Closed), c.code) << c.line;
        EXPECT_EQ(ExtractCommentOfLine(c.line, "(", ")", CommentState::Closed), c.comment)
            << c.line;
    }
}

// A line after one that left a comment open: the state carries the open level; for code and
// comment text the close delimiter counts as empty.
const CommentCase kAfterOpenLine[] = {
    {"", "", "", CommentState::LeftOpen},
    {"Z3.", "Z3.", "", CommentState::LeftOpen},
    {"X7.)", "X7.)", "", CommentState::Closed},
    {"Y2.(MORE", "Y2.", "(MORE", CommentState::Unbalanced},
    {"X1.)Y2.(C)", "X1.)Y2.", "(C)", CommentState::Closed},
    {"))", "))", "", CommentState::Unbalanced},
};

// Row 1 leaves its comment open, so row 2 starts one level up. "X7.)" comes back down and is
// Closed, while "Y2.(MORE" goes up a second level, which counts as Unbalanced and not as LeftOpen.
TEST(CommentHandling, SplitsALineAfterALineLeftOpen) {
    for (const CommentCase& c : kAfterOpenLine) {
        kNcGeometry geometry;
        AddBlocks(geometry, {"G01X5.(OPEN"});
        geometry.AddBlock(c.line);
        EXPECT_EQ(geometry.GetCodeText(2), c.code) << c.line;
        EXPECT_EQ(geometry.GetCommentText(2), c.comment) << c.line;
        EXPECT_EQ(geometry.GetCommentStateOf(2), c.state) << c.line;
    }
}

// Words inside comments must not reach the columns: X9. in row 1 and X20. in row 3 are passed
// over. Row 2 is all comment, so its code text is empty and Y carries 1.0 over from row 1.
TEST(CommentHandling, TheCodeTextIsWhatTheWordsAreReadFrom) {
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X5.(X9.)Y1.", "(Y8.)", "G01X6.(OPEN X20.", "X7.)"});
    EXPECT_EQ(geometry.GetX(1), 5.0);
    EXPECT_EQ(geometry.GetY(1), 1.0);
    EXPECT_EQ(geometry.GetY(2), 1.0);
    EXPECT_EQ(geometry.GetX(3), 6.0);
    EXPECT_EQ(geometry.GetX(4), 7.0);  // the line after an open comment is read whole
    EXPECT_EQ(geometry.GetCommentStateOf(3), CommentState::LeftOpen);
    EXPECT_EQ(geometry.GetCommentStateOf(4), CommentState::Closed);
}

// With an empty close delimiter the comment ends with its line, so the state is Closed and the
// next row is read as usual. X9. stands behind the semicolon and must not replace X1.
TEST(CommentHandling, APairWithoutCloseDelimiterRunsToTheEndOfTheLine) {
    kNcGeometry geometry(6, ";", "");
    AddBlocks(geometry, {"X1;REST X9.", "X2", "(X3)", ";ALL"});
    EXPECT_EQ(geometry.GetCodeText(1), "X1");
    EXPECT_EQ(geometry.GetCommentText(1), ";REST X9.");
    EXPECT_EQ(geometry.GetCommentState(1), CommentState::Closed);
    EXPECT_EQ(geometry.GetX(1), 1.0);
    EXPECT_EQ(geometry.GetCodeText(2), "X2");
    EXPECT_EQ(geometry.GetCommentState(2), CommentState::None);
    EXPECT_EQ(geometry.GetCodeText(3), "(X3)");  // "(" is not a delimiter of this geometry
    EXPECT_EQ(geometry.GetX(3), 3.0);
    EXPECT_EQ(geometry.GetCodeText(4), "");
    EXPECT_EQ(geometry.GetCommentText(4), ";ALL");
}

// The comment text follows the order of the pairs, not the position in the line: "(C)" comes ahead
// of "[NOTE]" though it stands behind it. A later pair can leave a line open too, as "[OPEN" does
// in row 2.
TEST(CommentHandling, FurtherPairsAreStrippedAfterTheFirst) {
    kNcGeometry geometry(6, "(", ")", "[", "]", ";", "");
    AddBlocks(geometry, {"G01X1.[NOTE]Y2.(C);TAIL", "G01[OPEN", "X3."});
    EXPECT_EQ(geometry.GetCodeText(1), "G01X1.Y2.");
    EXPECT_EQ(geometry.GetCommentText(1), "(C)[NOTE];TAIL");
    EXPECT_EQ(geometry.GetCommentState(1), CommentState::Closed);
    EXPECT_EQ(geometry.GetY(1), 2.0);
    EXPECT_EQ(geometry.GetCommentState(2), CommentState::LeftOpen);
    EXPECT_EQ(geometry.GetCodeText(2), "G01");
    // After a line left open only the first pair is looked at.
    EXPECT_EQ(geometry.GetCodeText(3), "X3.");
    EXPECT_EQ(geometry.GetCommentState(3), CommentState::LeftOpen);
    EXPECT_EQ(geometry.GetX(3), 3.0);
}

// The walks written out step by step, with text copies and searches from the start each
// time; the linear walks must give the same answers for any delimiters. A close before any
// open removes from where the last comment was cut out, so that a comment nested in another
// never takes the code before it along.
int Pos(std::string_view part, std::string_view text) {
    // Positions count from 1, and 0 means not found. An empty part has to count as not found,
    // because find would report it at the start of any text and the loop in ReferenceState would
    // then never end for an empty close delimiter.
    if (part.empty()) {
        return 0;
    }
    const std::size_t at = text.find(part);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

// Returns the CommentState as a number: 0 None, 1 Closed, 2 LeftOpen, -1 Unbalanced. The depth
// starts at 1 with no comment open and at 2 after a line left open; each open adds one and each
// close takes one off. "((A))" runs 1, 2, 3, 2, 1 and is Closed, while "((" stops at 3 and is
// Unbalanced.
int ReferenceState(std::string_view line, std::string_view open, std::string_view close,
                   int previous) {
    if (previous != 0 && previous != 1 && previous != 2) {
        return -1;
    }
    int f = Pos(open, line);
    int g = Pos(close, line);
    if (f > 0 && close.empty()) {
        return 1;
    }
    // A plain line after a closed comment goes back to None. A line left open must not return
    // here: without delimiters the depth keeps its 2 and the state stays LeftOpen.
    if ((previous == 0 || previous == 1) && f == 0 && g == 0) {
        return 0;
    }
    int depth = previous == 0 ? 1 : previous;
    const int cut = static_cast<int>(std::max(open.size(), close.size()));
    const int n = static_cast<int>(line.size());
    String s(line);
    while (f > 0 || g > 0) {
        int p;
        if (f == 0) {
            p = g;
            --depth;
        } else if (g == 0) {
            p = f;
            ++depth;
        } else if (g > f) {
            p = f;
            ++depth;
        } else {
            p = g;
            --depth;
        }
        // n is the length of the whole line, so n - p is never less than what remains of s and the
        // tail is kept in full.
        s = MidText(s, p + cut, n - p);
        f = Pos(open, s);
        g = Pos(close, s);
    }
    if (depth == 1 || depth == 2) {
        return close.empty() ? depth - 1 : depth;
    }
    return -1;
}

// Cuts one piece each round and returns either the pieces or what they leave. "X1(A(B)C)Y2" first
// loses "(A(B)"; the close that remains has no open before it, so the second piece is "C)" and
// "X1Y2" is left.
String ReferenceWalk(std::string_view line, std::string_view open, std::string_view close,
                     int previous, bool extract) {
    if (previous == 2) {
        close = {};
    }
    String s(line);
    String comments;
    if (s.empty()) {
        return s;
    }
    int f = open.empty() ? 1 : Pos(open, s);
    if (f == 0 && close.empty()) {
        return extract ? comments : s;
    }
    int g = close.empty() ? static_cast<int>(s.size()) : Pos(close, s);
    const int cut = static_cast<int>(std::max(open.size(), close.size()));
    int lastCut = 1;  // where stripping cut out the last piece
    while (!s.empty()) {
        // Extraction has already dropped the text before the last piece, so it starts at 1.
        // Stripping still holds the code in front and must start at the last cut: in
        // "G01(C)X5.)Y1" that is 4, which saves G01. The minimum keeps the start from lying behind
        // the close.
        if (f == 0 && g > 0) {
            f = extract ? 1 : std::min(lastCut, g);
        }
        if (f > 0 && g == 0) {
            g = static_cast<int>(s.size());
        }
        if (f == 0 && g == 0) {
            break;
        }
        if (g < f) {
            f = extract ? 1 : std::min(lastCut, g);
        }
        const String piece = MidText(s, f, g - f + cut);
        if (extract) {
            comments += piece;
            s = MidText(s, g + 1, static_cast<int>(s.size()));
        } else {
            s.erase(f - 1, piece.size());
            lastCut = f;
        }
        f = Pos(open, s);
        g = Pos(close, s);
        if (close.empty()) {
            break;
        }
    }
    return extract ? comments : s;
}

TEST(CommentHandling, LinearWalksAgreeWithTheStepByStepWalksForAnyDelimiters) {
    struct Pair {
        const char* open;
        const char* close;
    };
    const Pair pairs[] = {{"(", ")"},  {";", ""}, {"/*", "*/"}, {"((", ")"},
                          {"(", "))"}, {"", ")"}, {"<<", ">>"}, {"ab", "ba"}};
    const char alphabet[] = "()(*/;<>abX1";
    // The fixed seed gives the same lines on each run, so a failure can be repeated. All
    // characters of the alphabet but X and 1 belong to some delimiter, which makes nested and
    // unbalanced lines frequent.
    std::mt19937 random(20240611);
    for (const Pair& pair : pairs) {
        for (int n = 0; n < 3000; ++n) {
            String line;
            const int length = static_cast<int>(random() % 14);
            for (int i = 0; i < length; ++i) {
                line.push_back(alphabet[random() % (sizeof alphabet - 1)]);
            }
            for (const int previous : {0, 1, 2, -1}) {
                const auto where = [&] {
                    return "line \"" + line + "\" pair " + pair.open + " " + pair.close +
                           " after " + std::to_string(previous);
                };
                const auto state = static_cast<CommentState>(previous);
                ASSERT_EQ(static_cast<int>(CommentStateOfLine(line, pair.open, pair.close, state)),
                          ReferenceState(line, pair.open, pair.close, previous))
                    << where();
                ASSERT_EQ(StripCommentOfLine(line, pair.open, pair.close, state),
                          ReferenceWalk(line, pair.open, pair.close, previous, false))
                    << where();
                ASSERT_EQ(ExtractCommentOfLine(line, pair.open, pair.close, state),
                          ReferenceWalk(line, pair.open, pair.close, previous, true))
                    << where();
            }
        }
    }
}

// Most lines hold no delimiter at all and are read without walking their comments; the table
// must still answer for every line as the walks over all pairs do, after lines of any state.
TEST(CommentHandling, LinesReadWithoutAWalkAgreeWithTheWalks) {
    struct Delimiters {
        const char* pairs[6];
    };
    const Delimiters sets[] = {{{"(", ")", "", "", "", ""}},
                               {{"(", ")", "[", "]", ";", ""}},
                               {{"/*", "*/", "", "", "", ""}},
                               {{"", ")", "", "", "", ""}}};
    // Plain pieces first: half of the lines hold no delimiter.
    const char* pieces[] = {"X1.", "X2.", "Y3.", "G01", " ", "(", ")", "[", "]", ";", "/*", "*/"};
    std::mt19937 random(20261216);
    for (const Delimiters& set : sets) {
        const auto* p = set.pairs;
        int plainAfterOpen = 0;
        for (int program = 0; program < 200; ++program) {
            kNcGeometry geometry(6, p[0], p[1], p[2], p[3], p[4], p[5]);
            CommentState previous = CommentState::None;
            // Stops at the first unbalanced line, since adding another block after it would throw
            // RunError.
            for (int row = 1; row < 40 && previous != CommentState::Unbalanced; ++row) {
                const bool plain = random() % 2 == 0;
                String line;
                for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                    line += pieces[random() % (plain ? 5 : std::size(pieces))];
                }
                plainAfterOpen += plain && previous == CommentState::LeftOpen ? 1 : 0;
                geometry.AddBlock(line);
                const CommentState walked = geometry.CommentStateAfter(line, previous);
                ASSERT_EQ(geometry.GetCommentStateOf(row), walked) << line << " after " << p[0];
                const String code = geometry.GetCodeText(row);
                String storage;
                ASSERT_EQ(geometry.CodeTextOf(row, storage), code) << line << " after " << p[0];
                // The extracted value comes without its letter, while the text of the column
                // begins with X, so "1." is expected as "X1.".
                const std::string_view walkedX = geometry.x.ExtractValueText(code);
                // X is modal: a code text without it carries the row before's.
                const String expectedX = walkedX.empty() ? String(geometry.x.GetText(row - 1))
                                                         : String("X").append(walkedX);
                ASSERT_EQ(geometry.x.GetText(row), expectedX) << line << " after " << p[0];
                previous = walked;
            }
        }
        // Makes sure the random lines did reach the case of a plain line inside an open comment.
        // The set with an empty open delimiter could not pass this, because nothing in it can
        // leave a comment open.
        if (std::string_view(p[0]) == "(") {
            EXPECT_GT(plainAfterOpen, 20) << "lines without delimiters after an open comment";
        }
    }
}

// Adding the faulty line only records Unbalanced; the next AddBlock throws, and the error names
// row 2 and its text, not the line then being read. A try block is used because the fields of the
// error are checked as well.
TEST(CommentHandling, UnbalancedDelimitersEndTheProgramWhenTheNextLineIsRead) {
    MessageRecorder recorder;
    kNcGeometry geometry;
    AddBlocks(geometry, {"G01X1.", "G01X5.)"});
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(recorder.exitCodes.empty());
    EXPECT_EQ(geometry.GetCommentStateOf(2), CommentState::Unbalanced);

    try {
        geometry.AddBlock("G01X9.");
        FAIL() << "the line after an unbalanced one was read";
    } catch (const RunError& error) {
        EXPECT_EQ(error.kind(), RunError::Kind::UnbalancedComment);
        EXPECT_EQ(error.row(), 2);
        EXPECT_EQ(error.blockText(), "G01X5.)");
    }
    // The front end tells the user and ends the program, not the table.
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(recorder.exitCodes.empty());
    // The line after the faulty one was not stored.
    EXPECT_EQ(geometry.GetCount(), 3);
    EXPECT_EQ(geometry.GetTexts()->Count(), 3);
    EXPECT_EQ(geometry.GetX(0), 1.0);  // the faulty line has no code text
}

// "((X2." ends two levels up and is Unbalanced, but no line follows that would bring the error
// out. ReadLines returns 3 for two lines, as row 0 is counted.
TEST(CommentHandling, AFaultyLastLineEndsNothing) {
    MessageRecorder recorder;
    kNcGeometry geometry;
    EXPECT_EQ(geometry.ReadLines(LinesOf({"G01X1.", "((X2."})), 3);
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_TRUE(recorder.exitCodes.empty());
    EXPECT_EQ(geometry.GetCommentStateOf(2), CommentState::Unbalanced);
}

// "X2.)" is stored as row 2 and reading "X3." throws, so "X4." is never reached. The rows read
// before the error stay in the table.
TEST(CommentHandling, ReadLinesStopsAtTheLineAfterAFaultyOne) {
    MessageRecorder recorder;
    kNcGeometry geometry;
    EXPECT_THROW(geometry.ReadLines(LinesOf({"G01X1.", "X2.)", "X3.", "X4."})), RunError);
    EXPECT_EQ(geometry.GetCount(), 3);
}

}  // namespace
