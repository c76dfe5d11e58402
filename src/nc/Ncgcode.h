#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "nc/GCodeTable.h"
#include "nc/Ncword.h"
#include "platform/String.h"

namespace chordmill {

// The G word in force in every block, for each of eleven modal groups. Entry n of every
// group word belongs to block n; block 0 holds the defaults.
class kNcGCode {
  public:
    kNcGCode();

    // Appends the defaults of every group (G28 G00 G17 G90 G40 G49 G80 G98 G66 G54 G54.1P1).
    void SetDefaults();
    // Reads every G word of block (codes of no group are passed over), then stores one entry
    // in every group: the last word of the group that the block wrote, else the group's
    // previous text; a G00 to G03 ends a canned cycle. Answers count.
    int Parse(const BlockWords& words);
    int Parse(std::string_view block) { return Parse(BlockWords(block)); }
    // Parse for a block whose only G word is a motion code, read already: valueText is the
    // text after its G (01), value its number. An empty valueText: a block without G words.
    int ParseMotion(std::string_view valueText, double value);
    // Stores text in word; an empty text repeats the word's last text once a block exists.
    void UpdateWord(kNcWord& word, std::string_view text) {
        if (text.empty() && count > 0) {
            word.Carry();
        } else {
            word.Parse(text);
        }
    }
    void Reserve(int rows);
    // Whether the value of a G word (the text after the G) starts a canned cycle.
    static bool StartsCycle(std::string_view valueText);

    kNcWord nonModal{"G", 0};
    kNcWord motion{"G", 0};
    kNcWord plane{"G", 0};
    kNcWord distanceMode{"G", 0};
    kNcWord radiusComp{"G", 0};
    kNcWord lengthComp{"G", 0};
    kNcWord cycle{"G", 0};
    kNcWord returnLevel{"G", 0};
    kNcWord macroCall{"G", 0};
    kNcWord workOffset{"G", 0};
    kNcWord extraWorkOffset{"G54.1P", 0};
    int count = 0;
    String address = "G";

  private:
    static constexpr std::size_t kGroupCount = kGGroupCount;
    static constexpr std::size_t kNoGroup = kGroupCount;

    // The word of each group that a block wrote: its value text (right after its G) and value.
    struct GroupWords {
        std::array<bool, kGroupCount> found{};
        std::array<std::string_view, kGroupCount> valueTexts{};
        std::array<double, kGroupCount> values{};
    };
    // Stores one entry in every group from what a block wrote.
    int Store(GroupWords& words);
    std::array<kNcWord*, kGroupCount> Groups();
    // The group of a G word from its value text and value (ValueOfText of the text).
    static std::size_t GroupOf(std::string_view valueText, double value);
    std::string_view ReadExtraWorkOffset(std::string_view rest);

    // The G54.1 word of the block being read, kept to reuse its buffer.
    String extraText_;
};

}  // namespace chordmill
