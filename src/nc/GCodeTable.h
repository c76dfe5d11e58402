#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace chordmill {

// Whether a block turns a mode on, off, or leaves it as it was.
enum class ModeSwitch : std::uint8_t { Kept, On, Off };

// The modal groups the table keeps, in the order of kNcGCode's members.
enum class GGroup : std::uint8_t {
    NonModal,
    Motion,
    Plane,
    DistanceMode,
    RadiusComp,
    LengthComp,
    Cycle,
    ReturnLevel,
    MacroCall,
    WorkOffset,
    ExtraWorkOffset,
    None,  // a code of no group the table keeps (G10, G21, G61, ...)
};
inline constexpr std::size_t kGGroupCount = static_cast<std::size_t>(GGroup::None);

// What a G code does to the meaning of its block's axis words.
enum class GEffect : std::uint8_t {
    None,
    Dwell,                    // G04: X is a time
    ReferenceReturn,          // G27 to G30: the words name the axes that go home
    Skip,                     // G31, G38.x: the move ends where a signal stops it
    MachineCoordinates,       // G53
    CoordinateSetting,        // G92: the axes named are where the tool stands from now on
    DataSetting,              // G10, G92.1 and its kin
    MacroCall,                // G65: the words are arguments
    CoordinateSystemSetting,  // G52, G68, G51, G51.1, G50.1: an origin, a centre, a mirror axis
    CoordinateSystemEnd,      // G50, G69, G15, G16: another coordinate system, no axis words
    CircleCycle,              // G12, G13: circles the control cuts by rules of its own
};

// Everything this program knows of one G code: the one place that says which codes exist,
// which group they set, which take axis words that are not a move, which start a canned
// cycle and which set the units. The arc guard keeps a list of its own on purpose: it must
// not share the reader's mistakes.
struct GCode {
    bool known = false;  // a code this program knows what it does; no other is carried on chords
    GGroup group = GGroup::None;
    GEffect effect = GEffect::None;
    bool arc = false;              // G02, G03 and the controls' own curves G02.x, G03.x
    bool startsCycle = false;      // G73 to G89 but G80
    bool endsCycle = false;        // G00 to G03: a motion code ends a canned cycle, as G80 does
    bool namesWorkOffset = false;  // G54 to G59, G54.1
    ModeSwitch polar = ModeSwitch::Kept;            // G16 on, G15 off
    ModeSwitch scaling = ModeSwitch::Kept;          // G51 on, G50 off
    ModeSwitch inverseTime = ModeSwitch::Kept;      // G93 on, G94 and G95 off
    ModeSwitch absoluteCentres = ModeSwitch::Kept;  // G90.1 on, G91.1 off
    ModeSwitch inch = ModeSwitch::Kept;             // G20 on, G21 off

    // Its axis words say where the tool goes, or the block moves by some other rule.
    bool AxisWordsAreNoMove() const {
        return effect != GEffect::None && effect != GEffect::CoordinateSystemEnd;
    }
};

// The code of a G word from the text after its G (01, 54.1) and that text's value.
GCode GCodeOf(std::string_view valueText, double value);

}  // namespace chordmill
