#include "nc/Ncgcode.h"

#include <cmath>
#include <utility>

#include "nc/GCodeTable.h"
#include "util/NumberText.h"

namespace chordmill {

namespace {

constexpr std::size_t kMotion = static_cast<std::size_t>(GGroup::Motion);
constexpr std::size_t kCycle = static_cast<std::size_t>(GGroup::Cycle);
constexpr std::size_t kExtraWorkOffset = static_cast<std::size_t>(GGroup::ExtraWorkOffset);

constexpr std::string_view kExtraWord = "G54.1";

}  // namespace

kNcGCode::kNcGCode() {
    SetDefaults();
}

void kNcGCode::SetDefaults() {
    nonModal.SetValue(28, 2);
    motion.SetValue(0, 2);
    plane.SetValue(17, 2);
    distanceMode.SetValue(90, 2);
    radiusComp.SetValue(40, 2);
    lengthComp.SetValue(49, 2);
    cycle.SetValue(80, 2);
    returnLevel.SetValue(98, 2);
    macroCall.SetValue(66, 2);
    workOffset.SetValue(54, 2);
    extraWorkOffset.SetValue(1, 1);
    ++count;
}

int kNcGCode::Parse(const BlockWords& words) {
    const std::string_view block = words.Block();
    GroupWords written;
    // The words are read from the left and the last word of a group wins. A G54.1 word counts
    // as removed, so the search goes on after it.
    std::size_t at = words.Find('G');
    while (at != std::string_view::npos) {
        const ValueRead read = ReadValueAt(block, at + 1);
        const std::string_view valueText = read.text;
        const double value = valueText.empty() ? NoValue : read.value;
        const std::size_t group = GroupOf(valueText, value);
        std::size_t next = at + 1 + valueText.size();
        // A G code of no group (G10, G21, G61, ...) is passed over, as a control does.
        if (group != kNoGroup) {
            written.found[group] = true;
            if (group == kExtraWorkOffset) {
                next = at + ReadExtraWorkOffset(block.substr(at)).size();
            } else {
                written.valueTexts[group] = valueText;
                written.values[group] = value;
            }
        }
        at = block.find('G', next);
    }
    return Store(written);
}

int kNcGCode::ParseMotion(std::string_view valueText, double value) {
    GroupWords written;
    if (!valueText.empty()) {
        written.found[kMotion] = true;
        written.valueTexts[kMotion] = valueText;
        written.values[kMotion] = value;
    }
    return Store(written);
}

int kNcGCode::Store(GroupWords& written) {
    if (written.found[kMotion] && !written.found[kCycle] &&
        GCodeOf(written.valueTexts[kMotion], written.values[kMotion]).endsCycle) {
        written.found[kCycle] = true;
        written.valueTexts[kCycle] = std::string_view("G80").substr(1);
        written.values[kCycle] = 80;
    }
    const std::array<kNcWord*, kGroupCount> groups = Groups();
    for (std::size_t group = 0; group < kGroupCount; ++group) {
        if (!written.found[group]) {
            UpdateWord(*groups[group], {});
        } else if (group == kExtraWorkOffset) {
            groups[group]->Parse(extraText_);
        } else {
            groups[group]->ParseValueText(written.valueTexts[group], written.values[group]);
        }
    }
    return ++count;
}

void kNcGCode::Reserve(int rows) {
    for (kNcWord* word : Groups()) {
        word->Reserve(rows);
    }
}

std::array<kNcWord*, kNcGCode::kGroupCount> kNcGCode::Groups() {
    return {&nonModal, &motion,      &plane,     &distanceMode, &radiusComp,     &lengthComp,
            &cycle,    &returnLevel, &macroCall, &workOffset,   &extraWorkOffset};
}

bool kNcGCode::StartsCycle(std::string_view valueText) {
    return !valueText.empty() && GCodeOf(valueText, ValueOfText(valueText)).startsCycle;
}

std::size_t kNcGCode::GroupOf(std::string_view valueText, double value) {
    return static_cast<std::size_t>(GCodeOf(valueText, value).group);
}

// Takes the G54.1 word at the start of rest with its P number and answers the text taken, which
// the group then reads: G54.1P3 gives 3, while G54.1P#5 (a variable) gives NoValue. A P number
// written otherwise than it reads back (no P, G54.1 P2, P02, P#01) cannot be found again in
// the block, so only G54.1 goes and the group reads NoValue; the word must go either way, or
// the block would be read forever.
std::string_view kNcGCode::ReadExtraWorkOffset(std::string_view rest) {
    // The P number ends before the next G word; reading no further keeps long blocks linear.
    const std::string_view word = rest.substr(0, rest.find('G', 1));
    extraText_ = kExtraWord;
    for (const std::string_view prefix :
         {std::string_view("G54.1P#"), std::string_view("G54.1P")}) {
        if (word.starts_with(prefix)) {
            String written =
                String(prefix) + FormatInt(TruncateToInt(NumberAfter(word, prefix)), 1);
            if (word.starts_with(written)) {
                extraText_ = std::move(written);
            }
            break;
        }
    }
    return extraText_;
}

}  // namespace chordmill
