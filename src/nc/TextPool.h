#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "nc/Vlist.h"
#include "platform/String.h"

namespace chordmill {

// Distinct texts stored back to back in one buffer, each reached by a 32-bit index. A
// million-line program repeats few texts per word (modal words carry theirs from block to
// block), so columns keep indexes into a pool instead of one string per entry.
class kTextPool {
  public:
    static constexpr std::uint32_t kNone = UINT32_MAX;

    kTextPool();

    // Appends text even when an equal one is stored; answers its index. text may lie in
    // this pool. Throws a RunError of kind TooLarge beyond 4 GiB of text.
    std::uint32_t Add(std::string_view text) { return AddAt(text, SlotOf(text)); }
    // The index of a recently added text equal to text when reuse(index) agrees, else Add's.
    // Remembers one text per slot of a small hash table, enough for the handful of texts a
    // word alternates between.
    template <typename Reuse>
    std::uint32_t Intern(std::string_view text, Reuse reuse) {
        const std::size_t slot = SlotOf(text);
        const std::uint32_t recent = recent_[slot];
        if (recent != kNone && Get(recent) == text && reuse(recent)) {
            return recent;
        }
        return AddAt(text, slot);
    }

    std::string_view Get(std::uint32_t index) const {
        const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
        return std::string_view(chars_).substr(begin, ends_[index] - begin);
    }
    int GetCount() const { return static_cast<int>(ends_.size()); }
    std::size_t GetCharCount() const { return chars_.size(); }

  private:
    static std::size_t SlotOf(std::string_view text);
    std::uint32_t AddAt(std::string_view text, std::size_t slot);

    String chars_;
    std::vector<std::uint32_t> ends_;  // end offset of every text in chars_
    std::array<std::uint32_t, 32> recent_;
};

// Each entry's text as its index in a pool.
using kPoolIndexes = Column<std::uint32_t>;

// Once most of pool went unused after entries were dropped, keeps only the texts that the
// entries still use and renumbers the entries; dropping so stays linear. kept(index) is
// called for each text kept, with its index before, in the order of its new index. Answers
// whether the pool was rebuilt.
template <typename Kept>
bool CompactPool(kTextPool& pool, std::span<std::uint32_t> entries, Kept kept) {
    if (static_cast<std::size_t>(pool.GetCount()) <= 2 * entries.size() + 64) {
        return false;
    }
    kTextPool compact;
    std::vector<std::uint32_t> moved(static_cast<std::size_t>(pool.GetCount()), kTextPool::kNone);
    for (std::uint32_t& index : entries) {
        if (moved[index] == kTextPool::kNone) {
            moved[index] = compact.Add(pool.Get(index));
            kept(index);
        }
        index = moved[index];
    }
    pool = std::move(compact);
    return true;
}

// One text per entry, stored as an index into its own pool; a text equal to a recent one
// costs only its index.
class kTextColumn {
  public:
    int Add(std::string_view text);  // answers the new count
    // Add of the last entry's text; the column must hold an entry.
    int RepeatLast() { return entries_.Add(entries_.GetLast()); }
    // The text of the clamped entry; empty when the column is empty.
    std::string_view Get(int entry) const;
    int GetCount() const { return entries_.GetCount(); }
    int GetPooledCount() const { return pool_.GetCount(); }
    void Reserve(int entries) { entries_.Reserve(entries); }
    // Frees the entries before entry, keeping at least the last; entries keep their numbers.
    void DropBefore(int entry);

  private:
    kTextPool pool_;
    kPoolIndexes entries_;
};

}  // namespace chordmill
