#include <gtest/gtest.h>

#include "nc/Vlist.h"

using namespace chordmill;

namespace {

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
    const Case cases[] = {{-3, 15}, {0, 15}, {1, 25}, {2, 25}, {1000, 25}};
    for (const Case& c : cases) {
        EXPECT_EQ(list.Get(c.index), c.value) << c.index;
    }
}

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
    EXPECT_EQ(kIntList().Get(0), -99991);
    EXPECT_EQ(kDoubleList().Get(0), -99991.999);
}

TEST(kDoubleList, GrowsToAMillionValuesInOrder) {
    kDoubleList list;
    constexpr int kCount = 1'000'000;
    for (int n = 0; n < kCount; ++n) {
        ASSERT_EQ(list.Add(n * 0.5), n + 1);
    }
    for (const int index : {0, 1, 4711, kCount - 1}) {
        EXPECT_EQ(list.Get(index), index * 0.5);
    }
}

}  // namespace
