#pragma once

#include <cstdint>

#include "nc/GCodeTable.h"
#include "nc/Ncword.h"
#include "platform/String.h"

namespace chordmill {

// The height the table assumes the tool stands at before the program, after a tool change
// and after a subprogram returns.
inline constexpr double kHomeZ = 500.0;

// The M code that changes the tool and the position a tool change sends the tool to.
struct ToolChangeRule {
    int code = 6;
    double x = 0.0;
    double y = 0.0;
    double z = kHomeZ;
};

// Why the program no longer tells where the machine is on an axis.
enum class UnknownCause : std::uint8_t {
    None,
    ReferenceReturn,
    MachineCoordinates,
    ToolChange,
    SubprogramCall,
    SubprogramEnd,
    ProgramEnd,
    MacroCall,
    DataSetting,
    CannedCycle,
    ComputedValue,
    CoordinateSystem,
    UnitChange,
    Skip,
};

// A mode in force under which chords cannot replace an arc: in polar coordinates (G16) X and
// Y are a radius and an angle; under scaling (G51) the control makes its own arc of the
// scaled ends, which scaled chords do not trace; in inverse time (G93) the feed of each block
// is the time it takes, which every chord would need anew.
// With absolute arc centres (G90.1) I, J and K are a place, which this program does not read.
// After a jump in the program (GOTO, WHILE, an O-word statement) a block may run again from
// another place.
enum class ChordlessMode : std::uint8_t {
    None,
    Polar,
    Scaling,
    InverseTime,
    AbsoluteCentres,
    Jumps
};

// The macro statements that make the program run other than line after line.
enum class ProgramJump : std::uint8_t { None, Loop, Goto };  // WHILE, DOn, ENDn; GOTO n
ProgramJump JumpOf(const BlockWords& code);

// In words, to follow "after the" in a message.
const char* DescribeUnknownCause(UnknownCause cause);

// What the codes of a block do to the motion of a program it is copied into, read with the
// block so that the converter need not read its text again.
// Kept for every row of a program, so a bit each.
struct MotionCodes {
    bool setsArc : 1 = false;     // its last motion code is G02 or G03 (or a G02.x, G03.x)
    bool setsMotion : 1 = false;  // G00, G01, G02, G03 or G33
    bool special : 1 = false;     // its axis words are no arc: dwell, data, reference, machine, G92
    bool cycle : 1 = false;       // a canned cycle: its axis words are a hole
    bool callsOrEndsSubprogram : 1 = false;  // M98 or M99
    bool callsProgram : 1 = false;           // M98, M198, G65 or G66: a subprogram or a macro
};

// Which special blocks RewriteSpecialBlocks found, and what they do to the position.
struct SpecialBlock {
    MotionCodes codes;
    bool dwell = false;              // the block's X was a dwell time, not a position
    bool holdsDwell = false;         // G04, with a time in X or not
    bool toolChange = false;         // the block changes the tool
    bool motionless = false;         // it sets data or calls a macro: the tool stays
    bool coordinateSetting = false;  // G92: the axes it names take its values (motionless)
    bool positionsAxes = true;       // its axis words in absolute mode are where the tool goes
    unsigned namedAxes = 0;          // axes whose letter the code text holds (bit per axis)
    unsigned unreadableAxes = 0;     // named with a variable or an expression (X#1)
    unsigned filledAxes = 0;         // axes the return to absolute mode filled in
    unsigned unknownAxes = 0;        // axes whose machine position the block leaves unknown
    UnknownCause cause = UnknownCause::None;
    // Axes whose coordinates a new coordinate system changes (G52, G68, G51, polar
    // coordinates and their ends); the block's own absolute positions still count.
    unsigned shiftedAxes = 0;
    UnknownCause shiftCause = UnknownCause::CoordinateSystem;
    bool namesWorkOffset = false;                   // G54 to G59, G54.1: another may be selected
    ModeSwitch polar = ModeSwitch::Kept;            // G16 on, G15 off
    ModeSwitch scaling = ModeSwitch::Kept;          // G51 on, G50 off
    ModeSwitch inverseTime = ModeSwitch::Kept;      // G93 on, G94 and G95 off
    ModeSwitch absoluteCentres = ModeSwitch::Kept;  // G90.1 on, G91.1 off
    ModeSwitch inch = ModeSwitch::Kept;             // G20 on, G21 off
    bool rewritten = false;                         // the working text is no longer the code text
};

// Turns the code text of a block into the working text that the word groups read, for the
// blocks whose words do not say where the tool goes: a dwell's X is a time, a reference
// return's axis words are not positions, data settings, macro calls and the settings of a
// coordinate system (G52, G68, G51, G51.1, G50.1) move nothing, a tool
// change and a subprogram end move the tool without saying so, and a block that returns to
// absolute mode carries the position reached so far (previousEnd: X, Y, Z) for every axis it
// does not program. A coordinate setting (G92) is left for the motion to read. written holds
// the words of working as given, and no longer fits working once it is rewritten.
SpecialBlock RewriteSpecialBlocks(String& working, const BlockWords& written,
                                  const ToolChangeRule& toolChange, const double (&previousEnd)[3]);

}  // namespace chordmill
