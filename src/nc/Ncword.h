#pragma once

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

// Calls visit(word, value) for every word of code with the address letter and a number: the
// word as written (G91) and its value (91).
template <typename Visit>
void ForEachWord(std::string_view code, char letter, Visit visit) {
    for (std::size_t at = code.find(letter); at != std::string_view::npos;
         at = code.find(letter, at + 1)) {
        const std::string_view value = ValueTextAt(code, at + 1);
        if (!value.empty()) {
            visit(code.substr(at, 1 + value.size()), ValueOfText(value));
        }
    }
}

// value truncated toward zero; values beyond the int range are clamped and NaN gives 0, so
// no block text can make the conversion undefined.
int TruncateToInt(double value);

// Where each letter first stands in a block, found in one pass over its bytes, so that the
// words of the block need not each search it. Words look it up while a scope of it is alive
// on their thread and they are asked about that very block (same bytes in the same place);
// the block must not change meanwhile.
class BlockLetters {
  public:
    explicit BlockLetters(std::string_view block);
    ~BlockLetters();
    BlockLetters(const BlockLetters&) = delete;
    BlockLetters& operator=(const BlockLetters&) = delete;

    // block.find(letter), from the index when block is the one in scope.
    static std::size_t Find(std::string_view block, char letter);

  private:
    std::string_view block_;
    std::uint32_t first_[26];  // kNotFound where a letter is absent
    const BlockLetters* previous_;
};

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
    // Appends the word as block gives it: address and value text with their value, or an
    // empty text with NoValue. Answers the number of entries.
    int Parse(std::string_view block);
    // The modal read: a block without a value repeats the last text once the owner has
    // stored a block (ownerCount > 0).
    int ParseModal(std::string_view block, int ownerCount);
    // Appends the last text again, read anew; an empty word appends an empty text.
    int Carry();
    // Reads the word from block; a block without a value reads defaultText instead once the
    // word holds an entry (the arc centre offsets, which are 0 when not written).
    int ParseOrDefault(std::string_view block, std::string_view defaultText);
    // Appends value with its canonical text: decimals for a real word, zero-padded digits
    // (value truncated) for an integer word.
    int SetValue(double value, int digits);

    std::string_view GetLastText() const;       // empty when there is no entry
    std::string_view GetText(int entry) const;  // clamped like Get; empty without entries
    double Get(int entry) const;
    int GetCount() const { return entries_.GetCount(); }
    int GetTextCount() const { return GetCount(); }
    int GetPosition() const { return entries_.GetPosition(); }
    // Distinct text/value pairs stored; what the entries cost beyond their indexes.
    int GetPooledCount() const { return texts_.GetCount(); }
    const String& GetAddress() const { return address_; }
    int IsReal() const { return isReal_; }
    void Reserve(int entries) { entries_.Reserve(entries); }
    // As kDoubleList::DropBefore, for entries; the pool keeps only the texts still used.
    void DropBefore(int entry);

  private:
    // valueText must be a view that ExtractValueText answered, standing right after the
    // address in its text.
    int StoreValueText(std::string_view valueText);
    int Store(std::string_view text, double value);
    bool LastEntryIs(std::string_view text) const;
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
