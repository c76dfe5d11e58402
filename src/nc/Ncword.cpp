#include "nc/Ncword.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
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

namespace {

// Four digit characters read at once into their value, for the four decimals that programs
// mostly write; false when one of them is no digit.
inline bool ReadFourDigits(const char* at, std::uint64_t& digits) {
    if constexpr (std::endian::native != std::endian::little) {
        return false;
    }
    std::uint32_t chunk = 0;
    std::memcpy(&chunk, at, 4);
    // Every byte 0x30 to 0x39: its high half 3, also after adding 6.
    if ((chunk & 0xF0F0F0F0u) != 0x30303030u ||
        ((chunk + 0x06060606u) & 0xF0F0F0F0u) != 0x30303030u) {
        return false;
    }
    chunk -= 0x30303030u;                               // the first digit in the lowest byte
    chunk = (chunk * 10 + (chunk >> 8)) & 0x00FF00FFu;  // two pairs of digits
    chunk = (chunk * 100 + (chunk >> 16)) & 0x0000FFFFu;
    digits = digits * 10000 + chunk;
    return true;
}

// Reads a plain decimal from at on: a sign, digits, a point, digits, and answers where it
// ends. A decimal of at most 15 digits is an integer below 2^53 divided by a power of ten of at
// most 10^15, both exact doubles, so one division rounds it correctly, as TextToNumber does.
// Answers nullptr for no digit or more than 15, which TextToNumber reads.
inline const char* ReadPlainDecimal(const char* at, const char* end, double& value) {
    const bool negative = at != end && *at == '-';
    if (at != end && (*at == '-' || *at == '+')) {
        ++at;
    }
    std::uint64_t digits = 0;  // wraps beyond 19 digits, which are refused anyway
    const char* const wholeStart = at;
    for (unsigned digit; at != end && (digit = static_cast<unsigned char>(*at) - '0') < 10; ++at) {
        digits = digits * 10 + digit;
    }
    std::ptrdiff_t digitCount = at - wholeStart;
    std::ptrdiff_t decimals = 0;
    if (at != end && *at == '.') {
        const char* const decimalStart = ++at;
        if (end - at >= 4 && ReadFourDigits(at, digits)) {
            at += 4;
        }
        for (unsigned digit; at != end && (digit = static_cast<unsigned char>(*at) - '0') < 10;
             ++at) {
            digits = digits * 10 + digit;
        }
        decimals = at - decimalStart;
        digitCount += decimals;
    }
    if (digitCount == 0 || digitCount > 15) {
        return nullptr;
    }
    value = static_cast<double>(digits) / kPowersOfTen[decimals];
    value = negative ? -value : value;
    return at;
}

}  // namespace

double ValueOfText(std::string_view valueText) {
    const char* const end = valueText.data() + valueText.size();
    double value = 0.0;
    const char* const read = ReadPlainDecimal(valueText.data(), end, value);
    if (read != nullptr && read == end) {
        return value;
    }
    return TextToNumber(valueText, 1);
}

ValueRead ReadValueAt(std::string_view text, std::size_t start) {
    const char* const first = text.data() + std::min(start, text.size());
    double value = 0.0;
    if (const char* const at = ReadPlainDecimal(first, text.data() + text.size(), value)) {
        return {std::string_view(first, static_cast<std::size_t>(at - first)), value};
    }
    const std::string_view valueText = ValueTextAt(text, start);
    return {valueText, ValueOfText(valueText)};
}

