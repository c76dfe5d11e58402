#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace chordmill {

// A missing value: what a list answers when it holds nothing, and what a word stores for a
// block that gives it no value.
inline constexpr double NoValue = -99991.999;
inline constexpr int NoIntValue = -99991;

// What an empty column of each kind answers.
template <typename T>
struct MissingValue;
template <>
struct MissingValue<double> {
    static constexpr double value = NoValue;
};
template <>
struct MissingValue<int> {
    static constexpr int value = NoIntValue;
};
template <>
struct MissingValue<std::uint32_t> {  // an index that points nowhere
    static constexpr std::uint32_t value = UINT32_MAX;
};

// Append-only column of values, one entry per block. Get never fails: it clamps the index
// into the stored range, so asking for the block still being read answers the last entry,
// and an empty column answers its missing value.
template <typename T>
class Column {
    static constexpr T Missing = MissingValue<T>::value;

  public:
    int Add(T value) {  // answers the new count
        values_.push_back(value);
        return GetCount();
    }
    int GetCount() const { return first_ + static_cast<int>(values_.size()); }
    bool IsEmpty() const { return values_.empty(); }
    // Missing on an empty column; otherwise the value at the clamped index. A pure read, so
    // that threads may read a column at once.
    T Get(int index) const {
        return values_.empty() ? Missing : values_[static_cast<std::size_t>(ClampedOffset(index))];
    }
    T GetLast() const { return values_.empty() ? Missing : values_.back(); }
    void Reserve(int n) {
        if (n > 0) {
            values_.reserve(static_cast<std::size_t>(n));
        }
    }
    // Frees the entries before index, keeping at least the last; indexes stay as they were
    // and those before the first kept clamp to it. A program read as a stream keeps only
    // the rows that the next blocks look back at.
    void DropBefore(int index) {
        const int wanted = index - first_;
        if (wanted <= 0 || values_.empty()) {
            return;
        }
        const std::size_t dropped = std::min(static_cast<std::size_t>(wanted), values_.size() - 1);
        values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(dropped));
        first_ += static_cast<int>(dropped);
    }
    // The entries still held, for an owner that renumbers what they refer to.
    std::span<T> Kept() { return values_; }

  private:
    int ClampedOffset(int index) const {
        return std::clamp(index - first_, 0, static_cast<int>(values_.size()) - 1);
    }

    std::vector<T> values_;
    int first_ = 0;  // index of values_[0]
};

using kDoubleList = Column<double>;
using kIntList = Column<int>;

}  // namespace chordmill
