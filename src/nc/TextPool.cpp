#include "nc/TextPool.h"

#include <cstring>

#include "platform/RunError.h"

namespace chordmill {

kTextPool::kTextPool() {
    recent_.fill(kNone);
}

std::uint32_t kTextPool::AddAt(std::string_view text, std::size_t slot) {
    if (chars_.size() + text.size() >= kNone || ends_.size() >= kNone) {
        throw RunError(RunError::Kind::TooLarge,
                       "the program holds more than 4 GB of different texts for one word: split "
                       "it into smaller programs");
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
    // Most texts are words of 4 to 16 bytes: two overlapping loads take in every byte of them
    // without a loop. Only the slot depends on it, so longer texts may leave bytes out.
    const std::size_t size = text.size();
    std::uint64_t head = 0;
    std::uint64_t tail = 0;
    if (size >= 8) {
        std::memcpy(&head, text.data(), 8);
        std::memcpy(&tail, text.data() + size - 8, 8);
    } else if (size >= 4) {
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        std::memcpy(&first, text.data(), 4);
        std::memcpy(&last, text.data() + size - 4, 4);
        head = first;
        tail = last;
    } else {
        for (const char c : text) {
            head = (head << 8) | static_cast<unsigned char>(c);
        }
    }
    // Fibonacci hashing: texts that differ in one byte, as G00 to G03 do, land far apart.
    constexpr int kSlotBits = 5;
    static_assert(std::tuple_size_v<decltype(recent_)> == 1u << kSlotBits);
    const std::uint64_t key = head ^ (tail * 0xC2B2AE3D27D4EB4Fu) ^ size;
    return (key * 0x9E3779B97F4A7C15u) >> (64 - kSlotBits);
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
    return pool_.Get(entries_.Get(entry));
}

void kTextColumn::DropBefore(int entry) {
    entries_.DropBefore(entry);
    CompactPool(pool_, entries_.Kept(), [](std::uint32_t) {});
}

}  // namespace chordmill
