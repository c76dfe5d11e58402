/*
 * Checks that cheaper ways of reading a program leave a kNcGeometry table telling the same as the
 * full way. The comparing tests feed the same lines to two tables: one serves as the reference,
 * the other forgets old rows, folds runs of straight feeds into their last line, or takes the
 * short way through AddBlock. ExpectSameRow serves where both tables number their rows alike,
 * ExpectSameLastRow where folding makes the counts differ. The last test works on a single table
 * with written-out values.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "InterpreterTestSupport.h"
#include "interpreter/Ncgeometry.h"
#include "platform/RunError.h"
#include "platform/TStringList.h"
#include "support/MessageRecorder.h"
#include "support/OurPrograms.h"
#include "support/TableWords.h"

using namespace chordmill;

namespace {

// Compared by their bits, so that two NaNs from the same huge numbers count as equal.
std::uint64_t Bits(double value) {
    // The bits also tell 0.0 from -0.0, which == treats as equal, so this is stricter than
    // comparing values.
    return std::bit_cast<std::uint64_t>(value);
}

// What the conversion and the drawings read of a row and of the row before it.
void ExpectSameRow(const kNcGeometry& whole, const kNcGeometry& streamed, int row,
                   const std::string& where) {
    // Adds the program and the row to each failure below, which the bare comparisons would not
    // show.
    SCOPED_TRACE(where + " row " + std::to_string(row));
    for (const int at : {row - 1, row}) {
        EXPECT_EQ(whole.GetText(at), streamed.GetText(at));
        EXPECT_EQ(whole.GetCodeText(at), streamed.GetCodeText(at));
        EXPECT_EQ(whole.GetCommentText(at), streamed.GetCommentText(at));
        EXPECT_EQ(whole.GetCommentStateOf(at), streamed.GetCommentStateOf(at));
        EXPECT_EQ(Bits(whole.GetX(at)), Bits(streamed.GetX(at)));
        EXPECT_EQ(Bits(whole.GetY(at)), Bits(streamed.GetY(at)));
        EXPECT_EQ(Bits(whole.GetZ(at)), Bits(streamed.GetZ(at)));
        EXPECT_EQ(whole.GetFeedText(at), streamed.GetFeedText(at));
        EXPECT_EQ(whole.givenFlags.Get(at), streamed.givenFlags.Get(at));
    }
    EXPECT_EQ(Bits(whole.GetCenterX(row)), Bits(streamed.GetCenterX(row)));
    EXPECT_EQ(Bits(whole.GetCenterY(row)), Bits(streamed.GetCenterY(row)));
    EXPECT_EQ(Bits(whole.GetCenterZ(row)), Bits(streamed.GetCenterZ(row)));
    EXPECT_EQ(Bits(whole.GetRadius(row)), Bits(streamed.GetRadius(row)));
    EXPECT_EQ(Bits(whole.GetToolDiameter(row)), Bits(streamed.GetToolDiameter(row)));
    EXPECT_EQ(whole.GetMotion(row), streamed.GetMotion(row));
    EXPECT_EQ(whole.IsCycle(row), streamed.IsCycle(row));
    EXPECT_EQ(whole.GetCompensation(row), streamed.GetCompensation(row));
    EXPECT_EQ(whole.GetPlane(row), streamed.GetPlane(row));
    EXPECT_EQ(whole.GetDistanceMode(row), streamed.GetDistanceMode(row));
    EXPECT_EQ(whole.IsMove(row), streamed.IsMove(row));
    EXPECT_EQ(whole.IsMotionless(row), streamed.IsMotionless(row));
    EXPECT_EQ(whole.IsArcUnformable(row), streamed.IsArcUnformable(row));
    const auto wholeArc = whole.GetArc(row);
    const auto streamedArc = streamed.GetArc(row);
    // Leaves this helper if only one table has an arc, so the pointers below are read only when
    // both are set. The calling test goes on with its next row.
    ASSERT_EQ(wholeArc != nullptr, streamedArc != nullptr);
    if (wholeArc) {
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_EQ(Bits(wholeArc->start[axis]), Bits(streamedArc->start[axis]));
            EXPECT_EQ(Bits(wholeArc->end[axis]), Bits(streamedArc->end[axis]));
            EXPECT_EQ(Bits(wholeArc->centre[axis]), Bits(streamedArc->centre[axis]));
        }
        EXPECT_EQ(Bits(wholeArc->radius), Bits(streamedArc->radius));
        EXPECT_EQ(wholeArc->clockwise, streamedArc->clockwise);
        EXPECT_EQ(wholeArc->helix, streamedArc->helix);
        EXPECT_EQ(wholeArc->startUnknownRow, streamedArc->startUnknownRow);
    }
}

// Forgetting after every row is the hardest case: nothing before the row just read is left.
TEST(ForgottenRows, EveryProgramReadsAsInTheWholeTable) {
    const MessageRecorder quiet;
    for (const auto& path : OurPrograms()) {
        TStringList lines;
        lines.LoadFromFile(path);
        kNcGeometry whole;
        kNcGeometry streamed;
        for (int i = 0; i < lines.Count(); ++i) {
            // The table that keeps its rows goes first. If it refuses a line, the streamed one
            // must refuse the same line, and the program ends there for both.
            try {
                whole.AddBlock(lines[i]);
            } catch (const RunError&) {
                EXPECT_THROW(streamed.AddBlock(lines[i]), RunError) << path;
                break;
            }
            // AddBlock returns the new count with row 0 included, so the row just read is one
            // less.
            const int row = streamed.AddBlock(lines[i]) - 1;
            ExpectSameRow(whole, streamed, row, path.filename().string());
            // After row 5 the rows before 4 go. The next check, for row 6, looks at rows 5 and 6,
            // so row 5 at least has to remain.
            streamed.ForgetRowsBefore(row - 1);
        }
        EXPECT_EQ(whole.GetCount(), streamed.GetCount()) << path;
        // The extents must still cover the forgotten rows, so they cannot be worked out from the
        // rows that are left.
        EXPECT_EQ(whole.GetMinX(), streamed.GetMinX()) << path;
        EXPECT_EQ(whole.GetMaxX(), streamed.GetMaxX()) << path;
        EXPECT_EQ(whole.GetMinY(), streamed.GetMinY()) << path;
        EXPECT_EQ(whole.GetMaxY(), streamed.GetMaxY()) << path;
    }
}

// The words and modes that the last row leaves for the next block to read.
void ExpectSameLastRow(kNcGeometry& every, kNcGeometry& folded, const std::string& where) {
    SCOPED_TRACE(where);
    // The folded table holds fewer rows, so the same last line has a different number in each.
    const int a = every.GetCount() - 1;
    const int b = folded.GetCount() - 1;
    EXPECT_EQ(Bits(every.GetX(a)), Bits(folded.GetX(b)));
    EXPECT_EQ(Bits(every.GetY(a)), Bits(folded.GetY(b)));
    EXPECT_EQ(Bits(every.GetZ(a)), Bits(folded.GetZ(b)));
    EXPECT_EQ(every.GetFeedText(a), folded.GetFeedText(b));
    EXPECT_EQ(every.GetCommentStateOf(a), folded.GetCommentStateOf(b));
    EXPECT_EQ(Bits(every.GetToolDiameter(a)), Bits(folded.GetToolDiameter(b)));
    const kNcGeometry* tables[] = {&every, &folded};
    std::vector<std::string> words[2];
    for (int t = 0; t < 2; ++t) {
        for (const kNcWord* word : WordsOf(*tables[t])) {
            words[t].emplace_back(word->GetLastText());
        }
    }
    EXPECT_EQ(words[0], words[1]);
    EXPECT_EQ(every.GetMinX(), folded.GetMinX());
    EXPECT_EQ(every.GetMaxX(), folded.GetMaxX());
    EXPECT_EQ(every.GetMinY(), folded.GetMinY());
    EXPECT_EQ(every.GetMaxY(), folded.GetMaxY());
}

// A run of straight feeds alike, read as its last line with the extents of every feed taken,
// leaves the table as reading every line does.
TEST(StraightFeeds, ARunReadAsItsLastLineLeavesTheTableAsEveryLineDoes) {
    const MessageRecorder quiet;
    std::vector<TStringList> programs;
    programs.push_back(LinesOf({"G90 G1 X0 Y0 F100",
                                "G01X1Y2",
                                "G01X3 Y4",
                                "X5Y6",
                                "X7 Y8 ",
                                "Z3",
                                "G1X9Y10",
                                "Y11",
                                "G01Y12",
                                "G0X1",
                                "X2Y2",
                                "G01Z-1",
                                "Z-2",
                                "N10X5Y6",
                                "X7Y8",
                                "N20X1Y1",
                                "N30 X2Y2",
                                "X3Y3",
                                "G91X1",
                                "X2",
                                "G90 G81X1Y1Z-1R1",
                                "X2Y2",
                                "G01X3Y3",
                                "X4Y4"}));
    for (const auto& path : OurPrograms()) {
        programs.emplace_back().LoadFromFile(path);
    }
    // A second pair of delimiters that starts with a character of straight feeds: "X9" opens
    // a comment, "9X" closes it.
    programs.push_back(
        LinesOf({"G90 G1 X0 Y0 F100", "G01X1Y2", "G01X9Y1", "G01X2Y3 9X", "G01X3Y4", "X4Y5"}));
    // With the second pair set, "G1X9Y10" still looks like a straight feed, but its code text is
    // only "G1" and the rest is a comment left open. It must not be taken for a move to X9.
    const bool oddDelimiters[] = {false, true};
    for (const TStringList& lines : programs) {
        for (const bool odd : oddDelimiters) {
            // One table reads each line, the other only what cannot be folded. A straight feed
            // widens the extents of the folded table and waits in runLine, where the next feed of
            // the same kind replaces it. When the run ends, only the waiting line is added.
            kNcGeometry every(6, "(", ")", odd ? "X9" : "", odd ? "9X" : "");
            kNcGeometry folded(6, "(", ")", odd ? "X9" : "", odd ? "9X" : "");
            String runLine;
            std::optional<kNcGeometry::StraightFeed> run;
            // Inside the loop this runs before the other table has read the current line, so both
            // last rows stand for the last line of the run. Called later, it would compare a table
            // that is one line ahead.
            const auto endRun = [&] {
                if (run) {
                    folded.AddBlock(runLine);
                    run.reset();
                    ExpectSameLastRow(every, folded, runLine);
                }
            };
            try {
                for (int i = 0; i < lines.Count(); ++i) {
                    std::optional<kNcGeometry::StraightFeed> feed =
                        folded.StraightFeedOf(lines[i], folded.ContextForFeeds());
                    // Only feeds of one kind may share a run: if "X7 Y8 " and "Z3" were folded
                    // into "Z3", X7 and Y8 would be lost. Ending the run adds a row to the folded
                    // table, so the feed is worked out again from the new context.
                    if (feed && run && feed->Kind() != run->Kind()) {
                        endRun();
                        feed = folded.StraightFeedOf(lines[i], folded.ContextForFeeds());
                    }
                    if (!feed) {
                        endRun();
                    }
                    every.AddBlock(lines[i]);
                    if (feed) {
                        // The replaced lines of a run never reach AddBlock of the folded table, so
                        // their extents are taken here. Of a run "X9Y9", "X1Y1" only the second
                        // line is added, and the maxima would otherwise miss the 9.
                        folded.WidenExtents(*feed);
                        runLine = String(lines[i]);
                        run = feed;
                        continue;
                    }
                    folded.AddBlock(lines[i]);
                }
            } catch (const RunError&) {
                // An error ends the program for this pair of tables; the comparisons made at
                // earlier ends of runs still count.
                continue;
            }
            endRun();
            ExpectSameLastRow(every, folded, "the end");
        }
    }
}

// AddBlock reads plain straight feeds a shorter way; every column must come out as the
// whole way stores it, also where the short way must not be taken.
TEST(StraightFeeds, ReadTheShortWayLeaveEveryRowAsTheWholeWay) {
    const MessageRecorder quiet;
    std::vector<std::pair<std::string, TStringList>> programs;
    // Lines that look plain can mean something else in the mode they follow: after "G91X1", "X2"
    // adds 2 to X instead of moving to 2, so the text alone cannot decide for the short way. Other
    // lines try the text itself: a bare point ("X+.5"), two points in a number ("Y1.2.3"), a sign
    // without digits ("X-"), a space inside a number ("X1 0"), a word given twice ("X7X8"), block
    // numbers and comments left open.
    programs.emplace_back("edges", LinesOf({"G90 G1 X0 Y0 F100",
                                            "G01X1Y2",
                                            "G1 X+.5 Y-.5 Z.1",
                                            "X-5.",
                                            "",
                                            "   ",
                                            "Y1.2.3",
                                            "X12345678901234567",
                                            "X-",
                                            "Z3",
                                            "G01",
                                            "G0X1",
                                            "X2Y2",
                                            "G01Z-1",
                                            "G99 G81X1Y1Z-1R1",
                                            "X2Y2",
                                            "G01X3Y3",
                                            "G01Z10.",
                                            "G98G81X5Y5Z-1R1",
                                            "G80",
                                            "X4Y4",
                                            "G16",
                                            "X5Y6",
                                            "G01X7Y8",
                                            "G15",
                                            "X9Y10",
                                            "G28X0",
                                            "X1.",
                                            "G01Y2.",
                                            "Z1.",
                                            "G91X1",
                                            "X2",
                                            "G01X3",
                                            "G90X0Y0",
                                            "G28X0",
                                            "X1.",
                                            "G02X3.I1.",
                                            "G16",
                                            "G01X5Y6",
                                            "G02X7Y6I1",
                                            "G15",
                                            "G01X20Y30",
                                            "Y40",
                                            "X-30",
                                            "G02X10I5",
                                            "X0I-5",
                                            "G01X1 (C)",
                                            "X2",
                                            "(OPEN",
                                            "X3",
                                            "CLOSE) X4",
                                            "X5",
                                            "G1X6Y6G1",
                                            "X7X8",
                                            "x1",
                                            "X 1",
                                            "X1 0",
                                            "X1;Y2",
                                            "N10X2",
                                            "X3F50",
                                            "G2X1",
                                            "G54X1",
                                            "X1.G01",
                                            "G03X5Y5R2",
                                            "X6.Y6.",
                                            "G01X7.Y7.",
                                            "N10X1.",
                                            "N20 G01 X2.",
                                            "X3.",
                                            "N30X4.N40",
                                            "N X5",
                                            "N5.5X1",
                                            "X2N7",
                                            "N8",
                                            "N9(C)X3"}));
    for (const auto& path : OurPrograms()) {
        programs.emplace_back(path.filename().string(), TStringList());
        programs.back().second.LoadFromFile(path);
    }
    for (const auto& [name, lines] : programs) {
        // The second pair of delimiters starts with characters of straight feeds.
        for (const bool odd : {false, true}) {
            kNcGeometry shortWay(6, "(", ")", odd ? "X9" : "", odd ? "9X" : "");
            kNcGeometry wholeWay(6, "(", ")", odd ? "X9" : "", odd ? "9X" : "");
            for (int i = 0; i < lines.Count(); ++i) {
                try {
                    // The whole way decides whether a line is accepted. After a RunError the rest
                    // of the program is left out, as neither table would read on.
                    wholeWay.AddBlockInFull(lines[i]);
                } catch (const RunError&) {
                    EXPECT_THROW(shortWay.AddBlock(lines[i]), RunError) << name;
                    break;
                }
                const int row = shortWay.AddBlock(lines[i]) - 1;
                // Compared after each line and not just at the end, so a difference is reported at
                // the row where it first shows and not only where modal words have carried it to.
                ExpectSameRow(wholeWay, shortWay, row, name);
                const auto wholeWords = WordsOf(wholeWay);
                const auto shortWords = WordsOf(shortWay);
                // Goes through each word that WordsOf lists, by text and by bits, so a word that
                // ExpectSameRow does not look at is covered too. Both lists come from the same
                // class, so index w stands for the same word in both.
                for (std::size_t w = 0; w < wholeWords.size(); ++w) {
                    EXPECT_EQ(wholeWords[w]->GetText(row), shortWords[w]->GetText(row))
                        << name << " row " << row << " word " << w;
                    EXPECT_EQ(Bits(wholeWords[w]->Get(row)), Bits(shortWords[w]->Get(row)))
                        << name << " row " << row << " word " << w;
                }
                // Row + 1 has not been read yet; both tables must already report the same feed for
                // it.
                EXPECT_EQ(wholeWay.GetFeedText(row + 1), shortWay.GetFeedText(row + 1));
                EXPECT_EQ(wholeWay.HoldsUnreadWord(row), shortWay.HoldsUnreadWord(row));
                EXPECT_EQ(Bits(wholeWay.GetMinX()), Bits(shortWay.GetMinX())) << name << row;
                EXPECT_EQ(Bits(wholeWay.GetMaxX()), Bits(shortWay.GetMaxX())) << name << row;
                EXPECT_EQ(Bits(wholeWay.GetMinY()), Bits(shortWay.GetMinY())) << name << row;
                EXPECT_EQ(Bits(wholeWay.GetMaxY()), Bits(shortWay.GetMaxY())) << name << row;
            }
        }
    }
}

// Forgetting drops rows but does not renumber: rows 1 and 2 go, rows 3 and 4 keep their numbers,
// the count stays 5 with row 0 included, and the next block becomes row 5.
TEST(ForgottenRows, AreGoneAndTheOthersKeepTheirNumbers) {
    kNcGeometry geometry;
    const int last = AddBlocks(geometry, {"G01X1.F100.", "X2.", "X3.", "X4."});
    geometry.ForgetRowsBefore(3);
    EXPECT_THROW(geometry.GetText(2), std::out_of_range);
    EXPECT_EQ(geometry.GetText(3), "X3.");
    EXPECT_EQ(geometry.GetCount(), last + 1);
    EXPECT_EQ(geometry.GetX(0), 4.0);  // row 0 still reads the last row
    // G91 adds to the last position, so 4.0 and 1 give 5.0, which needs only row 4. The feed was
    // given in row 1, which is gone, so its text must have been carried along to the rows that
    // remain.
    geometry.AddBlock("G91X1.");
    EXPECT_EQ(geometry.GetX(last + 1), 5.0);
    EXPECT_EQ(geometry.GetFeedText(last + 1), "100.");
}

}  // namespace
