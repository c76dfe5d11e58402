#include "nc/TextPool.h"

#include <stdexcept>

namespace chordmill {

kTextPool::kTextPool() {
    recent_.fill(kNone);
}

std::uint32_t kTextPool::AddAt(std::string_view text, std::size_t slot) {
    if (chars_.size() + text.size() >= kNone || ends_.size() >= kNone) {
        throw std::length_error("Too much distinct text for one word: split the program.");
    }
    const auto index = static_cast<std::uint32_t>(ends_.size());
    recent_[slot] = index;
    // append copies the range as it was, so text may point into chars_ itself; it must not
    // be read afterwards.
    chars_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
    return index;
}

std::size_t kTextPool::SlotOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash % std::tuple_size_v<decltype(recent_)>;
}

int kTextColumn::Add(std::string_view text) {
    if (!entries_.IsEmpty() && pool_.Get(entries_.GetLast()) == text) {
        return entries_.Add(entries_.GetLast());
    }
    return entries_.Add(pool_.Intern(text, [](std::uint32_t) { return true; }));
}

std::string_view kTextColumn::Get(int entry) const {
    if (entries_.IsEmpty()) {
        return {};
    }
    return pool_.Get(entries_.At(entry));
}

void kTextColumn::DropBefore(int entry) {
    entries_.DropBefore(entry);
    CompactPool(pool_, entries_.Kept(), [](std::uint32_t) {});
}

}  // namespace chordmill
