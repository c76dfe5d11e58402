/*
 * Feeds NC blocks as text to the word groups and compares their columns row by row. Where a group
 * takes an initial Set, that is row 0 and the first parsed block lands in row 1; the feed group
 * and the S word start with the first block instead. Coordinates, tool words, sequence number and
 * feed carry the last text forward when a block omits them, while centre offsets fall back to
 * their initial text. The later tests run several groups over the same blocks to hold their rows
 * together, to bound the pooled texts and to restart by assignment.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nc/Ncxyz.h"

using namespace chordmill;

namespace {

// The words of a group after the interpreter's initial Set, then the given blocks.
std::vector<std::string> TextsOf(const kNcWord& word) {
    std::vector<std::string> texts;
    for (int n = 0; n < word.GetCount(); ++n) {
        texts.emplace_back(word.GetText(n));
    }
    return texts;
}

using Texts = std::vector<std::string>;

// Set formats a number behind its address letter, so 500 is stored as the text Z500.000 and still
// reads back as the number 500.
TEST(kNcXYZIJK, SetStoresTheInitialRowWithThreeDecimals) {
    kNcXYZIJK group;
    EXPECT_EQ(group.Set(0, 0, 500, 0, 0, 0), 1);
    EXPECT_EQ(group.count, 1);
    const kNcWord* words[] = {&group.x, &group.y, &group.z, &group.i, &group.j, &group.k};
    const char* texts[] = {"X0.000", "Y0.000", "Z500.000", "I0.000", "J0.000", "K0.000"};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(TextsOf(*words[n]), Texts{texts[n]});
        EXPECT_EQ(words[n]->IsReal(), 1);
    }
    EXPECT_EQ(group.z.Get(0), 500.0);
}

TEST(kNcXYZIJK, CoordinatesAreModalAndCentreOffsetsAreNot) {
    kNcXYZIJK group;
    group.Set(0, 0, 500, 0, 0, 0);
    int count = 1;
    for (const char* block : {"G01X10.Y5.", "G02X20.Y5.I5.", "G01X30."}) {
        // Expects 2, 3 and 4: Parse answers the row count after adding, with the row from Set
        // already counted.
        EXPECT_EQ(group.Parse(block), ++count);
    }
    EXPECT_EQ(TextsOf(group.x), (Texts{"X0.000", "X10.", "X20.", "X30."}));
    EXPECT_EQ(TextsOf(group.y), (Texts{"Y0.000", "Y5.", "Y5.", "Y5."}));
    EXPECT_EQ(TextsOf(group.z), (Texts{"Z500.000", "Z500.000", "Z500.000", "Z500.000"}));
    EXPECT_EQ(TextsOf(group.i), (Texts{"I0.000", "I0.000", "I5.", "I0.000"}));
    EXPECT_EQ(TextsOf(group.j), (Texts{"J0.000", "J0.000", "J0.000", "J0.000"}));
    EXPECT_EQ(group.i.Get(3), 0.0);
    EXPECT_EQ(group.i.Get(2), 5.0);
    EXPECT_EQ(group.x.Get(3), 30.0);
}

// Without Set there is no earlier text to fall back on. A missing word then stores an empty text,
// which reads as NoValue and not as 0, and the row is added all the same so that the columns stay
// equally long.
TEST(kNcXYZIJK, OffsetsWithoutAnyTextYetStoreNoValue) {
    kNcXYZIJK group;
    group.Parse("G01X1.");
    group.Parse("G02X2.I1.");
    EXPECT_EQ(TextsOf(group.i), (Texts{"", "I1."}));
    EXPECT_EQ(group.i.Get(0), NoValue);
    EXPECT_EQ(TextsOf(group.x), (Texts{"X1.", "X2."}));
    EXPECT_EQ(TextsOf(group.y), (Texts{"", ""}));
}

// A value must follow its address directly. With a blank between them the block counts as having
// no X, so row 1 repeats X1.000 instead of taking 5.
TEST(kNcXY, AValueHiddenBehindABlankIsCarried) {
    kNcXY group;
    group.Set(1, 2);
    group.Parse("X 5.");
    EXPECT_EQ(TextsOf(group.x), (Texts{"X1.000", "X1.000"}));
    EXPECT_EQ(group.x.Get(1), 1.0);
}

// The second argument of Set is the digit count of the initial text: 0 with 4 digits becomes
// N0000. N10 from a block keeps the width it was written with.
TEST(kNcNumber, SequenceNumberIsModal) {
    kNcNumber group;
    EXPECT_EQ(group.Set(0, 4), 1);
    EXPECT_EQ(group.Parse("N10G01X1."), 2);
    EXPECT_EQ(group.Parse("G01X2."), 3);
    EXPECT_EQ(TextsOf(group.n), (Texts{"N0000", "N10", "N10"}));
    EXPECT_EQ(group.n.Get(2), 10.0);
}

// S gets no row from Set, so its column is one shorter than T, H and D, and its entry n belongs to
// row n + 1. S1200 stands in the second block, which is row 2, and is therefore entry 1.
TEST(kNcTool, ToolWordsAreModalAndSStartsWithTheFirstBlock) {
    kNcTool group;
    EXPECT_EQ(group.Set(0, 0, 0, 2), 1);
    for (const char* block : {"T5M06", "S1200M03", "G00X0"}) {
        group.Parse(block);
    }
    EXPECT_EQ(group.count, 4);
    EXPECT_EQ(TextsOf(group.t), (Texts{"T00", "T5", "T5", "T5"}));
    EXPECT_EQ(TextsOf(group.h), (Texts{"H00", "H00", "H00", "H00"}));
    EXPECT_EQ(TextsOf(group.d), (Texts{"D00", "D00", "D00", "D00"}));
    EXPECT_EQ(TextsOf(group.s), (Texts{"", "S1200", "S1200"}));
    EXPECT_EQ(group.s.Get(0), NoValue);
    EXPECT_EQ(group.s.Get(1), 1200.0);
    EXPECT_EQ(group.t.IsReal(), 0);
}

TEST(kNcFeed, FirstBlockWithoutFeedStoresEmptyTexts) {
    kNcFeed feed;
    EXPECT_EQ(feed.Parse("G00X0"), 1);
    EXPECT_EQ(feed.feedTexts.Get(0), "");
    EXPECT_EQ(feed.feedValues.Get(0), "");
    EXPECT_EQ(feed.givenFlags.Get(0), 1);
    // GetFeedText takes a row, where row 1 is the first block. Row 0 lies before the blocks and
    // answers an empty text.
    EXPECT_EQ(feed.GetFeedText(1), "");
    EXPECT_EQ(feed.GetFeedText(0), "");
    EXPECT_EQ(feed.address, "F");
}

// GetFeedText(1) reads the first block, but GetFeed(1) reads entry 1 of f, which is the second
// block. The entries are 300, 300 and 500, so GetFeed(2) is already 500 and GetFeed(3) clamps to
// the same entry. GetFeed(0) answers 0 although entry 0 holds 300.
TEST(kNcFeed, FeedIsCarriedAndFlaggedPerBlock) {
    kNcFeed feed;
    for (const char* block : {"G01X1.F300", "G02X2.Y1.I1.", "G01X3.F500."}) {
        feed.Parse(block);
    }
    const char* texts[] = {"", "300", "300", "500."};
    const int flags[] = {1, 0, 1};
    const int feeds[] = {0, 300, 500, 500};  // by entry of f, not by row
    for (int row = 0; row <= 3; ++row) {
        EXPECT_EQ(feed.GetFeedText(row), texts[row]) << row;
        EXPECT_EQ(feed.GetFeed(row), feeds[row]) << row;
    }
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(feed.givenFlags.Get(n), flags[n]) << n;
    }
    // The stored text keeps its address F, which GetFeedText leaves off. This second block has no
    // F word, so its text is the carried one.
    EXPECT_EQ(feed.feedTexts.Get(1), "F300");
    EXPECT_EQ(feed.count, 3);
    EXPECT_EQ(feed.GetFeedText(99), "500.") << "rows beyond those read clamp to the last";
}

// A feed need not be a number: $1 is kept as text and reads as 0.0, whereas an F with nothing
// behind it leaves both texts empty and reads as NoValue.
TEST(kNcFeed, FeedTextsLoseBlanksAndEverythingFromADoubleSlash) {
    struct Case {
        const char* block;
        const char* feedText;
        const char* feedValue;
        double value;
    };
    // In the third block the three escaped bytes and the tab vanish, leaving F$78. Its literal is
    // split in two because a hex escape takes in the hex digits that follow, so the 7 would
    // otherwise join the last escape.
    const Case cases[] = {
        {"F$1//X", "F$1", "$1", 0.0},
        {"G01F$ 1 2//rapid", "F$12", "$12", 0.0},
        {"F$\xE3\x80\x80"
         "7\t8",
         "F$78", "$78", 0.0},
        {"F1200.M08", "F1200.", "1200.", 1200.0},
        {"F//", "", "", NoValue},
    };
    for (const Case& c : cases) {
        kNcFeed feed;
        feed.Parse(c.block);
        EXPECT_EQ(feed.feedTexts.Get(0), c.feedText) << c.block;
        EXPECT_EQ(feed.feedValues.Get(0), c.feedValue) << c.block;
        EXPECT_EQ(feed.f.Get(0), c.value) << c.block;
    }
}

// The flag of the first block is 1 with or without an F word; from the second block on it tells
// whether the block has one. Two blocks without F and one with F100 give 1, 0, 1.
TEST(kNcFeed, FirstBlockGivesItsFeedEvenWhenEmpty) {
    kNcFeed feed;
    feed.Parse("G00X1.");
    feed.Parse("G01X2.");
    feed.Parse("G01X3.F100");
    EXPECT_EQ(feed.givenFlags.Get(0), 1);
    EXPECT_EQ(feed.givenFlags.Get(1), 0);
    EXPECT_EQ(feed.givenFlags.Get(2), 1);
    // Cutting -99991.999 at the decimal point gives -99991, which is NoIntValue; rounding would
    // give -99992 and miss it.
    EXPECT_EQ(feed.GetFeed(1), NoIntValue) << "no feed yet reads NoValue truncated";
    EXPECT_EQ(feed.GetFeed(2), 100);
}

// One row number can address several columns only if a group adds exactly one entry per block,
// whether or not the block holds its words.
TEST(WordGroups, RowsStayAlignedAcrossAllGroups) {
    kNcXYZIJK axes;
    kNcTool tool;
    kNcNumber number;
    kNcFeed feed;
    axes.Set(0, 0, 500, 0, 0, 0);
    tool.Set(0, 0, 0, 2);
    number.Set(0, 4);
    constexpr int kBlocks = 1000;
    for (int n = 0; n < kBlocks; ++n) {
        const std::string block =
            n % 3 == 0 ? std::string("N").append(std::to_string(n)).append("G01X1.F200") : "G02I1.";
        axes.Parse(block);
        tool.Parse(block);
        number.Parse(block);
        feed.Parse(block);
    }
    for (const kNcWord* word : {&axes.x, &axes.y, &axes.z, &axes.i, &axes.j, &axes.k, &tool.t,
                                &tool.h, &tool.d, &number.n}) {
        EXPECT_EQ(word->GetCount(), kBlocks + 1) << word->GetAddress();
    }
    // S and the four feed columns have no initial row, so they hold 1000 entries against 1001 in
    // the others.
    EXPECT_EQ(tool.s.GetCount(), kBlocks);
    EXPECT_EQ(feed.f.GetCount(), kBlocks);
    EXPECT_EQ(feed.feedTexts.GetCount(), kBlocks);
    EXPECT_EQ(feed.feedValues.GetCount(), kBlocks);
    EXPECT_EQ(feed.givenFlags.GetCount(), kBlocks);
    // The last n is 999, a multiple of 3, so this N word is read from its own block and not
    // carried.
    EXPECT_EQ(number.n.GetText(kBlocks), "N999");
    EXPECT_EQ(axes.count, kBlocks + 1);
    EXPECT_EQ(feed.count, kBlocks);
}

// Equal texts have to share a pooled copy, otherwise memory would grow with the number of rows.
TEST(WordGroups, AMillionRepeatedBlocksDoNotGrowThePools) {
    kNcXYZIJK axes;
    kNcFeed feed;
    constexpr int kBlocks = 1'000'000;
    // One more than the blocks, for the row that Set adds; the feed group has no such row.
    axes.Reserve(kBlocks + 1);
    feed.Reserve(kBlocks);
    axes.Set(0, 0, 500, 0, 0, 0);
    for (int n = 0; n < kBlocks; ++n) {
        const char* block = n % 2 == 0 ? "G01X10.Y5.F300" : "G02X10.Y5.I1.";
        axes.Parse(block);
        feed.Parse(block);
    }
    EXPECT_EQ(axes.x.GetPooledCount(), 2);
    EXPECT_EQ(axes.i.GetPooledCount(), 2);
    EXPECT_EQ(axes.z.GetPooledCount(), 1);
    EXPECT_EQ(feed.f.GetPooledCount(), 1);
    EXPECT_EQ(feed.feedTexts.GetPooledCount(), 1);
    EXPECT_EQ(axes.i.GetText(kBlocks), "I1.");
    EXPECT_EQ(axes.i.GetText(kBlocks - 1), "I0.000");
}

// The carried words must go together with the counts: if F100 survived the assignment,
// GetFeedText(1) would still show it.
TEST(WordGroups, AssignmentOfFreshGroupsStartsAgain) {
    kNcXYZIJK axes;
    kNcFeed feed;
    axes.Set(1, 2, 3, 0, 0, 0);
    axes.Parse("X5.");
    feed.Parse("F100");
    axes = kNcXYZIJK();
    feed = kNcFeed();
    EXPECT_EQ(axes.count, 0);
    EXPECT_EQ(axes.x.GetCount(), 0);
    EXPECT_EQ(feed.count, 0);
    EXPECT_EQ(feed.GetFeedText(1), "");
}

}  // namespace
