/*
 * Checks columns that hold one value per entry and answer by index. A read outside the stored
 * range is clamped to the nearest entry, while an empty list answers a sentinel. The typed tests
 * run the shared rules on the double and the int list. The Column tests compare with a plain
 * vector after runs, dropping and renumbering, and pin down how chunks of equal entries are kept.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "nc/Vlist.h"

using namespace chordmill;

namespace {

// Declared but not defined, so a list type without its own specialisation fails to compile instead
// of being tested against a wrong sentinel.
template <typename List>
struct Sentinel;
template <>
struct Sentinel<kDoubleList> {
    static constexpr double value = NoValue;
};
template <>
struct Sentinel<kIntList> {
    static constexpr int value = NoIntValue;
};

template <typename List>
class ValueListTest : public testing::Test {};

using ListTypes = testing::Types<kDoubleList, kIntList>;
TYPED_TEST_SUITE(ValueListTest, ListTypes);

TYPED_TEST(ValueListTest, EmptyListAnswersTheSentinelEverywhere) {
    const TypeParam list;
    EXPECT_EQ(list.GetCount(), 0);
    // Clamping needs at least one entry to land on, so the empty case has to be settled before it.
    for (const int index : {0, 5, -1}) {
        EXPECT_EQ(list.Get(index), Sentinel<TypeParam>::value) << index;
    }
}

TYPED_TEST(ValueListTest, AddAnswersTheNewCount) {
    TypeParam list;
    for (int n = 1; n <= 5; ++n) {
        EXPECT_EQ(list.Add(n * 2), n);
    }
    EXPECT_EQ(list.GetCount(), 5);
}

TYPED_TEST(ValueListTest, GetClampsTheIndex) {
    TypeParam list;
    list.Add(15);
    list.Add(25);
    struct Case {
        int index;
        int value;
    };
    // With entries 15 and 25, an index up to 0 reads the first and one from 1 upwards reads the
    // last.
    const Case cases[] = {{-3, 15}, {0, 15}, {1, 25}, {2, 25}, {1000, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.Get(c.index), c.value) << c.index;
    }
}

// A list holding the sentinel and an empty one give the same Get(0), so callers that care must ask
// GetCount.
TYPED_TEST(ValueListTest, StoredSentinelIsToldApartOnlyByTheCount) {
    TypeParam list;
    list.Add(Sentinel<TypeParam>::value);
    EXPECT_EQ(list.Get(0), TypeParam().Get(0));
    EXPECT_EQ(list.GetCount(), 1);
}

TYPED_TEST(ValueListTest, ReserveKeepsTheContent) {
    TypeParam list;
    list.Add(7);
    list.Reserve(1000);
    // A negative request changes nothing. Converted to an unsigned size it would ask for far more
    // memory than there is.
    list.Reserve(-1);
    EXPECT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.Get(0), 7);
}

TEST(kDoubleList, KeepsRealValuesAndMatchesTheExampleOfTwoValues) {
    kDoubleList list;
    list.Add(1.5);
    list.Add(2.5);
    EXPECT_EQ(list.Get(-3), 1.5);
    EXPECT_EQ(list.Get(1), 2.5);
    EXPECT_EQ(list.Get(2), 2.5);
    EXPECT_EQ(list.Get(1000), 2.5);
    // The two sentinels differ: the int one is the double one cut at the decimal point.
    EXPECT_EQ(kIntList().Get(0), -99991);
    EXPECT_EQ(kDoubleList().Get(0), -99991.999);
}

TEST(kDoubleList, GrowsToAMillionValuesInOrder) {
    kDoubleList list;
    constexpr int kCount = 1'000'000;
    for (int n = 0; n < kCount; ++n) {
        // Multiples of 0.5 in this range are exact in a double, so the later comparison needs no
        // tolerance.
        ASSERT_EQ(list.Add(n * 0.5), n + 1);
    }
    for (const int index : {0, 1, 4711, kCount - 1}) {
        EXPECT_EQ(list.Get(index), index * 0.5);
    }
}

// Runs of equal values, as modal words store them, mixed with values that change every entry;
// forgetting and renumbering as a streamed reading does. Every entry answers what a plain list
// of all of them answers, clamped to the first kept.
TEST(Column, AnswersEveryEntryAsAPlainListWhateverItsRuns) {
    // The fixed seed repeats the same sequence in each run, so a failure reported by program and
    // entry can be reproduced.
    std::mt19937 random(7);
    for (int program = 0; program < 40; ++program) {
        Column<std::uint32_t> column;
        std::vector<std::uint32_t> plain;
        int firstKept = 0;
        std::uint32_t value = 0;
        while (plain.size() < 3000) {
            // Runs of up to 200 entries begin and end at varying places within the chunks of 64
            // and can cover whole chunks.
            const int run = std::uniform_int_distribution<int>(1, 200)(random);
            const bool changing = random() % 3 == 0;
            for (int n = 0; n < run; ++n) {
                // A steady run draws once, at n == 0, and repeats that value. A changing run draws
                // from five values per entry, so equal neighbours still turn up in it.
                value = changing || n == 0 ? static_cast<std::uint32_t>(random() % 5) : value;
                plain.push_back(value);
                ASSERT_EQ(column.Add(value), static_cast<int>(plain.size()));
            }
            if (random() % 4 == 0) {
                const int wanted = std::uniform_int_distribution<int>(
                    0, static_cast<int>(plain.size()) + 10)(random);
                column.DropBefore(wanted);
                // The last entry is kept whatever is asked: with 500 entries, a request for 505
                // makes 499 the first kept. The maximum stops a later, smaller request from
                // bringing dropped entries back.
                firstKept =
                    std::max(firstKept, std::min(wanted, static_cast<int>(plain.size()) - 1));
            }
            if (random() % 5 == 0) {
                // Renumbering keeps equal values equal, as a pool compacted does.
                for (std::uint32_t& kept : column.Kept()) {
                    // Subtracting from 10 maps different values to different values, so 3 becomes
                    // 7 and nothing else does. Runs therefore stay runs, and a second renumbering
                    // restores the old values.
                    kept = 10 - kept;
                }
                // The plain list still holds the dropped entries, so that its indexes match the
                // column's numbering, which does not shift when entries are dropped.
                for (std::uint32_t& entry : plain) {
                    entry = 10 - entry;
                }
                value = 10 - value;
            }
            const int count = static_cast<int>(plain.size());
            for (int index = -2; index < count + 2; ++index) {
                // Entries before firstKept read as the first kept one. The loop also goes two past
                // either end to cover the ordinary clamping.
                const int at = std::clamp(index, firstKept, count - 1);
                ASSERT_EQ(column.Get(index), plain[static_cast<std::size_t>(at)])
                    << "program " << program << " entry " << index;
            }
            ASSERT_EQ(column.GetLast(), plain.back());
        }
    }
}

// What makes a million rows cheap: a column that stays the same keeps a value per chunk.
TEST(Column, KeepsOneValueForEachChunkOfEqualEntries) {
    kIntList same;
    kIntList changing;
    // The 6400 entries fill exactly 100 chunks of 64: an equal chunk keeps one value, a changing
    // one keeps all 64.
    for (int n = 0; n < 64 * 100; ++n) {
        same.Add(3);
        changing.Add(n);
    }
    EXPECT_EQ(same.Kept().size(), 100u);
    EXPECT_EQ(changing.Kept().size(), 6400u);
    EXPECT_EQ(same.Get(6399), 3);
    EXPECT_EQ(changing.Get(6399), 6399);
}

// Equal means equal bits: a chunk of 0.0 with one -0.0 keeps both.
TEST(Column, TellsMinusZeroFromZero) {
    // Since -0.0 == 0.0 is true, comparing by value would take these 64 entries for a chunk of
    // equals and lose the sign of entry 40. The checks use signbit for the same reason.
    kDoubleList list;
    for (int n = 0; n < 64; ++n) {
        list.Add(n == 40 ? -0.0 : 0.0);
    }
    EXPECT_TRUE(std::signbit(list.Get(40)));
    EXPECT_FALSE(std::signbit(list.Get(41)));
}

}  // namespace
