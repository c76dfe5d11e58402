#include "nc/TextPool.h"

#include <stdexcept>

#include "nc/Vlist.h"

kTextPool::kTextPool() {
    recent_.fill(kNone);
}

std::uint32_t kTextPool::Add(std::string_view text) {
    if (chars_.size() + text.size() >= kNone || ends_.size() >= kNone) {
        throw std::length_error("Too much distinct text for one word: split the program.");
    }
    const auto index = static_cast<std::uint32_t>(ends_.size());
    recent_[SlotOf(text)] = index;
    // append copies the range as it was, so text may point into chars_ itself; it must not
    // be read afterwards.
    chars_.append(text);
    ends_.push_back(static_cast<std::uint32_t>(chars_.size()));
    return index;
}

std::uint32_t kTextPool::FindRecent(std::string_view text) const {
    const std::uint32_t index = recent_[SlotOf(text)];
    if (index != kNone && Get(index) == text) {
        return index;
    }
    return kNone;
}

std::string_view kTextPool::Get(std::uint32_t index) const {
    const std::uint32_t begin = index == 0 ? 0 : ends_[index - 1];
    return std::string_view(chars_).substr(begin, ends_[index] - begin);
}

std::size_t kTextPool::SlotOf(std::string_view text) {
    std::uint32_t hash = 2166136261u;  // FNV-1a
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash % std::tuple_size_v<decltype(recent_)>;
}

int kTextColumn::Add(std::string_view text) {
    if (!entries_.empty() && pool_.Get(entries_.back()) == text) {
        entries_.push_back(entries_.back());
        return GetCount();
    }
    std::uint32_t index = pool_.FindRecent(text);
    if (index == kTextPool::kNone) {
        index = pool_.Add(text);
    }
    entries_.push_back(index);
    return GetCount();
}

std::string_view kTextColumn::Get(int entry) const {
    if (entries_.empty()) {
        return {};
    }
    return pool_.Get(entries_[static_cast<std::size_t>(
        ClampIndex(entry - firstEntry_, static_cast<int>(entries_.size())))]);
}

void kTextColumn::Reserve(int entries) {
    if (entries > 0) {
        entries_.reserve(static_cast<std::size_t>(entries));
    }
}

void kTextColumn::DropBefore(int entry) {
    const std::size_t dropped = DroppableBefore(entry, firstEntry_, entries_.size());
    entries_.erase(entries_.begin(), entries_.begin() + static_cast<std::ptrdiff_t>(dropped));
    firstEntry_ += static_cast<int>(dropped);
    // Rebuilt only once most of the pool went unused, so dropping stays linear.
    if (static_cast<std::size_t>(pool_.GetCount()) <= 2 * entries_.size() + 64) {
        return;
    }
    kTextPool kept;
    std::vector<std::uint32_t> moved(static_cast<std::size_t>(pool_.GetCount()), kTextPool::kNone);
    for (std::uint32_t& index : entries_) {
        if (moved[index] == kTextPool::kNone) {
            moved[index] = kept.Add(pool_.Get(index));
        }
        index = moved[index];
    }
    pool_ = std::move(kept);
}
