#include "interpreter/BlockRewriting.h"

#include <string_view>

#include "nc/Ncgcode.h"
#include "nc/Ncword.h"
#include "util/Utility.h"

namespace {

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// "G4" is also found in G40 to G49, so only a block whose G words read as a dwell is one.
bool IsDwellWithTime(std::string_view working) {
    if (!Contains(working, "G04") && !Contains(working, "G4")) {
        return false;
    }
    kNcGCode block;
    block.Parse(working);
    return TruncateToInt(block.nonModal.Get(1)) == 4 && Contains(working, "X");
}

bool IsToolChange(std::string_view working, int code) {
    static const kNcWord mWord("M", 0);
    const std::string_view firstM = mWord.ExtractValueText(working);
    return !firstM.empty() && TruncateToInt(TextToNumber(firstM, 1)) == code;
}

}  // namespace

SpecialBlock RewriteSpecialBlocks(String& working, const ToolChangeRule& toolChange,
                                  const double (&previousEnd)[3]) {
    SpecialBlock found;
    if (IsDwellWithTime(working)) {
        found.dwell = true;
        const double milliseconds = NumberAfter(working, "X") * 1000;
        working = "G04P" + FormatInt(TruncateToInt(milliseconds), 1);
    }
    if (Contains(working, "G28")) {
        working = "G28";
    }
    if (IsToolChange(working, toolChange.code)) {
        found.toolChange = true;
        // Words are read from their first occurrence, so axis words of the block still win.
        working += 'X';
        AppendReal(working, toolChange.x, 3);
        working += 'Y';
        AppendReal(working, toolChange.y, 3);
        working += 'Z';
        AppendReal(working, toolChange.z, 3);
    }
    if (Contains(working, "M99")) {
        working += "\nG90G00X0Y0Z500.";
    }
    if (Contains(working, "G92")) {
        working += "\nG91G00X0Y0Z0.";
    }
    if (Contains(working, "G90")) {
        const char letters[] = {'X', 'Y', 'Z'};
        for (int axis = 0; axis < 3; ++axis) {
            if (working.find(letters[axis]) == String::npos) {
                working += letters[axis];
                AppendReal(working, previousEnd[axis], 5);
            }
        }
    }
    return found;
}
