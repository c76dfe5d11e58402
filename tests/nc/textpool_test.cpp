/*
 * Exercises a pool of texts and the column built on it. Added texts get consecutive indexes, while
 * Intern answers an earlier index if the pool remembers the text and the caller's predicate
 * accepts that index. The column relies on such reuse, so that equal entries share one pooled
 * text.
 */
#include <gtest/gtest.h>

#include <string>

#include "nc/TextPool.h"

using namespace chordmill;

namespace {

TEST(kTextPool, KeepsEveryTextAddedUnderItsIndex) {
    kTextPool pool;
    const char* texts[] = {"X1.", "", "G54.1P3", "X1.", "F$1 2"};
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(pool.Add(texts[n]), n);
    }
    for (std::uint32_t n = 0; n < 5; ++n) {
        EXPECT_EQ(pool.Get(n), texts[n]);
    }
    EXPECT_EQ(pool.GetCount(), 5);
    // Characters are counted without separators or terminators: 3 + 0 + 7 + 3 + 5 = 18.
    EXPECT_EQ(pool.GetCharCount(), std::string("X1.G54.1P3X1.F$1 2").size());
}

TEST(kTextPool, ReusesRecentTextsOnly) {
    kTextPool pool;
    const auto always = [](std::uint32_t) { return true; };
    const std::uint32_t g01 = pool.Intern("G01", always);
    const std::uint32_t g02 = pool.Intern("G02", always);
    EXPECT_EQ(pool.Intern("G01", always), g01);
    EXPECT_EQ(pool.Intern("G02", always), g02);
    EXPECT_EQ(pool.GetCount(), 2);
    EXPECT_EQ(pool.Intern("G01", [](std::uint32_t) { return false; }), 2u)
        << "a refused reuse adds a copy";
    EXPECT_EQ(pool.Intern("G01", always), 2u) << "the latest copy is remembered";
    for (int n = 0; n < 1000; ++n) {
        pool.Add(std::string("X").append(std::to_string(n)));
    }
    const int count = pool.GetCount();
    // X999 came in through Add, not Intern, so Add has to remember its texts as well.
    const std::uint32_t found = pool.Intern("X999", always);
    EXPECT_EQ(pool.GetCount(), count);
    EXPECT_EQ(pool.Get(found), "X999");
}

// The text passed in belongs to the pool itself, so growth during Add must not spoil what is being
// copied. Many rounds make such growth occur along the way.
TEST(kTextPool, AddsACopyOfItsOwnText) {
    kTextPool pool;
    pool.Add("Z500.000");
    for (std::uint32_t n = 1; n < 5000; ++n) {
        ASSERT_EQ(pool.Add(pool.Get(n - 1)), n);
        ASSERT_EQ(pool.Get(n), "Z500.000");
    }
}

TEST(kTextColumn, StoresOneTextPerEntryAndPoolsRepeats) {
    kTextColumn column;
    EXPECT_EQ(column.Get(0), "");
    const char* texts[] = {"300", "300", "500.", "300", "", "500."};
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(column.Add(texts[n]), n + 1);
    }
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(column.Get(n), texts[n]);
    }
    EXPECT_EQ(column.Get(-1), "300");
    EXPECT_EQ(column.Get(60), "500.");
    // The three are 300, 500. and the empty text, which is pooled like the others.
    EXPECT_EQ(column.GetPooledCount(), 3);
}

}  // namespace
