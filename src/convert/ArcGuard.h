#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace chordmill {

// Why the guard thinks a block could move the machine on a circle.
enum class GuardReason {
    MovesOnArc,     // a block that moves while G02/G03 (or a mode it cannot tell) is in force
    CirclePocket,   // G12/G13
    OtherDialect,   // a circle of another control's language (CR=, CIP, CT, a Heidenhain C)
    CallInArcMode,  // a subprogram or macro called while G02/G03 is in force
};

// The motion mode the guard follows; Unknown where a G word is not a plain number.
enum class GuardMotion { Linear, Arc, Unknown };

struct GuardFinding {
    GuardReason reason;
    std::string word;  // the word that made it fire, as written
};

// Reads NC text as a control might, block by block, and tells where a block could move on a
// circle. Written apart from the program reader on purpose and deliberately pessimistic: case
// does not matter, blanks may stand inside a word, a value may be a number, a variable, a
// bracket or a name after "=", and whatever it cannot read counts as a move. It follows the
// motion mode (G00 to G03, canned cycles, G80) across the blocks it is given.
class ArcGuard {
  public:
    std::optional<GuardFinding> Check(std::string_view line);
    // A block the run copied as the arc it is: it may move on an arc, and the mode it leaves
    // is followed, but nothing else in it may move on a circle.
    std::optional<GuardFinding> CheckKeptArc(std::string_view line);
    // The block just written moved in G01 (chord lines), which also ends a canned cycle.
    void NoteLinearMove() {
        motion_ = GuardMotion::Linear;
        cycle_ = false;
    }
    // Whether a block of axis words would be read as an arc now.
    bool MayMoveOnArc() const { return motion_ != GuardMotion::Linear && !cycle_; }

  private:
    GuardMotion motion_ = GuardMotion::Linear;
    bool cycle_ = false;
};

// "line N of the converted program ...": what the guard's finding means, in words.
std::string DescribeGuardFinding(const GuardFinding& finding);

}  // namespace chordmill
