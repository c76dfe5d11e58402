/*
 * Checks how one word of a block is found, turned into a number and stored. A kNcWord looks for
 * its address in the block, takes the value text behind it and adds one entry, held as a pair of
 * text and value in a pool that equal pairs share. ParseModal, Carry and ParseOrDefault differ in
 * what they store when the block has no such word. BlockWords answers the same lookups for all
 * letters of a block, and its results are held against a plain search. The number readers are
 * compared bit by bit with one another, partly on random input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "nc/Ncword.h"
#include "util/NumberText.h"

using namespace chordmill;

namespace {

// One row serves three tests. The stored text is the address followed by valueText, or empty if no
// value was found; then the value is NoValue. A value text without digits is still a value: "X--5"
// gives "-" and 0. Just the first address in the block counts, so "G01X5.X6." gives 5.
struct ParseCase {
    const char* address;
    const char* block;
    const char* valueText;
    double value;
    const char* text;
};

// The lexical cases: what a word finds in a block, reads as its value and stores.
const ParseCase kParseCases[] = {
    {"X", "G01X12.5Y3", "12.5", 12.5, "X12.5"},
    {"Y", "G01X12.5Y3", "3", 3.0, "Y3"},
    {"X", "G01X-.5", "-.5", -0.5, "X-.5"},
    {"X", "X+7", "+7", 7.0, "X+7"},
    {"X", "X1.2.3", "1.2", 1.2, "X1.2"},
    {"X", "X--5", "-", 0.0, "X-"},
    {"X", "X1E3", "1", 1.0, "X1"},
    {"X", "X 10.", "", NoValue, ""},
    {"X", "X#101", "", NoValue, ""},
    {"X", "x10.", "", NoValue, ""},
    {"X", "G01X5.X6.", "5.", 5.0, "X5."},
    {"X", "X$1Y2", "$1Y2", 0.0, "X$1Y2"},
    {"Z", "G01X5.", "", NoValue, ""},
    {"Z", "100", "", NoValue, ""},
    {"G54.1P", "G54.1P3", "3", 3.0, "G54.1P3"},
    {"X", "G01X", "", NoValue, ""},
    {"X", "X.5", ".5", 0.5, "X.5"},
    {"X", "X.", ".", 0.0, "X."},
    {"X", "X-0.5+1", "-0.5", -0.5, "X-0.5"},
    {"X", "X12 Y1", "12", 12.0, "X12"},
    {"X", "X$ 1 2", "$ 1 2", 0.0, "X$ 1 2"},
    {"F", "G01X1.F1200.5M08", "1200.5", 1200.5, "F1200.5"},
    {"G", "G1.5", "1.5", 1.5, "G1.5"},
    {"X", "", "", NoValue, ""},
};

TEST(kNcWord, ExtractsTheValueTextAfterTheFirstAddress) {
    for (const ParseCase& c : kParseCases) {
        const kNcWord word(c.address, 1);
        EXPECT_EQ(word.ExtractValueText(c.block), c.valueText) << c.address << " in " << c.block;
    }
}

TEST(kNcWord, ParseStoresOneValueAndOneTextPerBlock) {
    for (const ParseCase& c : kParseCases) {
        kNcWord word(c.address, 1);
        EXPECT_EQ(word.Parse(c.block), 1);
        EXPECT_EQ(word.GetCount(), 1);
        EXPECT_EQ(word.GetTextCount(), 1);
        EXPECT_EQ(word.Get(0), c.value) << c.address << " in " << c.block;
        EXPECT_EQ(word.GetText(0), c.text) << c.address << " in " << c.block;
        EXPECT_EQ(word.GetLastText(), c.text);
    }
}

TEST(kNcWord, ValueIsTheNumberTheValueTextSpells) {
    for (const ParseCase& c : kParseCases) {
        // These rows store NoValue, which is not a number read from a text.
        if (*c.valueText == '\0') {
            continue;
        }
        kNcWord word(c.address, 1);
        word.Parse(c.block);
        EXPECT_EQ(word.Get(0), TextToNumber(c.valueText, 1)) << c.valueText;
    }
}

TEST(kNcWord, ExtractValueTextAnswersAViewIntoTheBlock) {
    // Kept in a named string because the answer is a view into it and is valid just as long as the
    // block lives.
    const std::string block = "G01X12.5Y3";
    const kNcWord word("X", 1);
    const std::string_view value = word.ExtractValueText(block);
    // "G01X" takes four characters, so the value starts at index 4.
    EXPECT_EQ(value.data(), block.data() + 4);
}

// Reading a word without entries is allowed for any number: it answers an empty text and NoValue.
TEST(kNcWord, NewWordHasNoTextAndNoValue) {
    const kNcWord word("X", 1);
    EXPECT_EQ(word.GetLastText(), "");
    EXPECT_EQ(word.GetText(3), "");
    EXPECT_EQ(word.Get(0), NoValue);
    EXPECT_EQ(word.GetCount(), 0);
    EXPECT_EQ(word.GetAddress(), "X");
    EXPECT_EQ(word.IsReal(), 1);
}

// The digits argument depends on isReal. For a real word it is the number of decimals, so 500 with
// 3 gives "Z500.000". For an integer word it is the width filled with zeros, and a minus sign
// counts in it: -5.9 with 3 is cut to -5 and printed as "T-05". A value that rounds to zero loses
// its sign, and one beyond the int range prints the nearest int limit.
TEST(kNcWord, SetValuePrintsTheCanonicalText) {
    struct Case {
        const char* address;
        int isReal;
        double value;
        int digits;
        const char* text;
    };
    const Case cases[] = {
        {"G", 0, 28.0, 2, "G28"},       {"G", 0, 0.0, 2, "G00"},
        {"X", 1, 0.0, 3, "X0.000"},     {"G54.1P", 0, 1.0, 1, "G54.1P1"},
        {"Z", 1, 500.0, 3, "Z500.000"}, {"N", 0, 0.0, 4, "N0000"},
        {"T", 0, 5.9, 2, "T05"},        {"T", 0, -5.9, 3, "T-05"},
        {"X", 1, -0.0004, 3, "X0.000"}, {"T", 0, 1e20, 1, "T2147483647"},
    };
    for (const Case& c : cases) {
        kNcWord word(c.address, c.isReal);
        EXPECT_EQ(word.SetValue(c.value, c.digits), 1);
        EXPECT_EQ(word.GetText(0), c.text) << c.value;
        // Text and value may differ on purpose: "T05" is stored together with 5.9.
        EXPECT_EQ(word.Get(0), c.value) << "the value is kept as given";
    }
}

TEST(kNcWord, ModalReadCarriesTheLastText) {
    kNcWord word("X", 1);
    const char* blocks[] = {"X5.", "Y1.", "X7."};
    for (int n = 0; n < 3; ++n) {
        // The second argument is 0 for the first block, where there is nothing to carry. From 1
        // on, a block without the word repeats the last text, so "Y1." stores "X5." again.
        word.ParseModal(blocks[n], n);
    }
    const char* texts[] = {"X5.", "X5.", "X7."};
    const double values[] = {5, 5, 7};
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(word.GetText(n), texts[n]);
        EXPECT_EQ(word.Get(n), values[n]);
    }
}

// Each call adds an entry even when there is no earlier value to carry, which keeps the entry
// numbers in step with the blocks.
TEST(kNcWord, ModalReadOfAWordWithoutValueStoresNoValue) {
    kNcWord word("X", 1);
    word.ParseModal("Y1.", 0);
    word.ParseModal("Y2.", 1);
    word.ParseModal("X5.", 2);
    EXPECT_EQ(word.GetText(0), "");
    EXPECT_EQ(word.Get(0), NoValue);
    EXPECT_EQ(word.GetText(1), "");
    EXPECT_EQ(word.Get(1), NoValue);
    EXPECT_EQ(word.GetText(2), "X5.");
    EXPECT_EQ(word.Get(2), 5.0);
}

TEST(kNcWord, ModalReadWithoutOwnerBlockDoesNotCarry) {
    kNcWord word("X", 1);
    word.Parse("X5.");
    // The 0 prevents the carry although the word already holds "X5.", so an empty entry is stored.
    word.ParseModal("Y1.", 0);
    EXPECT_EQ(word.GetLastText(), "");
    EXPECT_EQ(word.Get(1), NoValue);
}

// SetValue keeps 0.0001 beside the text "X0.000". The first carry reads that text again and gets
// 0, which makes a second pair; the next carry finds this pair already there, so the pool stays at
// two.
TEST(kNcWord, CarryReadsTheCanonicalTextAnew) {
    kNcWord word("X", 1);
    word.SetValue(0.0001, 3);
    word.Carry();
    word.Carry();
    EXPECT_EQ(word.Get(0), 0.0001);
    EXPECT_EQ(word.GetText(1), "X0.000");
    EXPECT_EQ(word.Get(1), 0.0) << "the carried text is read, not the set value";
    EXPECT_EQ(word.Get(2), 0.0);
    EXPECT_EQ(word.GetPooledCount(), 2);
}

TEST(kNcWord, CarryOfAnEmptyWordStoresNoValue) {
    kNcWord word("S", 0);
    EXPECT_EQ(word.Carry(), 1);
    EXPECT_EQ(word.GetText(0), "");
    EXPECT_EQ(word.Get(0), NoValue);
}

TEST(kNcWord, CarriesOfReadBackTextsStayCorrectWhileThePoolGrows) {
    // Each carry re-reads a text held by the pool and stores a new pair from it, so the pool
    // appends a copy of its own text while it may move.
    kNcWord word("X", 1);
    for (int n = 1; n <= 2000; ++n) {
        // The extra 0.0001 is lost in the three decimals. Text and value therefore disagree, and
        // the carry has to add a new pair; with a whole number it would reuse the pair just
        // stored.
        const double value = n + 0.0001;
        word.SetValue(value, 3);
        word.Carry();
        const std::string expected = std::string("X").append(FormatReal(value, 3));
        // Round n adds two entries, the set value at 2n-2 and the carried one at 2n-1.
        ASSERT_EQ(word.GetText(2 * n - 1), expected);
        ASSERT_EQ(word.Get(2 * n - 1), TextToNumber(FormatReal(value, 3), 1));
    }
}

// With no entry yet, a block without the word stores an empty text and NoValue. After I5. a
// missing word gives the default, not the 5: entries 2 and 3 are "I0.000" with 0. This is where it
// differs from ParseModal.
TEST(kNcWord, ParseOrDefaultReadsTheDefaultOnlyAfterAFirstEntry) {
    kNcWord word("I", 1);
    const char* blocks[] = {"G01X1.", "G02X2.I5.", "G01X3.", "G01X4.", "G02I-1."};
    const char* texts[] = {"", "I5.", "I0.000", "I0.000", "I-1."};
    const double values[] = {NoValue, 5, 0, 0, -1};
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(word.ParseOrDefault(blocks[n], "I0.000"), n + 1);
    }
    for (int n = 0; n < 5; ++n) {
        EXPECT_EQ(word.GetText(n), texts[n]) << n;
        EXPECT_EQ(word.Get(n), values[n]) << n;
    }
}

TEST(kNcWord, ParseOrDefaultReadsTheDefaultTextAnew) {
    kNcWord word("I", 1);
    // The set value prints as "I0.000", the same text as the default, so the two can be told apart
    // just by their values, 0.0004 and 0.
    word.SetValue(0.0004, 3);
    word.ParseOrDefault("X1.", "I0.000");
    EXPECT_EQ(word.GetText(1), "I0.000");
    EXPECT_EQ(word.Get(1), 0.0) << "the default text is read, not the last value repeated";
}

// Numbers below the first entry answer the first, and numbers past the end answer the last.
TEST(kNcWord, GetAndGetTextClampToTheEntries) {
    kNcWord word("X", 1);
    for (const char* block : {"X1.", "X2.", "X3."}) {
        word.Parse(block);
    }
    struct Case {
        int entry;
        double value;
        const char* text;
    };
    const Case cases[] = {{-4, 1, "X1."}, {1, 2, "X2."}, {2, 3, "X3."}, {99, 3, "X3."}};
    for (const Case& c : cases) {
        EXPECT_EQ(word.Get(c.entry), c.value) << c.entry;
        EXPECT_EQ(word.GetText(c.entry), c.text) << c.entry;
    }
}

TEST(kNcWord, DroppedEntriesFreeTheirTextsAndTheOthersKeepTheirNumbers) {
    kNcWord word("X", 1);
    for (int n = 0; n < 1000; ++n) {
        // Each block has its own text, so every entry needs a pair of its own and the pool can
        // shrink when entries are dropped.
        std::string block = std::to_string(n);
        block.insert(0, 1, 'X');
        block += ".5";
        word.Parse(block);
    }
    // Entries 990 to 999 remain under their old numbers, and GetCount still includes the dropped
    // ones. Ten entries need at most ten pairs.
    word.DropBefore(990);
    EXPECT_EQ(word.GetCount(), 1000);
    EXPECT_LE(word.GetPooledCount(), 10);
    EXPECT_EQ(word.GetText(995), "X995.5");
    EXPECT_EQ(word.Get(999), 999.5);
    EXPECT_EQ(word.Get(3), 990.5);  // clamps to the first entry kept
    // The number given here does not select the entry to carry: with 1 the last text, "X999.5", is
    // repeated, and not entry 1 or 0.
    word.ParseModal("Y1.", 1);
    EXPECT_EQ(word.GetText(1000), "X999.5");
    word.DropBefore(5000);  // keeps the last entry
    EXPECT_EQ(word.Get(1000), 999.5);
}

// The same rule as for kNcWord, on a plain list whose values equal their numbers: after dropping
// below 7, entry 2 answers 7, and 99 answers the last value, 9.
TEST(kDoubleList, DroppedEntriesClampToTheFirstKept) {
    kDoubleList list;
    for (int n = 0; n < 10; ++n) {
        list.Add(n);
    }
    list.DropBefore(7);
    EXPECT_EQ(list.GetCount(), 10);
    EXPECT_EQ(list.Get(8), 8.0);
    EXPECT_EQ(list.Get(2), 7.0);
    EXPECT_EQ(list.Get(99), 9.0);
}

TEST(BlockWords, FindWhatASearchOfTheBlockFinds) {
    // Comments in the block are searched like the rest, so the first Z and the first M are the
    // ones inside the parentheses, and M08 is not what M finds.
    const std::string block = "N10G01X-1.5Y2.(COMMENT Z)F300.M08Ix-.5.5K$Y 3";
    const auto searched = [&block](char letter) {
        const std::size_t at = block.find(letter);
        // A letter that is missing has to be handled first: npos + 1 wraps round to 0 and would
        // read a value from the start of the block.
        return at == std::string::npos ? std::string_view() : ValueTextAt(block, at + 1);
    };
    const BlockWords words(block);
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        EXPECT_EQ(words.Find(letter), block.find(letter)) << letter;
        EXPECT_EQ(words.ValueText(letter), searched(letter)) << letter;
    }
    EXPECT_EQ(words.Find('x'), block.find('x'));
    EXPECT_EQ(words.ValueText('x'), "-.5");
    EXPECT_EQ(words.ValueText('K'), "$Y 3");
    EXPECT_EQ(words.ValueText('Z'), "") << "the first Z has no value";
    kNcWord word("Y", 1);
    word.Parse(words);
    EXPECT_EQ(word.GetLastText(), "Y2.");
}

// Words a control reads and the word readers do not: in lower case, with blanks between
// letter and value, or with a number that runs on. Macro keywords before a number (GOTO 10,
// GT 3) are no such words.
TEST(BlockWords, FindTheFirstWordThatIsNotRead) {
    // The expected index is that of the word's letter, even if the trouble comes later: in "G01
    // X1. Y2. 5" the stray 5 is charged to the Y at 8. A letter with no value before the next
    // letter, as in "G01 X Y2.", is not reported. Text after a semicolon is left out, so "PASS 2"
    // does not count as a word with a blank.
    const struct {
        const char* block;
        std::size_t at;
    } cases[] = {
        {"G01X10.Y5.", std::string_view::npos},
        {"G01 X10. Y5. F100.", std::string_view::npos},
        {"G01 X 10. Y5.", 4},
        {"G01X\t-1.", 3},
        {"G 02X1.", 0},
        {"IF[#1 GT 3] GOTO 10", std::string_view::npos},
        {"WHILE[#1 LT 3] DO 1", std::string_view::npos},
        {"G01 X Y2.", std::string_view::npos},
        {"G01 X1 0. Y2.", 4},
        {"G01 X1. Y2. 5", 8},
        {"#1 = [#2 + 1]", std::string_view::npos},
        {"G01X1.;", std::string_view::npos},
        {"G01X1. ; ROUGH PASS 2", std::string_view::npos},
        {"G01X1.2.3Y0", 3},
        {"G01X1..5", 3},
        {"G01 X-1-2", 4},
        {"G01Y+-3", 3},
        {"G01Y2.X-", 6},
        {"G01Y-.F10", 3},
        {"G01X.5Y-.5Z+5F10.", std::string_view::npos},
        {"IF[#1GT2-1]GOTO10", std::string_view::npos},
        {"G01X-#1Y-[#1*2]Z+#2", std::string_view::npos},
        {"X$1.2.3", std::string_view::npos},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BlockWords(c.block).UnreadWordAt(), c.at) << c.block;
    }
}

// The letters and values the walk records are what counting and reading the block give.
TEST(BlockWords, RecordTheLettersAndValuesOfTheBlock) {
    const char* const blocks[] = {
        "N10G01X-1.5Y2.(COMMENT Z)F300.M08Ix-.5.5K$Y 3",
        "G02X60.X61.Y1.R5.R6.",
        "G17G03X1.2.3Y+.5I-J.K1234567890123456.",
        "#1=[#2+1]GOTO10",
        "",
    };
    for (const std::string block : blocks) {
        const BlockWords words(block);
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            const auto count = std::count(block.begin(), block.end(), letter);
            // Of turns a string of letters into a bit mask; with one letter it holds a single bit,
            // so the two questions below concern that letter alone.
            const std::uint32_t bit = BlockLetters::Of(std::string(1, letter));
            // Letters are counted wherever they stand, in comments and keywords as well. In
            // "G02X60.X61.Y1.R5.R6." X and R repeat, yet Word still answers the first values, 60
            // and 5.
            EXPECT_EQ(words.Letters().HoldsAnyOf(bit), count >= 1) << block << " " << letter;
            EXPECT_EQ(words.Letters().RepeatsAnyOf(bit), count >= 2) << block << " " << letter;
            const ValueRead word = words.Word(letter);
            EXPECT_EQ(word.text, words.ValueText(letter)) << block << " " << letter;
            const double value = word.text.empty() ? NoValue : ValueOfText(word.text);
            // Comparing the bits also tells 0.0 from -0.0, which the equality operator treats as
            // the same.
            EXPECT_EQ(std::bit_cast<std::uint64_t>(word.value), std::bit_cast<std::uint64_t>(value))
                << block << " " << letter;
        }
    }
}

TEST(kNcWord, RepeatedTextsShareOnePooledPair) {
    kNcWord word("X", 1);
    // The value agrees with its text "X0.000", so reading the text again gives the same pair and a
    // million carries add nothing to the pool.
    word.SetValue(0, 3);
    constexpr int kBlocks = 1'000'000;
    for (int n = 0; n < kBlocks; ++n) {
        // Passing n + 1 avoids 0, with which ParseModal would not carry.
        word.ParseModal("G01Y5.", n + 1);
    }
    EXPECT_EQ(word.GetCount(), kBlocks + 1);
    EXPECT_EQ(word.GetPooledCount(), 1);
    EXPECT_EQ(word.GetText(kBlocks), "X0.000");
    EXPECT_EQ(word.Get(kBlocks), 0.0);
}

// Neighbouring entries always differ here, so comparing with the last pair alone would store 4000
// pairs. Four shows that older pairs are found again.
TEST(kNcWord, AlternatingTextsArePooledOnce) {
    kNcWord word("G", 0);
    const char* blocks[] = {"G01X1.", "G02X2.I1.", "G03X3.I1.", "G00Z5."};
    for (int n = 0; n < 4000; ++n) {
        word.Parse(blocks[n % 4]);
    }
    EXPECT_EQ(word.GetPooledCount(), 4);
    for (int n = 3996; n < 4000; ++n) {
        EXPECT_EQ(word.GetText(n), std::string_view(blocks[n % 4]).substr(0, 3));
        // The blocks hold G01, G02, G03 and G00 in this order: remainders 0 to 2 give 1 to 3, and
        // remainder 3 gives 0.
        EXPECT_EQ(word.Get(n), n % 4 == 3 ? 0.0 : n % 4 + 1);
    }
}

// A pair is shared when both text and value agree. Matching by text alone would turn the 0.0001 of
// entry 2 into the 0 read for entry 1, or the other way round.
TEST(kNcWord, SameTextWithAnotherValueKeepsItsValue) {
    kNcWord word("X", 1);
    word.SetValue(0.0001, 3);
    word.Parse("X0.000");
    word.SetValue(0.0001, 3);
    EXPECT_EQ(word.GetText(0), word.GetText(1));
    EXPECT_EQ(word.GetText(2), "X0.000");
    EXPECT_EQ(word.Get(0), 0.0001);
    EXPECT_EQ(word.Get(1), 0.0);
    EXPECT_EQ(word.Get(2), 0.0001);
}

// A copy has its own entries and texts, so parsing into it leaves the source at one entry.
// Assigning a new word discards what the target held.
TEST(kNcWord, CopiesAreIndependent) {
    kNcWord word("X", 1);
    word.Parse("X1.");
    kNcWord copy = word;
    copy.Parse("X2.");
    EXPECT_EQ(word.GetCount(), 1);
    EXPECT_EQ(copy.GetLastText(), "X2.");
    word = kNcWord("X", 1);
    EXPECT_EQ(word.GetCount(), 0);
    EXPECT_EQ(word.GetLastText(), "");
}

// A start at or past the end gives an empty text, where substr on a string would throw for 60.
TEST(ValueTextAt, ReadsFromTheGivenIndex) {
    struct Case {
        const char* text;
        std::size_t start;
        const char* valueText;
    };
    const Case cases[] = {{"G01X5.", 1, "01"}, {"G01X5.", 4, "5."},  {"G01X5.", 6, ""},
                          {"G01X5.", 60, ""},  {"X$1 2", 1, "$1 2"}, {"X-", 1, "-"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ValueTextAt(c.text, c.start), c.valueText) << c.text << " at " << c.start;
    }
}

// The list goes over both sides of 15 digits: a whole number of that length fits a double exactly,
// a longer one need not. It also holds lone signs and points, which must give the same bits as
// TextToNumber.
TEST(ValueOfText, ReadsLikeTextToNumber) {
    const char* texts[] = {"0",
                           "-0",
                           "+0",
                           "12.5",
                           "-.5",
                           "+7",
                           "-",
                           ".",
                           "-.",
                           "+",
                           "1.2.3",
                           "$1Y2",
                           "007.250",
                           "0.1",
                           "0.3",
                           "1200.",
                           "123456789012345",
                           "1234567890123456",
                           "0.000000000000001",
                           "0.0000000000000001",
                           "99999999999999999999",
                           "1.7976931348623157",
                           "-2147483648",
                           ""};
    for (const char* text : texts) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(ValueOfText(text)),
                  std::bit_cast<std::uint64_t>(TextToNumber(text, 1)))
            << text;
    }
}

TEST(ValueOfText, ReadsRandomDecimalsLikeTextToNumber) {
    // The fixed seed repeats the same texts on each run with the same standard library.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> digit(0, 9);
    std::uniform_int_distribution<int> length(1, 18);
    std::uniform_int_distribution<int> sign(0, 2);
    for (int n = 0; n < 100000; ++n) {
        std::string text = sign(random) == 0 ? "-" : sign(random) == 0 ? "+" : "";
        const int digits = length(random);
        // The point may fall on digits itself, an index the loop does not reach, so that text has
        // no point. With 3 digits, 0 gives a leading point and 3 gives none.
        const int point = std::uniform_int_distribution<int>(0, digits)(random);
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                text.push_back('.');
            }
            text.push_back(static_cast<char>('0' + digit(random)));
        }
        ASSERT_EQ(std::bit_cast<std::uint64_t>(ValueOfText(text)),
                  std::bit_cast<std::uint64_t>(TextToNumber(text, 1)))
            << text;
    }
}

TEST(ReadValueAt, ReadsAsValueTextAtAndValueOfTextDo) {
    std::mt19937 random(11);
    // ":" and "/" stand right after and before the digits in ASCII.
    const std::string pieces[] = {"0",  "7", "25", ".",         "-", "+",
                                  "$1", "X", " ",  "123456789", ":", "/"};
    // The upper bound is inclusive, hence the last index and not the size.
    std::uniform_int_distribution<int> piece(0, std::size(pieces) - 1);
    for (int n = 0; n < 100000; ++n) {
        std::string block = "X";
        for (int count = std::uniform_int_distribution<int>(0, 6)(random); count > 0; --count) {
            block += pieces[piece(random)];
        }
        // Three places are read: right behind the X, exactly at the end and 3 past it. The last
        // two must give an empty text without reaching outside the block.
        for (std::size_t start : {std::size_t{1}, block.size(), block.size() + 3}) {
            const ValueRead read = ReadValueAt(block, start);
            const std::string_view text = ValueTextAt(block, start);
            ASSERT_EQ(read.text, text) << block << " at " << start;
            // A text that is found must be a view of the same place in the block. For an empty one
            // the pointer is compared with itself, because where it points does not matter.
            ASSERT_EQ(read.text.data(), text.empty() ? read.text.data() : text.data()) << block;
            // For an empty text the value is that of ValueOfText, whereas BlockWords::Word answers
            // NoValue there.
            ASSERT_EQ(std::bit_cast<std::uint64_t>(read.value),
                      std::bit_cast<std::uint64_t>(ValueOfText(text)))
                << block << " at " << start;
        }
    }
}

// Converting a double outside the int range, or a NaN, to int is undefined in C++, so these must
// be caught before the cast: 1e20 becomes INT_MAX, -1e20 INT_MIN and NaN 0. Within the range the
// fraction is dropped, so -1.9 gives -1 and not -2.
TEST(TruncateToInt, TruncatesTowardZeroWithinTheIntRange) {
    struct Case {
        double value;
        int result;
    };
    const Case cases[] = {{1.9, 1},          {-1.9, -1},
                          {NoValue, -99991}, {1e20, INT_MAX},
                          {-1e20, INT_MIN},  {2147483647.5, INT_MAX},
                          {-0.5, 0},         {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(TruncateToInt(c.value), c.result) << c.value;
    }
}

}  // namespace