namespace {

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// A letter at at that stands alone (not inside GOTO or GT), followed by blanks and a number.
bool ValueBehindBlanks(std::string_view block, std::size_t at) {
    if (at + 1 >= block.size() || !IsBlank(block[at + 1]) ||
        (at > 0 && IsAsciiLetter(block[at - 1]))) {
        return false;
    }
    std::size_t value = at + 1;
    while (value < block.size() && IsBlank(block[value])) {
        ++value;
    }
    return value < block.size() && (IsDigit(block[value]) || block[value] == '.' ||
                                    block[value] == '+' || block[value] == '-');
}

// Blanks at at inside a number (X1 0.), which a control reads as one (X10.).
bool NumberGoesOnBehindBlanks(std::string_view block, std::size_t at) {
    const auto inNumber = [](char c) { return IsDigit(c) || c == '.'; };
    if (at == 0 || !IsBlank(block[at]) || !inNumber(block[at - 1])) {
        return false;
    }
    while (at < block.size() && IsBlank(block[at])) {
        ++at;
    }
    return at < block.size() && inNumber(block[at]);
}

// Where the word that ends before at starts: its letter, or the block's start.
std::size_t LetterBefore(std::string_view block, std::size_t at) {
    while (at > 0 && !IsAsciiLetter(block[at - 1])) {
        --at;
    }
    return at > 0 ? at - 1 : 0;
}

}  // namespace

BlockWords::BlockWords(std::string_view block) : block_(block) {
    std::fill(std::begin(first_), std::end(first_), kAbsent);
    for (std::size_t at = 0; at < block.size(); ++at) {
        const unsigned index = IndexOf(block[at]);
        if (index >= 26) {
            if (unreadWord_ == kAbsent && NumberGoesOnBehindBlanks(block, at)) {
                unreadWord_ = LetterBefore(block, at);
            }
            continue;
        }
        if (unreadWord_ == kAbsent && ValueBehindBlanks(block, at)) {
            unreadWord_ = at;
        }
        const ValueRead value = ReadValueAt(block, at + 1);
        const std::size_t length = value.text.size();
        if (unreadWord_ == kAbsent && NumberRunsOn(block, at, length)) {
            unreadWord_ = at;
        }
        const std::uint32_t bit = std::uint32_t{1} << index;
        if (first_[index] != kAbsent) {
            letters_.repeated |= bit;
            continue;
        }
        letters_.held |= bit;
        first_[index] = at;
        valueLength_[index] = length;
        value_[index] = length == 0 ? NoValue : value.value;
        // A plain value holds no letter; one that starts with "$" runs on over letters.
        if (length > 0 && block[at + 1] != '$') {
            at += length;
        }
    }
}

kNcWord::kNcWord(String address, int isReal) : address_(std::move(address)), isReal_(isReal) {}

std::string_view kNcWord::ExtractValueText(std::string_view block) const {
    const std::size_t at = block.find(address_);
    if (at == std::string_view::npos) {
        return {};
    }
    return ValueTextAt(block, at + address_.size());
}

int kNcWord::CarryByReading() {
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
    if (entries_.IsEmpty()) {
        return {};
    }
    return texts_.Get(entries_.GetLast());
}

std::string_view kNcWord::GetText(int entry) const {
    if (entries_.IsEmpty()) {
        return {};
    }
    return texts_.Get(entries_.Get(entry));
}

void kNcWord::DropBefore(int entry) {
    entries_.DropBefore(entry);
    std::vector<double> keptValues;
    if (CompactPool(texts_, entries_.Kept(),
                    [&](std::uint32_t index) { keptValues.push_back(values_[index]); })) {
        values_ = std::move(keptValues);
    }
}

int kNcWord::ParseValueText(std::string_view valueText, double value) {
    lastReadsBackItself_ = true;
    if (valueText.empty()) {
        return Store({}, NoValue);
    }
    // The address stands right before its value text, so the word text is a view too.
    const std::string_view text(valueText.data() - address_.size(),
                                address_.size() + valueText.size());
    return Store(text, value);
}

int kNcWord::Store(std::string_view text, double value) {
    if (!entries_.IsEmpty()) {
        const std::uint32_t last = entries_.GetLast();
        if (SameBits(values_[last], value) && texts_.Get(last) == text) {
            return entries_.Add(last);
        }
    }
    const auto pooled = static_cast<std::uint32_t>(texts_.GetCount());
    const std::uint32_t index = texts_.Intern(
        text, [this, value](std::uint32_t recent) { return SameBits(values_[recent], value); });
    if (index == pooled) {
        values_.push_back(value);
    }
    return entries_.Add(index);
}

}  // namespace chordmill
