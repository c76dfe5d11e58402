#include "nc/Ncword.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <iterator>
#include <utility>

#include "util/NumberText.h"

namespace chordmill {

namespace {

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

bool ComputedValueAt(std::string_view text, std::size_t start) {
    if (start < text.size() && (text[start] == '+' || text[start] == '-')) {
        ++start;
    }
    return start < text.size() && (text[start] == '#' || text[start] == '[');
}

double ValueOfText(std::string_view valueText) {
    // A decimal of at most 15 digits is an integer below 2^53 divided by a power of ten of at
    // most 10^15, both exact doubles, so one division rounds it correctly, as TextToNumber
    // does. Anything else goes to TextToNumber itself.
    std::size_t i = 0;
    const bool negative = !valueText.empty() && valueText[0] == '-';
    if (!valueText.empty() && (valueText[0] == '-' || valueText[0] == '+')) {
        i = 1;
    }
    std::uint64_t digits = 0;
    int digitCount = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (; i < valueText.size(); ++i) {
        const char c = valueText[i];
        if (c == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c) || ++digitCount > 15) {
            return TextToNumber(valueText, 1);
        }
        digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
        decimals += afterPoint ? 1 : 0;
    }
    if (digitCount == 0) {
        return TextToNumber(valueText, 1);
    }
    const double value = static_cast<double>(digits) / kPowersOfTen[decimals];
    return negative ? -value : value;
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

namespace {

constexpr std::uint32_t kNotFound = UINT32_MAX;
thread_local const BlockLetters* currentLetters = nullptr;

}  // namespace

BlockLetters::BlockLetters(std::string_view block) : block_(block), previous_(currentLetters) {
    std::fill(std::begin(first_), std::end(first_), kNotFound);
    // Blocks too long for the index are searched as before.
    if (block.size() < kNotFound) {
        for (std::size_t at = block.size(); at-- > 0;) {
            const unsigned letter = static_cast<unsigned char>(block[at]) - 'A';
            if (letter < 26) {
                first_[letter] = static_cast<std::uint32_t>(at);
            }
        }
        currentLetters = this;
    }
}

BlockLetters::~BlockLetters() {
    if (currentLetters == this) {
        currentLetters = previous_;
    }
}

std::size_t BlockLetters::Find(std::string_view block, char letter) {
    const BlockLetters* letters = currentLetters;
    const unsigned index = static_cast<unsigned char>(letter) - 'A';
    if (letters == nullptr || index >= 26 || letters->block_.data() != block.data() ||
        letters->block_.size() != block.size()) {
        return block.find(letter);
    }
    const std::uint32_t at = letters->first_[index];
    return at == kNotFound ? std::string_view::npos : at;
}

kNcWord::kNcWord(String address, int isReal) : address_(std::move(address)), isReal_(isReal) {}

std::string_view kNcWord::ExtractValueText(std::string_view block) const {
    const std::size_t at =
        address_.size() == 1 ? BlockLetters::Find(block, address_.front()) : block.find(address_);
    if (at == std::string_view::npos) {
        return {};
    }
    return ValueTextAt(block, at + address_.size());
}

int kNcWord::Parse(std::string_view block) {
    return StoreValueText(ExtractValueText(block));
}

int kNcWord::ParseModal(std::string_view block, int ownerCount) {
    const std::string_view value = ExtractValueText(block);
    if (value.empty() && ownerCount > 0) {
        return Carry();
    }
    return StoreValueText(value);
}

int kNcWord::Carry() {
    if (!entries_.IsEmpty() && lastReadsBackItself_) {
        return Repeat();
    }
    return Parse(GetLastText());
}

int kNcWord::ParseOrDefault(std::string_view block, std::string_view defaultText) {
    const std::string_view value = ExtractValueText(block);
    if (!value.empty() || entries_.IsEmpty()) {
        return StoreValueText(value);
    }
    if (LastEntryIs(defaultText)) {
        return Repeat();
    }
    return Parse(defaultText);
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
    if (entries_.IsEmpty()) {
        return {};
    }
    return texts_.Get(entries_.GetLast());
}

std::string_view kNcWord::GetText(int entry) const {
    if (entries_.IsEmpty()) {
        return {};
    }
    return texts_.Get(entries_.At(entry));
}

double kNcWord::Get(int entry) const {
    if (entries_.IsEmpty()) {
        return NoValue;
    }
    return values_[entries_.Get(entry)];
}

void kNcWord::DropBefore(int entry) {
    entries_.DropBefore(entry);
    std::vector<double> keptValues;
    if (CompactPool(texts_, entries_.Kept(),
                    [&](std::uint32_t index) { keptValues.push_back(values_[index]); })) {
        values_ = std::move(keptValues);
    }
}

int kNcWord::StoreValueText(std::string_view valueText) {
    lastReadsBackItself_ = true;
    if (valueText.empty()) {
        return Store({}, NoValue);
    }
    // The address stands right before its value text, so the word text is a view too.
    const std::string_view text(valueText.data() - address_.size(),
                                address_.size() + valueText.size());
    return Store(text, ValueOfText(valueText));
}

// Whether the last entry holds text as read from it, so that reading text repeats it.
bool kNcWord::LastEntryIs(std::string_view text) const {
    return lastReadsBackItself_ && texts_.Get(entries_.GetLast()) == text;
}

int kNcWord::Store(std::string_view text, double value) {
    std::uint32_t index = kTextPool::kNone;
    if (!entries_.IsEmpty() && SameBits(values_[entries_.GetLast()], value) &&
        texts_.Get(entries_.GetLast()) == text) {
        index = entries_.GetLast();
    } else {
        const std::uint32_t recent = texts_.FindRecent(text);
        if (recent != kTextPool::kNone && SameBits(values_[recent], value)) {
            index = recent;
        }
    }
    if (index == kTextPool::kNone) {
        index = texts_.Add(text);
        values_.push_back(value);
    }
    return entries_.Add(index);
}

}  // namespace chordmill
