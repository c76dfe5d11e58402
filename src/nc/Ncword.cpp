#include "nc/Ncword.h"

#include <bit>
#include <climits>
#include <utility>

#include "util/Utility.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool SameBits(double a, double b) {
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

}  // namespace

std::string_view ValueTextAt(std::string_view text, std::size_t start) {
    if (start >= text.size()) {
        return {};
    }
    const char first = text[start];
    if (first == '$') {
        return text.substr(start);
    }
    bool pointSeen = first == '.';
    if (!pointSeen && first != '+' && first != '-' && !IsDigit(first)) {
        return {};
    }
    std::size_t end = start + 1;
    for (; end < text.size(); ++end) {
        const char c = text[end];
        if (IsDigit(c)) {
            continue;
        }
        if (c == '.' && !pointSeen) {
            pointSeen = true;
            continue;
        }
        break;
    }
    return text.substr(start, end - start);
}

int TruncateToInt(double value) {
    if (value != value) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

kNcWord::kNcWord(String address, int isReal) : address_(std::move(address)), isReal_(isReal) {}

kNcWord::~kNcWord() = default;

std::string_view kNcWord::ExtractValueText(std::string_view block) const {
    const std::size_t at =
        address_.size() == 1 ? block.find(address_.front()) : block.find(address_);
    if (at == std::string_view::npos) {
        return {};
    }
    return ValueTextAt(block, at + address_.size());
}

int kNcWord::Parse(std::string_view block) {
    const std::string_view value = ExtractValueText(block);
    lastReadsBackItself_ = true;
    if (value.empty()) {
        return Store({}, NoValue);
    }
    // The address stands right before its value text, so the word text is a view too.
    const std::string_view text(value.data() - address_.size(), address_.size() + value.size());
    return Store(text, TextToNumber(value, 1));
}

int kNcWord::ParseModal(std::string_view block, int ownerCount) {
    if (ExtractValueText(block).empty() && ownerCount > 0) {
        return Carry();
    }
    return Parse(block);
}

int kNcWord::Carry() {
    if (!entries_.empty() && lastReadsBackItself_) {
        entries_.push_back(entries_.back());
        return GetCount();
    }
    return Parse(GetLastText());
}

int kNcWord::SetValue(double value, int digits) {
    const String text = address_ + (isReal_ != 0 ? FormatReal(value, digits)
                                                 : FormatInt(TruncateToInt(value), digits));
    Store(text, value);
    const std::string_view readBack = ValueTextAt(text, address_.size());
    lastReadsBackItself_ = address_.size() + readBack.size() == text.size() &&
                           SameBits(TextToNumber(readBack, 1), value);
    return GetCount();
}

std::string_view kNcWord::GetLastText() const {
    if (entries_.empty()) {
        return {};
    }
    return texts_.Get(entries_.back());
}

std::string_view kNcWord::GetText(int entry) const {
    if (entries_.empty()) {
        return {};
    }
    return texts_.Get(entries_[ClampIndex(entry, GetCount())]);
}

double kNcWord::Get(int entry) const {
    if (entries_.empty()) {
        return NoValue;
    }
    position = ClampIndex(entry, GetCount());
    return values[entries_[position]];
}

void kNcWord::Reserve(int entries) {
    if (entries > 0) {
        entries_.reserve(static_cast<std::size_t>(entries));
    }
}

int kNcWord::Store(std::string_view text, double value) {
    std::uint32_t index = kTextPool::kNone;
    if (!entries_.empty() && SameBits(values[entries_.back()], value) &&
        texts_.Get(entries_.back()) == text) {
        index = entries_.back();
    } else {
        const std::uint32_t recent = texts_.FindRecent(text);
        if (recent != kTextPool::kNone && SameBits(values[recent], value)) {
            index = recent;
        }
    }
    if (index == kTextPool::kNone) {
        index = texts_.Add(text);
        values.push_back(value);
    }
    entries_.push_back(index);
    return GetCount();
}
