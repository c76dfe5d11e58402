#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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
//
// Storage: most columns hold a modal value that stays the same over long runs of blocks, so
// the values are kept in chunks of kChunk entries, and a full chunk of equal values keeps one
// of them. Reading an entry is two loads either way.
template <typename T>
class Column {
    static constexpr T Missing = MissingValue<T>::value;
    static constexpr int kChunkBits = 6;
    static constexpr int kChunk = 1 << kChunkBits;
    // Marks a chunk start whose chunk keeps one value for all its entries.
    static constexpr std::uint32_t kSame = std::uint32_t{1} << 31;

  public:
    int Add(T value) {  // answers the new count
        const int inChunk = count_ & (kChunk - 1);
        if (inChunk == 0) [[unlikely]] {
            StartChunk();
        } else {
            openChunkSame_ = openChunkSame_ && SameBits(values_.back(), value);
        }
        values_.push_back(value);
        ++count_;
        if (inChunk == kChunk - 1 && openChunkSame_) [[unlikely]] {
            KeepOneOfChunk();
        }
        return count_;
    }
    int GetCount() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }
    // Missing on an empty column; otherwise the value at the clamped index. A pure read, so
    // that threads may read a column at once.
    T Get(int index) const {
        if (IsEmpty()) {
            return Missing;
        }
        const int at = std::clamp(index, first_, count_ - 1);
        const std::uint32_t start =
            chunkStarts_[static_cast<std::size_t>((at >> kChunkBits) - firstChunk_)];
        const std::uint32_t offset = (start & kSame) != 0 ? 0 : (at & (kChunk - 1));
        return values_[(start & ~kSame) + offset];
    }
    T GetLast() const { return IsEmpty() ? Missing : values_.back(); }
    void Reserve(int n) {
        if (n > 0) {
            // Pages of the room that equal chunks leave unused are never touched.
            values_.reserve(static_cast<std::size_t>(n));
            chunkStarts_.reserve(static_cast<std::size_t>(n / kChunk + 1));
        }
    }
    // Frees the entries before index, keeping at least the last; indexes stay as they were
    // and those before the first kept clamp to it. A program read as a stream keeps only
    // the rows that the next blocks look back at.
    void DropBefore(int index) {
        if (IsEmpty() || index <= first_) {
            return;
        }
        first_ = std::min(index, count_ - 1);
        const std::size_t dropped = static_cast<std::size_t>((first_ >> kChunkBits) - firstChunk_);
        if (dropped > 0) {
            const std::uint32_t freed = chunkStarts_[dropped] & ~kSame;
            values_.erase(values_.begin(), values_.begin() + static_cast<std::ptrdiff_t>(freed));
            chunkStarts_.erase(chunkStarts_.begin(),
                               chunkStarts_.begin() + static_cast<std::ptrdiff_t>(dropped));
            for (std::uint32_t& start : chunkStarts_) {
                start -= freed;
            }
            firstChunk_ += static_cast<int>(dropped);
        }
        // The entries before the first kept share its chunk: they take its value, so that
        // nothing is left that refers to what was dropped.
        if ((chunkStarts_.front() & kSame) == 0) {
            std::fill_n(values_.begin(), first_ & (kChunk - 1), Get(first_));
        }
    }
    // The values still held, for an owner that renumbers what they refer to: equal values
    // must stay equal.
    std::span<T> Kept() { return values_; }

  private:
    [[gnu::cold]] void StartChunk() {
        chunkStarts_.push_back(static_cast<std::uint32_t>(values_.size()));
        openChunkSame_ = true;
    }
    // The chunk just filled holds one value throughout.
    [[gnu::cold]] void KeepOneOfChunk() {
        values_.resize(values_.size() - (kChunk - 1));
        chunkStarts_.back() |= kSame;
    }
    // Equal as stored: 0.0 and -0.0 differ, and a NaN equals itself.
    static bool SameBits(const T& a, const T& b) { return std::memcmp(&a, &b, sizeof(T)) == 0; }

    std::vector<T> values_;
    std::vector<std::uint32_t> chunkStarts_;  // where each chunk begins in values_
    int firstChunk_ = 0;                      // the chunk of chunkStarts_[0]
    int first_ = 0;                           // the first entry kept
    int count_ = 0;
    bool openChunkSame_ = true;  // the entries of the last chunk so far are all equal
};

using kDoubleList = Column<double>;
using kIntList = Column<int>;

}  // namespace chordmill
