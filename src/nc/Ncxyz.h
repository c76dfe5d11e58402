#pragma once

#include <string_view>

#include "nc/Ncword.h"
#include "nc/TextPool.h"
#include "nc/Vlist.h"
#include "platform/String.h"

namespace chordmill {

// The word groups read from every block besides the G words. Each group counts the rows it
// stored; entry n of its words is row n once Set has stored row 0 (S and the feed group
// have no Set, so their entry n is row n + 1). Derived groups hide Set and Parse of their
// base and call it first.

class kNcXY {
  public:
    int Set(double xValue, double yValue);  // 3 decimals; answers count
    int Parse(const BlockWords& words);     // X and Y modal; answers count
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    void Reserve(int rows);

    kNcWord x{"X", 1};
    kNcWord y{"Y", 1};
    int count = 0;
};

class kNcXYZ : public kNcXY {
  public:
    int Set(double xValue, double yValue, double zValue);
    int Parse(const BlockWords& words);
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    void Reserve(int rows);

    kNcWord z{"Z", 1};
};

// Adds the arc centre offsets, which are not modal: a block without one stores 0 (the
// text I0.000) once the word holds a text.
class kNcXYZIJK : public kNcXYZ {
  public:
    int Set(double xValue, double yValue, double zValue, double iValue, double jValue,
            double kValue);
    int Parse(const BlockWords& words);
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    // Parse for a block that writes axis words and no other word of the group, read already:
    // the value text of each axis (right after its letter) and its value. An empty text
    // carries the axis.
    int ParseAxes(const std::string_view (&valueTexts)[3], const double (&values)[3]);
    void Reserve(int rows);

    kNcWord i{"I", 1};
    kNcWord j{"J", 1};
    kNcWord k{"K", 1};
};

// T, H, D and S, all modal. Set stores T, H and D only. The block texts are not kept: the
// caller already holds every line.
class kNcTool {
  public:
    int Set(int tValue, int hValue, int dValue, int digits);
    int Parse(const BlockWords& words);
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    // Parse for a block without these words, once a row is stored.
    int Carry();
    void Reserve(int rows);

    kNcWord t{"T", 0};
    kNcWord h{"H", 0};
    kNcWord d{"D", 0};
    kNcWord s{"S", 0};
    int count = 0;
};

// The sequence number N, modal.
class kNcNumber {
  public:
    int Set(int nValue, int digits);
    int Parse(const BlockWords& words);
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    // Parse for a block whose N was read already: its value text (right after the N) and
    // value; an empty text carries N, once a row is stored.
    int ParseValueText(std::string_view valueText, double value);
    void Reserve(int rows);

    kNcWord n{"N", 0};
    int count = 0;
};

// The feed F, modal, with the feed text of every block read (entry n is row n + 1).
class kNcFeed {
  public:
    // Stores F modally, its text without blanks and without anything from "//" on in
    // feedTexts, that text without its F in feedValues, and whether the block gave F itself
    // (or was the first block) in givenFlags. Answers count.
    int Parse(const BlockWords& words);
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    // Parse for a block without F, once a block is stored.
    int Carry();
    // The feed written in or carried into row (row 0: empty), without its F: 800. for
    // F800.; empty while no block had an F. Rows beyond those read clamp to the last.
    std::string_view GetFeedText(int row) const;
    // 0 for index 0, else entry index of f (clamped; entry n is row n + 1) truncated toward
    // zero.
    int GetFeed(int index) const;
    void Reserve(int rows);

    kNcWord f{"F", 1};
    String address = "F";
    kTextColumn feedTexts;
    kTextColumn feedValues;
    kIntList givenFlags;
    int count = 0;
};

}  // namespace chordmill
