#pragma once

#include <vector>

// A missing value: what a list answers when it holds nothing, and what a word stores for a
// block that gives it no value.
inline constexpr double NoValue = -99991.999;
inline constexpr int NoIntValue = -99991;

// Append-only column of reals, one entry per block. Get never fails: it clamps the index
// into the stored range, so asking for the block still being read answers the last entry.
class kDoubleList {
  public:
    kDoubleList() = default;
    kDoubleList(const kDoubleList&) = default;
    kDoubleList(kDoubleList&&) = default;
    kDoubleList& operator=(const kDoubleList&) = default;
    kDoubleList& operator=(kDoubleList&&) = default;
    virtual ~kDoubleList();

    int Add(double value);  // answers the new count
    int GetCount() const { return static_cast<int>(values.size()); }
    // NoValue on an empty list (position unchanged); otherwise the value at the clamped
    // index, which becomes the position.
    double Get(int index) const;
    int GetPosition() const { return position; }
    void Reserve(int n);

  protected:
    std::vector<double> values;
    mutable int position = 0;
};

// The same column for integers; an empty list answers NoIntValue.
class kIntList {
  public:
    kIntList() = default;
    kIntList(const kIntList&) = default;
    kIntList(kIntList&&) = default;
    kIntList& operator=(const kIntList&) = default;
    kIntList& operator=(kIntList&&) = default;
    virtual ~kIntList();

    int Add(int value);
    int GetCount() const { return static_cast<int>(values.size()); }
    int Get(int index) const;
    int GetPosition() const { return position; }
    void Reserve(int n);

  protected:
    std::vector<int> values;
    mutable int position = 0;
};

// Clamps index into 0 .. count - 1 for a list of count >= 1 entries.
inline int ClampIndex(int index, int count) {
    if (index < 0) {
        return 0;
    }
    return index < count ? index : count - 1;
}
