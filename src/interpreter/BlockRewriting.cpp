#include "interpreter/BlockRewriting.h"

#include <cmath>
#include <string_view>
#include <utility>

#include "interpreter/Plane.h"
#include "nc/Ncword.h"
#include "util/NumberText.h"

namespace chordmill {

namespace {

constexpr unsigned kAllAxes = 0b111;

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

// The G codes of a block that change what its axis words mean, found in one pass.
struct BlockCodes {
    bool referenceReturn = false;  // G28, G30, and G27 and G29 that go by the reference
    bool skip = false;  // G31 and the probe moves G38.x: the move ends where a signal stops it
    bool machineCoordinates = false;  // G53
    bool coordinateSetting = false;   // G92
    bool dataSetting = false;         // G10, G92.1 and its kin
    bool macroCall = false;           // G65
    // G52, G68, G51, G51.1, G50.1: their axis words are an origin, a centre or a mirror axis.
    bool coordinateSystemSetting = false;
    bool coordinateSystemChange = false;  // those and G50, G69, G15, G16
    ModeSwitch polar = ModeSwitch::Kept;
    ModeSwitch scaling = ModeSwitch::Kept;
    ModeSwitch inverseTime = ModeSwitch::Kept;
    ModeSwitch absoluteCentres = ModeSwitch::Kept;
    ModeSwitch inch = ModeSwitch::Kept;
    bool namesWorkOffset = false;
    MotionCodes motion;
    // The text holds "G4" or "G04", or "G90": every such text starts a G word.
    bool mentionsDwell = false;
    bool mentionsAbsolute = false;
    // The number of the block's last code of the non-modal group (G04, G28, G92, ...), which
    // the table stores for the block; -1 without one.
    int lastNonModal = -1;
    String gWords;  // every G word, as written
};

BlockCodes CodesOf(const BlockWords& code) {
    BlockCodes codes;
    ForEachWord(code, 'G', [&codes](std::string_view word, double number) {
        codes.gWords += word;
        codes.mentionsDwell =
            codes.mentionsDwell || word.starts_with("G4") || word.starts_with("G04");
        codes.mentionsAbsolute = codes.mentionsAbsolute || word.starts_with("G90");
        const GCode g = GCodeOf(word.substr(1), number);
        if (g.group == GGroup::NonModal) {
            codes.lastNonModal = TruncateToInt(number);
        }
        codes.motion.callsProgram =
            codes.motion.callsProgram || TruncateToInt(number) == 65 || TruncateToInt(number) == 66;
        if (g.startsCycle) {
            codes.motion.cycle = true;
        } else if (g.group == GGroup::Motion) {
            codes.motion.setsArc = g.arc;
            codes.motion.setsMotion = true;
        } else if (g.AxisWordsAreNoMove()) {
            codes.motion.special = true;
        }
        switch (g.effect) {
            case GEffect::DataSetting:
                codes.dataSetting = true;
                break;
            case GEffect::ReferenceReturn:
                codes.referenceReturn = true;
                break;
            case GEffect::Skip:
                codes.skip = true;
                break;
            case GEffect::MachineCoordinates:
                codes.machineCoordinates = true;
                break;
            case GEffect::MacroCall:
                codes.macroCall = true;
                break;
            case GEffect::CoordinateSetting:
                codes.coordinateSetting = true;
                break;
            case GEffect::CoordinateSystemSetting:
                codes.coordinateSystemSetting = true;
                codes.coordinateSystemChange = true;
                break;
            case GEffect::CoordinateSystemEnd:
                codes.coordinateSystemChange = true;
                break;
            case GEffect::None:
            case GEffect::Dwell:
            case GEffect::CircleCycle:
                break;
        }
        codes.namesWorkOffset = codes.namesWorkOffset || g.namesWorkOffset;
        for (auto [mode, set] :
             {std::pair{&codes.polar, g.polar}, std::pair{&codes.scaling, g.scaling},
              std::pair{&codes.inverseTime, g.inverseTime},
              std::pair{&codes.absoluteCentres, g.absoluteCentres},
              std::pair{&codes.inch, g.inch}}) {
            if (set != ModeSwitch::Kept) {
                *mode = set;
            }
        }
    });
    return codes;
}

// The M codes that send the tool where the program does not say.
struct MCodes {
    bool toolChange = false;
    bool subprogramCall = false;  // M98
    bool programCall = false;     // M98 or M198
    bool subprogramEnd = false;   // M99
    // M02, M30: what follows in the file (a subprogram) starts wherever its caller stands.
    bool programEnd = false;
};

MCodes MCodesOf(const BlockWords& code, int toolChangeCode) {
    MCodes codes;
    ForEachWord(code, 'M', [&](std::string_view, double value) {
        const int number = TruncateToInt(value);
        codes.toolChange = codes.toolChange || number == toolChangeCode;
        codes.subprogramCall = codes.subprogramCall || number == 98;
        codes.programCall = codes.programCall || number == 98 || number == 198;
        codes.subprogramEnd = codes.subprogramEnd || number == 99;
        codes.programEnd = codes.programEnd || number == 2 || number == 30;
    });
    return codes;
}

// "G4" is also found in G40 to G49, so only a block whose G words read as a dwell is one.
bool HoldsDwell(const BlockCodes& codes) {
    return codes.mentionsDwell && codes.lastNonModal == 4;
}

bool IsToolChange(std::string_view working, int code) {
    static const kNcWord mWord("M", 0);
    const std::string_view firstM = mWord.ExtractValueText(working);
    return !firstM.empty() && TruncateToInt(TextToNumber(firstM, 1)) == code;
}

void LeaveUnknown(SpecialBlock& found, unsigned axes, UnknownCause cause) {
    if (axes != 0) {
        found.unknownAxes |= axes;
        found.cause = cause;
    }
}

// name followed by a digit somewhere in code: END1, DO2.
bool HoldsNumbered(std::string_view code, std::string_view name) {
    for (std::size_t at = code.find(name); at != std::string_view::npos;
         at = code.find(name, at + 1)) {
        if (at + name.size() < code.size() && IsDigit(code[at + name.size()])) {
            return true;
        }
    }
    return false;
}

// An O-word statement (O100 SUB, O<probe> CALL, O101 IF [..], O102 WHILE [..]): a subroutine,
// a call, a branch or a loop, whose blocks run from places the table cannot follow.
bool IsOWordStatement(std::string_view code) {
    std::size_t at = code.find_first_not_of(" \t");
    if (at == std::string_view::npos || code[at] != 'O') {
        return false;
    }
    ++at;
    if (at < code.size() && code[at] == '<') {
        at = code.find('>', at);
        if (at == std::string_view::npos) {
            return false;
        }
        ++at;
    } else {
        while (at < code.size() && IsDigit(code[at])) {
            ++at;
        }
    }
    at = code.find_first_not_of(" \t", at);
    return at != std::string_view::npos && at + 1 < code.size() && code[at] >= 'A' &&
           code[at] <= 'Z' && code[at + 1] >= 'A' && code[at + 1] <= 'Z';
}

}  // namespace

ProgramJump JumpOf(const BlockWords& code) {
    // Every statement holds an O or an E: most blocks need no search.
    if (code.Find('O') == std::string_view::npos && code.Find('E') == std::string_view::npos) {
        return ProgramJump::None;
    }
    const std::string_view text = code.Block();
    if (text.find("GOTO") != std::string_view::npos) {
        return ProgramJump::Goto;
    }
    return text.find("WHILE") != std::string_view::npos || HoldsNumbered(text, "END") ||
                   HoldsNumbered(text, "DO") || IsOWordStatement(text)
               ? ProgramJump::Loop
               : ProgramJump::None;
}

const char* DescribeUnknownCause(UnknownCause cause) {
    switch (cause) {
        case UnknownCause::None:
            break;
        case UnknownCause::ReferenceReturn:
            return "reference return";
        case UnknownCause::MachineCoordinates:
            return "move in machine coordinates";
        case UnknownCause::ToolChange:
            return "tool change";
        case UnknownCause::SubprogramCall:
            return "subprogram call";
        case UnknownCause::SubprogramEnd:
            return "subprogram end";
        case UnknownCause::ProgramEnd:
            return "program end";
        case UnknownCause::MacroCall:
            return "macro call";
        case UnknownCause::DataSetting:
            return "data setting";
        case UnknownCause::CannedCycle:
            return "canned cycle";
        case UnknownCause::ComputedValue:
            return "position computed by the control";
        case UnknownCause::CoordinateSystem:
            return "change of coordinate system";
        case UnknownCause::UnitChange:
            return "change of units";
        case UnknownCause::Skip:
            return "skip move";
    }
    return "";
}

SpecialBlock RewriteSpecialBlocks(String& working, const BlockWords& written,
                                  const ToolChangeRule& toolChange,
                                  const double (&previousEnd)[3]) {
    SpecialBlock found;
    for (int axis = 0; axis < 3; ++axis) {
        const std::size_t at = written.Find(kAxisLetters[axis]);
        if (at == String::npos) {
            continue;
        }
        found.namedAxes |= 1u << axis;
        // A variable or an expression: the control knows the value, the table does not.
        if (ComputedValueAt(working, at + 1)) {
            found.unreadableAxes |= 1u << axis;
            LeaveUnknown(found, 1u << axis, UnknownCause::ComputedValue);
        }
    }
    const BlockCodes codes = CodesOf(written);
    const MCodes mCodes = MCodesOf(written, toolChange.code);
    found.codes = codes.motion;
    found.codes.callsOrEndsSubprogram = mCodes.subprogramCall || mCodes.subprogramEnd;
    found.codes.callsProgram = found.codes.callsProgram || mCodes.programCall;
    found.holdsDwell = HoldsDwell(codes);
    const bool dwell = found.holdsDwell && written.Find('X') != std::string_view::npos;
    const bool namesM = written.Find('M') != String::npos;  // rewriting adds no M word

    if (dwell) {
        found.dwell = true;
        found.namedAxes &= ~1u;
        found.unreadableAxes &= ~1u;
        found.unknownAxes &= ~1u;
        const double milliseconds = NumberAfter(working, "X") * 1000;
        working = "G04P" + FormatInt(TruncateToInt(milliseconds), 1);
        found.rewritten = true;
    }
    // Their axis words are not positions: only the G words (the distance mode of G91 G28
    // among them) are read.
    if (codes.referenceReturn || codes.skip || codes.dataSetting || codes.macroCall ||
        codes.coordinateSystemSetting) {
        working = codes.gWords;
        found.rewritten = true;
        found.positionsAxes = false;
    }
    if (codes.referenceReturn) {
        LeaveUnknown(found, found.namedAxes != 0 ? found.namedAxes : kAllAxes,
                     UnknownCause::ReferenceReturn);
    }
    if (codes.skip) {
        LeaveUnknown(found, found.namedAxes, UnknownCause::Skip);
    }
    found.inverseTime = codes.inverseTime;
    found.absoluteCentres = codes.absoluteCentres;
    found.inch = codes.inch;
    found.namesWorkOffset = codes.namesWorkOffset;
    if (codes.coordinateSystemChange) {
        found.shiftedAxes = kAllAxes;
        found.polar = codes.polar;
        found.scaling = codes.scaling;
    }
    if (codes.coordinateSystemSetting) {
        found.motionless = true;
    }
    if (codes.dataSetting || codes.macroCall) {
        // A work offset set or a macro run may shift or move every axis.
        found.motionless = true;
        LeaveUnknown(found, kAllAxes,
                     codes.macroCall ? UnknownCause::MacroCall : UnknownCause::DataSetting);
    } else if (codes.coordinateSetting) {
        // The axes it names are where the tool is from now on; nothing moves.
        found.coordinateSetting = true;
        found.motionless = true;
        found.positionsAxes = false;
        found.unknownAxes &= ~found.namedAxes;
    }
    if (codes.machineCoordinates) {
        found.positionsAxes = false;
        LeaveUnknown(found, found.namedAxes, UnknownCause::MachineCoordinates);
    }
    if (namesM && IsToolChange(working, toolChange.code)) {
        found.toolChange = true;
        // Words are read from their first occurrence, so axis words of the block still win.
        working += 'X';
        AppendReal(working, toolChange.x, 3);
        working += 'Y';
        AppendReal(working, toolChange.y, 3);
        working += 'Z';
        AppendReal(working, toolChange.z, 3);
        found.rewritten = true;
    }
    if (mCodes.programEnd) {
        LeaveUnknown(found, kAllAxes, UnknownCause::ProgramEnd);
    }
    if (mCodes.toolChange || mCodes.subprogramCall || mCodes.subprogramEnd) {
        found.positionsAxes = false;
        LeaveUnknown(found, kAllAxes,
                     mCodes.subprogramEnd    ? UnknownCause::SubprogramEnd
                     : mCodes.subprogramCall ? UnknownCause::SubprogramCall
                                             : UnknownCause::ToolChange);
    }
    if (namesM && Contains(working, "M99")) {
        working += "\nG90G00X0Y0Z500.";
        found.rewritten = true;
    }
    if (found.rewritten ? Contains(working, "G90") : codes.mentionsAbsolute) {
        for (int axis = 0; axis < 3; ++axis) {
            if (working.find(kAxisLetters[axis]) == String::npos) {
                working += kAxisLetters[axis];
                AppendReal(working, previousEnd[axis], 5);
                found.filledAxes |= 1u << axis;
                found.rewritten = true;
            }
        }
    }
    return found;
}

}  // namespace chordmill
