#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "nc/TextPool.h"
#include "nc/Vlist.h"
#include "platform/String.h"

namespace chordmill {

// The value text that starts at index start of text: an optional sign or point first, then
// digits with at most one point in all; a "$" first takes the rest of the text. Empty when
// nothing there can start a value. The answer is a view into text.
std::string_view ValueTextAt(std::string_view text, std::size_t start);
// The value at start is one that the control computes: a variable or an expression (#1,
// -#1, [#1+2]), which no table can know.
bool ComputedValueAt(std::string_view text, std::size_t start);

// TextToNumber(valueText, 1) for a value text as ValueTextAt answers it, without its cost
// for the plain decimals that make up nearly every word.
double ValueOfText(std::string_view valueText);

// A value text as ValueTextAt answers it, with its value as ValueOfText answers it, read in
// one pass over the text.
struct ValueRead {
    std::string_view text;
    double value = 0.0;
};
ValueRead ReadValueAt(std::string_view text, std::size_t start);

// value truncated toward zero; values beyond the int range are clamped and NaN gives 0, so
// no block text can make the conversion undefined.
inline int TruncateToInt(double value) {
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

// The address letters a block holds, a bit per letter from A: every one, and those it holds
// more than once.
struct BlockLetters {
    std::uint32_t held = 0;
    std::uint32_t repeated = 0;

    static constexpr std::uint32_t Of(std::string_view letters) {
        std::uint32_t bits = 0;
        for (const char letter : letters) {
            bits |= std::uint32_t{1} << (letter - 'A');
        }
        return bits;
    }
    bool HoldsAnyOf(std::uint32_t letters) const { return (held & letters) != 0; }
    bool RepeatsAnyOf(std::uint32_t letters) const { return (repeated & letters) != 0; }
};

// The first word of every address letter in a block, found in one pass over its bytes, so
// that the words of the block need not each search it. A view: the block must outlive it
// unchanged.
class BlockWords {
  public:
    explicit BlockWords(std::string_view block);

    std::string_view Block() const { return block_; }
    // block.find(letter).
    std::size_t Find(char letter) const {
        const unsigned index = IndexOf(letter);
        if (index >= 26) {
            return block_.find(letter);
        }
        return first_[index] == kAbsent ? std::string_view::npos : first_[index];
    }
    // ValueTextAt(block, block.find(letter) + 1); empty when the letter is absent.
    std::string_view ValueText(char letter) const {
        const unsigned index = IndexOf(letter);
        if (index >= 26) {
            const std::size_t at = block_.find(letter);
            return at == std::string_view::npos ? std::string_view() : ValueTextAt(block_, at + 1);
        }
        return first_[index] == kAbsent ? std::string_view()
                                        : block_.substr(first_[index] + 1, valueLength_[index]);
    }
    // ValueText(letter) with its value as ValueOfText answers it, read in the same pass;
    // NoValue when the text is empty.
    ValueRead Word(char letter) const {
        const unsigned index = IndexOf(letter);
        if (index >= 26 || first_[index] == kAbsent) {
            const std::string_view text = ValueText(letter);
            return {text, text.empty() ? NoValue : ValueOfText(text)};
        }
        return {block_.substr(first_[index] + 1, valueLength_[index]), value_[index]};
    }

    // Where the first word stands that a control reads and the word readers do not: one with
    // blanks inside (X 10., X1 0.), or one whose number runs on (X1.2.3), which controls stop
    // at. npos when there is none. The block is code text: in capitals, without comments.
    std::size_t UnreadWordAt() const { return unreadWord_; }
    // Every capital of the block is an address letter here: values hold none but "$" ones,
    // whose letters count too.
    BlockLetters Letters() const { return letters_; }

  private:
    static constexpr std::size_t kAbsent = std::string_view::npos;
    static unsigned IndexOf(char letter) { return static_cast<unsigned char>(letter) - 'A'; }

    std::string_view block_;
    std::size_t first_[26];
    std::size_t valueLength_[26];
    double value_[26];
    std::size_t unreadWord_ = kAbsent;
    BlockLetters letters_;
};

// Whether the number of the word at letter, whose value text is valueLength long, runs on
// with a second point or sign (X1.2.3, X1-2) or has no digit (X-, but not X-#1): controls stop
// with an alarm there, where the value readers would read a part of it.
// Inline: every word of every block passes here, and the usual one leaves at the first tests.
inline bool NumberRunsOn(std::string_view block, std::size_t letter, std::size_t valueLength) {
    if (valueLength == 0) {
        return false;
    }
    const std::size_t value = letter + 1;
    const std::size_t next = value + valueLength;
    const bool goesOn =
        next < block.size() && (block[next] == '.' || block[next] == '+' || block[next] == '-');
    const bool sign = block[value] == '+' || block[value] == '-';
    const bool noDigit =
        sign && (valueLength == 1 || (valueLength == 2 && block[value + 1] == '.'));
    if (!goesOn && !noDigit) {
        return false;
    }
    // A "$" text is no number; a condition's operand (GT2-1) is no word; a sign before a
    // variable or an expression (X-#1, X-[#1*2]) is a value the control computes.
    const char before = letter > 0 ? static_cast<char>(block[letter - 1] | 0x20) : ' ';
    return block[value] != '$' && !(before >= 'a' && before <= 'z') &&
           !(valueLength == 1 && ComputedValueAt(block, value));
}

// Calls visit(word, value) for every word of code with the address letter and a number: the
// word as written (G91) and its value (91).
template <typename Visit>
void ForEachWord(const BlockWords& words, char letter, Visit visit) {
    const std::string_view code = words.Block();
    for (std::size_t at = words.Find(letter); at != std::string_view::npos;
         at = code.find(letter, at + 1)) {
        const ValueRead value = ReadValueAt(code, at + 1);
        if (!value.text.empty()) {
            visit(code.substr(at, 1 + value.text.size()), value.value);
        }
    }
}

// One NC address with the value and the text it had in every block read so far.
//
// Storage: a million-line program holds one entry per block in every word, so an entry is
// a 32-bit index into a pool of distinct text/value pairs. Get clamps like kDoubleList::Get.
class kNcWord {
  public:
    kNcWord(String address, int isReal);

    // The value text after the first occurrence of the address in block (a view into
    // block), empty when the address is absent or followed by no value.
    std::string_view ExtractValueText(std::string_view block) const;
    std::string_view ExtractValueText(const BlockWords& words) const {
        if (address_.size() == 1) {
            return words.ValueText(address_.front());
        }
        return ExtractValueText(words.Block());
    }
    // Appends the word as block gives it: address and value text with their value, or an
    // empty text with NoValue. Answers the number of entries.
    int Parse(std::string_view block) { return StoreRead(ValueOf(ExtractValueText(block))); }
    int Parse(const BlockWords& words) { return StoreRead(ExtractValue(words)); }
    // The modal read: a block without a value repeats the last text once the owner has
    // stored a block (ownerCount > 0).
    int ParseModal(std::string_view block, int ownerCount) {
        return ReadModal(ValueOf(ExtractValueText(block)), ownerCount);
    }
    int ParseModal(const BlockWords& words, int ownerCount) {
        return ReadModal(ExtractValue(words), ownerCount);
    }
    // Parse for a block whose value text the caller has read already, with its value
    // (ValueOfText of it); valueText stands right after the address in its text.
    int ParseValueText(std::string_view valueText, double value);
    // Appends the last text again, read anew; an empty word appends an empty text.
    int Carry() {
        if (!entries_.IsEmpty() && lastReadsBackItself_) {
            return Repeat();
        }
        return CarryByReading();
    }
    // Reads the word from block; a block without a value reads defaultText instead once the
    // word holds an entry (the arc centre offsets, which are 0 when not written).
    int ParseOrDefault(std::string_view block, std::string_view defaultText) {
        return ReadOrDefault(ValueOf(ExtractValueText(block)), defaultText);
    }
    int ParseOrDefault(const BlockWords& words, std::string_view defaultText) {
        return ReadOrDefault(ExtractValue(words), defaultText);
    }
    // ParseOrDefault for a block without the word.
    int ParseAbsent(std::string_view defaultText) { return ReadOrDefault({}, defaultText); }
    // Appends value with its canonical text: decimals for a real word, zero-padded digits
    // (value truncated) for an integer word.
    int SetValue(double value, int digits);

    std::string_view GetLastText() const;       // empty when there is no entry
    std::string_view GetText(int entry) const;  // clamped like Get; empty without entries
    double Get(int entry) const {
        return entries_.IsEmpty() ? NoValue : values_[entries_.Get(entry)];
    }
    int GetCount() const { return entries_.GetCount(); }
    int GetTextCount() const { return GetCount(); }
    // Distinct text/value pairs stored; what the entries cost beyond their indexes.
    int GetPooledCount() const { return texts_.GetCount(); }
    const String& GetAddress() const { return address_; }
    int IsReal() const { return isReal_; }
    void Reserve(int entries) { entries_.Reserve(entries); }
    // As kDoubleList::DropBefore, for entries; the pool keeps only the texts still used.
    void DropBefore(int entry);

  private:
    // The word's value text in block, with its value (NoValue for none).
    ValueRead ExtractValue(const BlockWords& words) const {
        if (address_.size() == 1) {
            return words.Word(address_.front());
        }
        return ValueOf(ExtractValueText(words.Block()));
    }
    static ValueRead ValueOf(std::string_view valueText) {
        return {valueText, valueText.empty() ? NoValue : ValueOfText(valueText)};
    }
    // read.text must be a view that ExtractValueText answered, standing right after the
    // address in its text.
    int StoreRead(const ValueRead& read) { return ParseValueText(read.text, read.value); }
    // The absent words of a block only repeat the last entry: those paths are inline.
    int ReadModal(const ValueRead& read, int ownerCount) {
        if (read.text.empty() && ownerCount > 0) {
            return Carry();
        }
        return StoreRead(read);
    }
    int CarryByReading();
    int ReadOrDefault(const ValueRead& read, std::string_view defaultText) {
        if (!read.text.empty() || entries_.IsEmpty()) {
            return StoreRead(read);
        }
        if (LastEntryIs(defaultText)) {
            return Repeat();
        }
        return Parse(defaultText);
    }
    int Store(std::string_view text, double value);
    // Whether the last entry holds text as read from it, so that reading text repeats it.
    bool LastEntryIs(std::string_view text) const {
        return lastReadsBackItself_ && texts_.Get(entries_.GetLast()) == text;
    }
    int Repeat() { return entries_.Add(entries_.GetLast()); }

    String address_;
    int isReal_;
    kTextPool texts_;
    std::vector<double> values_;  // of each pooled text
    kPoolIndexes entries_;
    // Whether reading the last text again gives the last entry itself, so a carry can
    // repeat its index. Only a canonical text of SetValue can read back otherwise
    // (X0.000 stored for 0.0001 reads back as 0).
    bool lastReadsBackItself_ = true;
};

}  // namespace chordmill
