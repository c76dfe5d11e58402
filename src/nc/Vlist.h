#pragma once

#include <algorithm>
#include <cstddef>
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
    int GetCount() const { return first + static_cast<int>(values.size()); }
    // NoValue on an empty list (position unchanged); otherwise the value at the clamped
    // index, which becomes the position.
    double Get(int index) const;
    int GetPosition() const { return position; }
    void Reserve(int n);
    // Frees the entries before index, keeping at least the last; indexes stay as they were
    // and those before the first kept clamp to it. A program read as a stream keeps only
    // the rows that the next blocks look back at.
    void DropBefore(int index);

  protected:
    std::vector<double> values;
    mutable int position = 0;

  private:
    int first = 0;  // index of values[0]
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
    int GetCount() const { return first + static_cast<int>(values.size()); }
    int Get(int index) const;
    int GetPosition() const { return position; }
    void Reserve(int n);
    void DropBefore(int index);  // as kDoubleList::DropBefore

  protected:
    std::vector<int> values;
    mutable int position = 0;

  private:
    int first = 0;  // index of values[0]
};

// Clamps index into 0 .. count - 1 for a list of count >= 1 entries.
inline int ClampIndex(int index, int count) {
    if (index < 0) {
        return 0;
    }
    return index < count ? index : count - 1;
}

// How many of the entries before index a list of size entries that starts at first can
// free, keeping at least its last entry.
inline std::size_t DroppableBefore(int index, int first, std::size_t size) {
    const int wanted = index - first;
    if (wanted <= 0 || size == 0) {
        return 0;
    }
    return std::min(static_cast<std::size_t>(wanted), size - 1);
}
