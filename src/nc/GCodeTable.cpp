/*
 * Sorts a single G word into a GCode record: the modal group it sets, what it does to the axis
 * words of its block, and the modes it switches. The record starts from its defaults, so a case
 * writes only what differs from them. The switch goes by the whole part of the number, and a case
 * looks at the value or the text again where a decimal code means something else. No state is kept
 * between calls; kNcGCode uses the group to pick the column a word is stored in.
 */
#include "nc/GCodeTable.h"

#include <cmath>

namespace chordmill {

namespace {

// Called just from cases that do set the mode, so Off is a real switch off; codes that leave a
// mode alone keep the default Kept.
ModeSwitch OnWhen(bool on) {
    return on ? ModeSwitch::On : ModeSwitch::Off;
}

}  // namespace

// Decimals that no case singles out share the record of their whole code: G02.4 truncates to 2 and
// comes back as an arc of the motion group.
GCode GCodeOf(std::string_view valueText, double value) {
    GCode code;
    const double whole = std::trunc(value);
    // The range test is negated so that a NaN fails it too; the cast to int below then sees 0 to
    // 99 only.
    if (valueText.empty() || !(whole >= 0 && whole < 100)) {
        return code;
    }
    code.known = true;
    switch (static_cast<int>(whole)) {
        case 0:
        case 1:
        case 2:
        case 3:
            code.group = GGroup::Motion;
            code.arc = whole >= 2;
            // Store in kNcGCode adds a G80 to a block with such a code and no cycle word; G33
            // lacks the flag and leaves the cycle standing.
            code.endsCycle = true;
            break;
        case 33:
            code.group = GGroup::Motion;
            break;
        case 4:
            code.group = GGroup::NonModal;
            code.effect = GEffect::Dwell;
            break;
        case 5:
            // G05.1 looks ahead; plain G05 runs a program of binary data.
            code.known = value != whole;
            break;
        // Listed only to stay known: without these cases the default would clear the flag.
        case 8:   // look-ahead
        case 9:   // exact stop for one block
        case 22:  // stored stroke check on and off
        case 23:
        case 25:  // spindle speed fluctuation check on and off
        case 26:
        case 61:  // exact stop mode
        case 62:  // automatic corner override
        case 63:  // tapping mode
        case 64:  // cutting mode
        case 97:  // constant spindle speed
            break;
        case 10:
            code.effect = GEffect::DataSetting;
            break;
        case 12:
        case 13:
            code.effect = GEffect::CircleCycle;
            break;
        case 15:
        case 16:
            // G16 counts as an end as well, since with this effect AxisWordsAreNoMove still lets
            // the axis words move the tool.
            code.effect = GEffect::CoordinateSystemEnd;
            code.polar = OnWhen(value == 16);
            break;
        case 17:
        case 18:
        case 19:
            code.group = GGroup::Plane;
            break;
        case 20:
        case 21:
            code.inch = OnWhen(value == 20);
            break;
        case 27:
            code.effect = GEffect::ReferenceReturn;
            break;
        case 28:
        case 29:
        case 30:
            code.group = GGroup::NonModal;
            code.effect = GEffect::ReferenceReturn;
            break;
        case 31:
        case 38:
            code.effect = GEffect::Skip;
            break;
        case 40:
        case 41:
        case 42:
            code.group = GGroup::RadiusComp;
            break;
        case 43:
        case 44:
        case 49:
            code.group = GGroup::LengthComp;
            break;
        case 50:
        case 51:
            // G50 and G51 scale; G50.1 and G51.1 mirror about the axes they name.
            if (value == 50 || value == 51) {
                code.scaling = OnWhen(value == 51);
            }
            // Only plain G50 leaves the axis words a move; 50.1, 51 and 51.1 take the other
            // branch.
            code.effect =
                value == 50 ? GEffect::CoordinateSystemEnd : GEffect::CoordinateSystemSetting;
            break;
        case 52:
            code.group = GGroup::NonModal;
            code.effect = GEffect::CoordinateSystemSetting;
            break;
        case 53:
            code.group = GGroup::NonModal;
            code.effect = GEffect::MachineCoordinates;
            break;
        case 54:
            // The text decides, not the number, because ReadExtraWorkOffset takes the word out by
            // that same spelling.
            code.group = valueText == "54.1" ? GGroup::ExtraWorkOffset : GGroup::WorkOffset;
            code.namesWorkOffset = true;
            break;
        case 55:
        case 56:
        case 57:
        case 58:
        case 59:
            code.group = GGroup::WorkOffset;
            code.namesWorkOffset = true;
            break;
        case 65:
            code.group = GGroup::NonModal;
            code.effect = GEffect::MacroCall;
            break;
        case 66:
        case 67:
            code.group = GGroup::MacroCall;
            break;
        case 68:
            code.effect = GEffect::CoordinateSystemSetting;
            break;
        case 69:
            code.effect = GEffect::CoordinateSystemEnd;
            break;
        case 73:
        case 74:
        case 76:
        case 81:
        case 82:
        case 83:
        case 84:
        case 85:
        case 86:
        case 87:
        case 88:
        case 89:
            code.group = GGroup::Cycle;
            code.startsCycle = true;
            break;
        case 80:
            // In the group of the cycles, so that it replaces a running one in their column.
            code.group = GGroup::Cycle;
            break;
        case 90:
        case 91:
            // G90.1 and G91.1 say how I, J and K are read, not the axis words.
            if (value == whole) {
                code.group = GGroup::DistanceMode;
            } else {
                // 90.1 gives On and 91.1 Off; the group stays None, so the distance mode in force
                // is untouched.
                code.absoluteCentres = OnWhen(value < 91);
            }
            break;
        case 92:
            code.group = GGroup::NonModal;
            code.effect = value == 92 ? GEffect::CoordinateSetting : GEffect::DataSetting;
            break;
        case 93:
        case 94:
        case 95:
            code.inverseTime = OnWhen(value == 93);
            break;
        case 98:
        case 99:
            code.group = GGroup::ReturnLevel;
            break;
        default:
            // Takes back the flag set before the switch: G34 ends here, with no group and no
            // effect.
            code.known = false;
            break;
    }
    return code;
}

}  // namespace chordmill
