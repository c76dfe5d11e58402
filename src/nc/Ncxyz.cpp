/*
 * Keeps the words of each block read, one entry per block in every word that a Parse handles, so
 * an entry index picks the same block in all of them. A block without a word repeats that word's
 * last text, except the arc centre offsets, which fall back to a default. Derived position types
 * let their base store its words first; the base advances the shared count, and they only answer
 * it.
 */
#include "nc/Ncxyz.h"

#include "util/Text.h"

namespace chordmill {

namespace {

// What a block without an arc centre offset stores for it.
constexpr std::string_view kOffsetDefaults[] = {"I0.000", "J0.000", "K0.000"};

// Blanks and "//" can only stand in a value text that starts with "$"; they are rare
// enough to be cleaned with the general helpers.
bool NeedsCleaning(std::string_view feedText) {
    // The text still has its one-letter address in front, so the value's first character is at
    // index 1.
    if (feedText.size() < 2 || feedText[1] != '$') {
        return false;
    }
    return feedText.find_first_of(" \t\xE3") != std::string_view::npos ||
           feedText.find("//") != std::string_view::npos;
}

}  // namespace

int kNcXY::Set(double xValue, double yValue) {
    // The text gets three decimals but the word keeps the full value: after 0.0001 is set, a block
    // without this word rereads X0.000 and carries 0.
    x.SetValue(xValue, 3);
    y.SetValue(yValue, 3);
    return ++count;
}

int kNcXY::Parse(const BlockWords& words) {
    x.ParseModal(words, count);
    y.ParseModal(words, count);
    return ++count;
}

void kNcXY::Reserve(int rows) {
    x.Reserve(rows);
    y.Reserve(rows);
}

int kNcXYZ::Set(double xValue, double yValue, double zValue) {
    kNcXY::Set(xValue, yValue);
    z.SetValue(zValue, 3);
    return count;
}

int kNcXYZ::Parse(const BlockWords& words) {
    kNcXY::Parse(words);
    // The base has advanced count already, so even a first block without this word takes the carry
    // path; an empty word then appends an empty text, just as x and y do.
    z.ParseModal(words, count);
    return count;
}

void kNcXYZ::Reserve(int rows) {
    kNcXY::Reserve(rows);
    z.Reserve(rows);
}

int kNcXYZIJK::Set(double xValue, double yValue, double zValue, double iValue, double jValue,
                   double kValue) {
    kNcXYZ::Set(xValue, yValue, zValue);
    i.SetValue(iValue, 3);
    j.SetValue(jValue, 3);
    k.SetValue(kValue, 3);
    return count;
}

// Offsets do not carry: after a block with I5., one without it stores I0.000. Only a first block
// without it stores an empty text.
int kNcXYZIJK::Parse(const BlockWords& words) {
    kNcXYZ::Parse(words);
    i.ParseOrDefault(words, kOffsetDefaults[0]);
    j.ParseOrDefault(words, kOffsetDefaults[1]);
    k.ParseOrDefault(words, kOffsetDefaults[2]);
    return count;
}

// For a block without offsets whose axis values are read already. Each non-empty text must be a
// view standing right after its address, because the word steps back over the address to take the
// whole word.
int kNcXYZIJK::ParseAxes(const std::string_view (&valueTexts)[3], const double (&values)[3]) {
    kNcWord* const axes[] = {&x, &y, &z};
    for (int axis = 0; axis < 3; ++axis) {
        if (valueTexts[axis].empty()) {
            axes[axis]->Carry();
        } else {
            axes[axis]->ParseValueText(valueTexts[axis], values[axis]);
        }
    }
    kNcWord* const offsets[] = {&i, &j, &k};
    for (int axis = 0; axis < 3; ++axis) {
        offsets[axis]->ParseAbsent(kOffsetDefaults[axis]);
    }
    return ++count;
}

void kNcXYZIJK::Reserve(int rows) {
    kNcXYZ::Reserve(rows);
    i.Reserve(rows);
    j.Reserve(rows);
    k.Reserve(rows);
}

int kNcTool::Set(int tValue, int hValue, int dValue, int digits) {
    t.SetValue(tValue, digits);
    h.SetValue(hValue, digits);
    d.SetValue(dValue, digits);
    return ++count;
}

int kNcTool::Parse(const BlockWords& words) {
    t.ParseModal(words, count);
    h.ParseModal(words, count);
    d.ParseModal(words, count);
    s.ParseModal(words, count);
    return ++count;
}

int kNcTool::Carry() {
    for (kNcWord* word : {&t, &h, &d, &s}) {
        word->Carry();
    }
    return ++count;
}

void kNcTool::Reserve(int rows) {
    t.Reserve(rows);
    h.Reserve(rows);
    d.Reserve(rows);
    s.Reserve(rows);
}

int kNcNumber::Set(int nValue, int digits) {
    n.SetValue(nValue, digits);
    return ++count;
}

int kNcNumber::Parse(const BlockWords& words) {
    n.ParseModal(words, count);
    return ++count;
}

int kNcNumber::ParseValueText(std::string_view valueText, double value) {
    if (valueText.empty()) {
        n.Carry();
    } else {
        n.ParseValueText(valueText, value);
    }
    return ++count;
}

void kNcNumber::Reserve(int rows) {
    n.Reserve(rows);
}

int kNcFeed::Parse(const BlockWords& words) {
    if (f.ExtractValueText(words).empty() && count > 0) {
        return Carry();
    }
    f.Parse(words);
    std::string_view feedText = f.GetLastText();
    // Declared outside the branch because feedText may view it until both lists have been filled.
    String cleaned;
    if (NeedsCleaning(feedText)) {
        cleaned = RemoveDelimited(RemoveBlanks(feedText), "//", {});
        feedText = cleaned;
    }
    feedTexts.Add(feedText);
    // A feed text that is not empty still starts with its F.
    feedValues.Add(feedText.empty() ? feedText : feedText.substr(1));
    // Also 1 for a first block without a feed, which has nothing to repeat.
    givenFlags.Add(1);
    return ++count;
}

int kNcFeed::Carry() {
    // F repeats its last text, and with it the forms of that text.
    f.Carry();
    feedTexts.RepeatLast();
    feedValues.RepeatLast();
    givenFlags.Add(0);
    return ++count;
}

std::string_view kNcFeed::GetFeedText(int row) const {
    if (row <= 0) {
        return {};
    }
    // Rows count from 1: row 3 reads entry 2.
    return feedValues.Get(row - 1);
}

int kNcFeed::GetFeed(int index) const {
    if (index == 0) {
        return 0;
    }
    // The fraction is dropped: F120.7 gives 120.
    return TruncateToInt(f.Get(index));
}

void kNcFeed::Reserve(int rows) {
    f.Reserve(rows);
    feedTexts.Reserve(rows);
    feedValues.Reserve(rows);
    givenFlags.Reserve(rows);
}

}  // namespace chordmill
