#include "convert/ConvertBlocks.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "convert/ArcChecks.h"
#include "convert/ArcReport.h"
#include "convert/ArcRewrite.h"
#include "convert/ChordPipeline.h"
#include "convert/KeptArcLines.h"
#include "convert/ToleranceGuard.h"
#include "nc/GCodeTable.h"
#include "nc/Ncgcode.h"
#include "nc/Ncword.h"
#include "util/NumberText.h"
#include "util/Text.h"

namespace chordmill {

namespace {

void Record(std::vector<BlockIssue>& issues, long long& count, const kNcGeometry& geometry, int row,
            String reason) {
    ++count;
    if (issues.size() < ConversionReport::kKeptIssues) {
        issues.push_back({row, geometry.GetText(row), std::move(reason)});
    }
}

constexpr std::string_view kArcLetters = "XYZIJKR";
constexpr ByteSet kArcLetterSet(kArcLetters);

// Where a variable (#12, #[#1+1]) or an expression ([#1/2]) that starts at start ends.
std::size_t ComputedValueEnd(std::string_view code, std::size_t at) {
    if (at < code.size() && (code[at] == '+' || code[at] == '-')) {
        ++at;
    }
    while (at < code.size() && code[at] == '#') {
        ++at;
    }
    int depth = 0;
    for (; at < code.size(); ++at) {
        const char c = code[at];
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            --depth;
        } else if (depth == 0 && !(c >= '0' && c <= '9')) {
            break;
        }
    }
    return at;
}

// An arc word whose value the control computes (X#1, R[#2/2]): the table cannot know it.
std::string_view ComputedArcWord(std::string_view code) {
    // Every such value holds "#" or "[", which nearly no arc block does.
    if (code.find('#') == std::string_view::npos && code.find('[') == std::string_view::npos) {
        return {};
    }
    for (std::size_t at = 0; at < code.size(); ++at) {
        if (kArcLetterSet.Holds(code[at]) && ComputedValueAt(code, at + 1)) {
            return code.substr(at, ComputedValueEnd(code, at + 1) - at);
        }
    }
    return {};
}

bool NamesArcWord(BlockLetters letters) {
    return letters.HoldsAnyOf(BlockLetters::Of(kArcLetters));
}

// A word whose value stands at at, written as it is (C30., A#1): empty when none stands there.
std::string_view WordAt(std::string_view code, std::size_t letter) {
    const std::string_view value = ValueTextAt(code, letter + 1);
    if (!value.empty()) {
        return code.substr(letter, 1 + value.size());
    }
    return ComputedValueAt(code, letter + 1)
               ? code.substr(letter, ComputedValueEnd(code, letter + 1) - letter)
               : std::string_view();
}

// A corner rounding or chamfer (,R2. or ,C1.): the control puts it between this block's move
// and the next one.
std::string_view CornerWord(std::string_view code) {
    for (std::size_t at = code.find(','); at != std::string_view::npos;
         at = code.find(',', at + 1)) {
        if (at + 1 < code.size() && (code[at + 1] == 'R' || code[at + 1] == 'C')) {
            const std::string_view word = WordAt(code, at + 1);
            if (!word.empty()) {
                return code.substr(at, 1 + word.size());
            }
        }
    }
    return {};
}

// The second word of a letter of the arc's geometry that the block writes twice (X61. in
// X60.X61.): the table reads the first, some controls the last, others stop. letters are
// those of code: most arcs repeat none.
std::string_view RepeatedArcWord(std::string_view code, BlockLetters letters) {
    if (!letters.RepeatsAnyOf(BlockLetters::Of(kArcLetters))) {
        return {};
    }
    // One pass over the block: a search per letter would cost more than the block's bytes.
    bool seen[kArcLetters.size()]{};
    for (std::size_t at = 0; at < code.size(); ++at) {
        const char c = code[at];
        // A corner's ,R is refused on its own.
        if (!kArcLetterSet.Holds(c) || (at > 0 && code[at - 1] == ',')) {
            continue;
        }
        const std::size_t letter = kArcLetters.find(c);
        if (seen[letter]) {
            const std::string_view word = WordAt(code, at);
            if (!word.empty()) {
                return word;
            }
        }
        seen[letter] = true;
    }
    return {};
}

// A word of an arc block that its chords would drop: another axis that moves with the arc,
// or P, which some controls read as a number of turns. letters are those of code.
std::string_view DroppedArcWord(std::string_view code, BlockLetters letters) {
    static constexpr std::string_view kDroppedLetters = "ABCUVWP";
    if (!letters.HoldsAnyOf(BlockLetters::Of(kDroppedLetters))) {
        return {};
    }
    static constexpr ByteSet kDropped(kDroppedLetters);
    for (std::size_t at = kDropped.FindIn(code); at != std::string_view::npos;
         at = kDropped.FindIn(code, at + 1)) {
        const std::string_view before = code.substr(0, at);
        if (before.ends_with(',') ||
            before.substr(0, before.find_last_not_of(' ') + 1).ends_with("G54.1")) {
            continue;  // a chamfer, which CornerWord finds, or the number of a work offset
        }
        const std::string_view word = WordAt(code, at);
        if (!word.empty()) {
            return word;
        }
    }
    return {};
}

// Every word of an arc block shapes the chords (the axes, the plane's centre words, R), is
// carried by them (N, G, F, M, S, T, H, D) or refuses the block. Why the first word that has
// no place refuses it; empty when every word has one. Words refused by the rules before
// (other axes, P, corners, variables) do not come here.
String WhyWordHasNoPlace(std::string_view code, const ArcMove& arc) {
    static constexpr ByteSet kPlaced("XYZRNGFMSTHD");
    const char normalCentre = "IJK"[arc.frame.normal];
    bool started = false;
    bool feedSeen = false;  // the chords carry one feed
    for (std::size_t at = 0; at < code.size();) {
        const char c = code[at];
        // Brackets left of a comment from the lines around: the comment rules judge them.
        if (c == ' ' || c == '\t' || c == '\r' || c == '(' || c == ')') {
            ++at;
            continue;
        }
        if (c == '/' && !started) {
            for (++at; at < code.size() && IsDigit(code[at]); ++at) {
            }
            continue;
        }
        started = true;
        const std::string_view value =
            c >= 'A' && c <= 'Z' ? ValueTextAt(code, at + 1) : std::string_view();
        if (value.empty() || value.front() == '$') {
            String what(1, c);
            if (!value.empty()) {
                what += " followed by \"$\"";
            } else if (c >= 'A' && c <= 'Z') {
                what += " without a number";
            } else {
                what.insert(0, 1, '"');
                what += '"';
            }
            return "the arc block holds " + what +
                   ", which is no word its chords can carry: controls stop with an alarm there; "
                   "correct or remove it";
        }
        const std::string_view word = code.substr(at, 1 + value.size());
        at += word.size();
        if (c == 'G' && value == "54.1") {
            // Its P names the work offset.
            while (at < code.size() && code[at] == ' ') {
                ++at;
            }
            if (at < code.size() && code[at] == 'P') {
                at += 1 + ValueTextAt(code, at + 1).size();
            }
            continue;
        }
        if (c == 'G' && !GCodeOf(value, ValueOfText(value)).known) {
            return "the arc block holds " + String(word) +
                   ", a G code whose effect on the arc this program does not know, and its "
                   "chords would carry it to their first line: write it in a block of its own";
        }
        if (c == 'F' && feedSeen) {
            return "the arc block writes F twice (the second is " + String(word) +
                   "), and controls differ on which counts: write it once";
        }
        feedSeen = feedSeen || c == 'F';
        if (kPlaced.Holds(c) || (c >= 'I' && c <= 'K' && c != normalCentre)) {
            continue;
        }
        if (c == normalCentre) {
            if (ValueOfText(value) == 0) {
                continue;  // no centre offset on any control
            }
            return "the arc holds " + String(word) +
                   ", a centre word of the axis normal to its plane " + "(G" +
                   (arc.plane == Plane::XY   ? "17"
                    : arc.plane == Plane::ZX ? "18"
                                             : "19") +
                   "), which controls read in ways of their own: remove it";
        }
        if (c == 'L') {
            return "the control repeats this arc " + String(value) + " times (" + String(word) +
                   "): write the turns out or convert them one by one";
        }
        if (c == 'E') {
            return "the arc extrudes (" + String(word) +
                   "), as on a 3D printer, which its chords would have to share: this program "
                   "converts milling programs; have the slicer write arcs as straight moves";
        }
        return "the arc block holds " + String(word) +
               ", which its chords would drop and controls read in ways of their own: move it to "
               "a block of its own or remove it";
    }
    return {};
}

// Why the chords of an arc cannot move the machine as the arc does; empty when they can.
String WhyChordsCannotReplace(const kNcGeometry& geometry, const ArcMove& arc,
                              std::string_view code, std::string_view computed) {
    if (!computed.empty()) {
        return "the arc uses a value that only the control computes (" + String(computed) +
               "): write it as a number";
    }
    const String since = std::to_string(arc.chordlessSince);
    switch (arc.chordless) {
        case ChordlessMode::Polar:
            return "the arc is in polar coordinates (G16 on line " + since +
                   "), which chords cannot follow: end them with G15 before the arc";
        case ChordlessMode::Scaling:
            return "the arc is scaled (G51 on line " + since +
                   "), which chords cannot follow: end scaling with G50 before the arc";
        case ChordlessMode::InverseTime:
            return "the arc is fed in inverse time (G93 on line " + since +
                   "), where every chord would need a feed of its own: feed it in G94";
        case ChordlessMode::AbsoluteCentres:
            return "the arc's centre is a place (G90.1 on line " + since +
                   "), which this program does not read: give I, J and K from the start (G91.1)";
        case ChordlessMode::Jumps:
            return "the program jumps on line " + since +
                   " (GOTO, WHILE, an O-word statement), so the arc may run again from another "
                   "place: write the program without jumps";
        case ChordlessMode::None:
            break;
    }
    if (arc.startUnknownRow != 0) {
        return "start not known after the " + String(DescribeUnknownCause(arc.startUnknownCause)) +
               " on line " + std::to_string(arc.startUnknownRow) +
               ": give the position in absolute coordinates (G90) before the arc";
    }
    if (arc.centresDisagree) {
        return String(
            "R and I/J/K put the centre in different places, and controls differ on "
            "which counts: give only one of them");
    }
    const BlockLetters letters = geometry.LettersOf(arc.row);
    const std::string_view dropped = DroppedArcWord(code, letters);
    if (!dropped.empty()) {
        const String letter(1, dropped.front());
        return letter == "P" ? "the arc holds " + String(dropped) +
                                   ", which some controls read as a number of turns: write "
                                   "each turn as a block of its own"
                             : "the arc also moves " + letter + " (" + String(dropped) +
                                   "), which its chords cannot share: move " + letter +
                                   " in a block of its own";
    }
    const std::string_view corner = CornerWord(code);
    if (!corner.empty()) {
        return "the block rounds or chamfers the corner after the arc (" + String(corner) +
               "), which its chords would lose: program the corner as a block of its own";
    }
    const std::string_view repeated = RepeatedArcWord(code, letters);
    if (!repeated.empty()) {
        return "the arc block writes " + String(1, repeated.front()) + " twice (the second is " +
               String(repeated) + "), and controls differ on which counts: write it once";
    }
    String noPlace = WhyWordHasNoPlace(code, arc);
    if (!noPlace.empty()) {
        return noPlace;
    }
    // The corner of the block before would fall between it and the first chord instead.
    if (arc.row > 1 && geometry.GetTextView(arc.row - 1).find(',') != std::string_view::npos) {
        const String before = geometry.GetCodeText(arc.row - 1);
        const std::string_view cornerBefore = CornerWord(before);
        if (!cornerBefore.empty()) {
            return "the block before rounds or chamfers its corner into the arc (" +
                   String(cornerBefore) +
                   "), which would then meet the first chord: program the corner as a block "
                   "of its own";
        }
    }
    return {};
}

// The word that calls a subprogram or macro (M98, M198, G65, G66); empty when none does.
String ProgramCallOf(std::string_view code) {
    const BlockWords words(code);
    String call;
    const auto note = [&call](std::string_view word, double number, int first, int second) {
        const int code = TruncateToInt(number);
        if (call.empty() && (code == first || code == second)) {
            call = word;
        }
    };
    ForEachWord(words, 'M',
                [&](std::string_view word, double number) { note(word, number, 98, 198); });
    ForEachWord(words, 'G',
                [&](std::string_view word, double number) { note(word, number, 65, 66); });
    return call;
}

// A block that moves on an arc and calls or ends a subprogram (M98, M99): the table reads it
// as the jump it ends with, not as the arc it moves first.
bool ArcBesideSubprogramJump(const kNcGeometry& geometry, int row) {
    const MotionCodes codes = geometry.MotionCodesOf(row);
    if (!codes.callsOrEndsSubprogram || !NamesArcWord(geometry.LettersOf(row))) {
        return false;
    }
    return codes.setsArc ||
           (!codes.setsMotion && !codes.cycle && row > 1 && IsArc(geometry.MotionAt(row - 1)));
}

// The first word of the row that the control reads and the word readers do not, in words.
String WhyWordIsUnread(const kNcGeometry& geometry, int row) {
    const String code = geometry.GetCodeText(row);
    const std::size_t at = BlockWords(code).UnreadWordAt();
    if (at == std::string_view::npos) {
        return "the block holds words after \";\" (" + geometry.GetLineComment(row) +
               "), which some controls read as a block of its own and others as a comment: "
               "write them on a line of their own, or in brackets";
    }
    // The word runs on over blanks, signs and digits to the next letter.
    std::size_t end = at + 1;
    for (std::size_t next = end; next < code.size(); ++next) {
        if (IsDigit(code[next]) || code[next] == '.' || code[next] == '-' || code[next] == '+') {
            end = next + 1;
        } else if (code[next] != ' ' && code[next] != '\t') {
            break;
        }
    }
    if (NumberRunsOn(code, at, ValueTextAt(code, at + 1).size())) {
        return "the block holds " + String(code.substr(at, end - at)) +
               ", which is not a number: controls stop with an alarm there; correct the word";
    }
    return "the block holds " + String(code.substr(at, end - at)) +
           " with a blank inside the word, which controls read as one word and this program "
           "does not: remove the blank";
}

// Why a block the rules above would copy is refused all the same: read as a control might,
// it could move on a circle.
String WhyCopyCouldMoveOnArc(const GuardFinding& finding) {
    const String word = finding.word;
    switch (finding.reason) {
        case GuardReason::CirclePocket:
            return "a circle pocket cycle (" + word +
                   ") moves on circles, which this program does not convert: program the "
                   "pocket as G02/G03 arcs";
        case GuardReason::OtherDialect:
            return "the block holds " + word +
                   ", a circle in another control's language, which this program does not "
                   "read: write it as G02/G03 with X, Y, Z, I, J, K or R";
        case GuardReason::CallInArcMode:
            return "the block calls a subprogram or macro (" + word +
                   ") while G02/G03 is in force, so its moves may be arcs: write G00 or G01 "
                   "before the call";
        case GuardReason::MovesOnArc:
            break;
    }
    if (word.find_first_of("#[=") != String::npos) {
        return "the arc uses a value that only the control computes (" + word +
               "): write it as a number";
    }
    return "G02/G03 is in force and the block moves (" + word +
           "), but this program cannot read it as an arc: write its words as plain numbers, or "
           "G00/G01 before it";
}

// Why an arc whose start or values are not known cannot be chosen by the kinds its positions
// tell (helix, full, over180, radius).
String WhyArcCannotBeChosen(const ArcMove& arc, std::string_view computed) {
    const String why = !computed.empty() ? "the arc uses a value that only the control computes (" +
                                               String(computed) + ")"
                                         : "the arc's start is not known after the " +
                                               String(DescribeUnknownCause(arc.startUnknownCause)) +
                                               " on line " + std::to_string(arc.startUnknownRow);
    return why +
           ", so whether --convert or --keep takes it by helix, full, over180 or radius cannot "
           "be told: give the positions as numbers in absolute coordinates (G90) before it, or "
           "choose arcs by plane, r or comp";
}

// What became of an arc, for the report: its lines first to last of the converted program.
ArcRecord RecordOf(const ArcMove& arc, ArcAction action, long long first, long long last) {
    ArcRecord record;
    record.line = arc.row;
    record.plane = arc.plane;
    record.helix = arc.helix;
    record.action = action;
    record.firstOutputLine = first;
    record.lastOutputLine = last;
    record.pieces = last - first + 1;
    return record;
}

bool PositionInRange(const kNcGeometry& geometry, int row) {
    return std::isfinite(geometry.GetX(row)) && std::isfinite(geometry.GetY(row)) &&
           std::isfinite(geometry.GetZ(row));
}

// The chords must leave a comment open or closed as the block did, or the converted program
// would not read back: a block that closes a comment from the line before, or a carried word
// that holds a bracket, pairs its brackets differently once its words are moved.
bool CommentsKept(const kNcGeometry& geometry, int row, const ChordPlan& plan) {
    const CommentState before = geometry.GetCommentStateOf(row - 1);
    // The first chord is its lead, a point's words and its tails. Where no delimiter starts
    // in any of them, as in nearly every program, the line need not be built to see that.
    const bool allCode =
        !geometry.FeedCharsStartDelimiters() && geometry.IsAllCode(plan.firstLead, before) &&
        geometry.IsAllCode(plan.firstTail, before) && geometry.IsAllCode(plan.closingTail, before);
    const CommentState state =
        allCode ? CommentState::None : geometry.CommentStateAfter(FirstChordLine(plan), before);
    return state != CommentState::Unbalanced &&
           (state == CommentState::LeftOpen) ==
               (geometry.GetCommentStateOf(row) == CommentState::LeftOpen);
}

}  // namespace

BlockConverter::BlockConverter(double tolerance, ConvertedLines& converted,
                               ConversionReport& report, const ArcChoice& choice)
    : tolerance_(tolerance), converted_(converted), report_(report), choice_(choice) {}

void BlockConverter::ConvertRow(const kNcGeometry& geometry, int row) {
    const std::string_view line = geometry.GetTextView(row);
    // A plain straight feed holds nothing the rules below refuse but a number out of range,
    // unless a control could read an arc mode into it where the table reads G01.
    if (geometry.IsStraightFeed(row) && PositionInRange(geometry, row) &&
        !outputGuard_.MayMoveOnArc()) {
        outputOnArc_ = false;
        // Its G01 ends a canned cycle for the guard, as for the last check.
        outputGuard_.Check(line);
        AddCopied(line);
        return;
    }
    if (ProgramRefused(geometry, row, line)) {
        return;
    }
    // Only a last line can still be unbalanced here: earlier ones end the reading.
    if (geometry.GetCommentStateOf(row) == CommentState::Unbalanced) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the comment brackets ( ) do not balance");
        return;
    }
    if (line.find('\0') != std::string_view::npos) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the line holds NUL bytes, so the file is not an NC program text");
        return;
    }
    if (geometry.JumpsToLabel(row) && arcsConverted_ > 0) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the program jumps (GOTO), and a jump back would run the arcs before it again "
               "from another place: write the program without jumps");
        return;
    }
    if (geometry.HoldsUnreadWord(row)) {
        Record(report_.errors, report_.errorCount, geometry, row, WhyWordIsUnread(geometry, row));
        return;
    }
    if (!PositionInRange(geometry, row)) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "a number is too large to be a position");
        return;
    }
    if (geometry.IsArcVariant(row) && NamesArcWord(geometry.LettersOf(row))) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the block moves on a curve of the control's own (G02.x, G03.x), which this "
               "program does not convert: write it as G01, G02 or G03 blocks");
        return;
    }
    if (ArcBesideSubprogramJump(geometry, row)) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the arc shares the block with a subprogram call or end (M98, M99): write the "
               "M code in a block of its own");
        return;
    }
    // The chords leave the converted program in G01, where the original called the
    // subprogram in G02/G03: the blocks it runs without a motion code would move otherwise.
    if (IsArc(geometry.MotionAt(row)) && geometry.MotionCodesOf(row).callsProgram) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the block calls a subprogram or macro (" +
                   ProgramCallOf(geometry.GetCodeText(row)) +
                   ") while G02/G03 is in force, so its moves may be arcs: write G00 or G01 "
                   "before the call");
        return;
    }
    if (!IsArc(geometry.MotionAt(row))) {
        outputOnArc_ = false;
        CopyRow(geometry, row);
        return;
    }
    String storage;
    const std::string_view code = geometry.CodeTextOf(row, storage);
    const MotionCodes codes = geometry.MotionCodesOf(row);
    // Which of the two takes the axis words is the control's guess too.
    if ((codes.special || codes.cycle) && codes.setsArc && NamesArcWord(geometry.LettersOf(row))) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "G02/G03 share the block with a dwell, a setting, a canned cycle, a circle "
               "pocket, a reference return or a move in machine coordinates: write them in "
               "blocks of their own");
        return;
    }
    const ArcMove* arc = codes.special ? nullptr : geometry.GetArc(row);
    const std::string_view computed = ComputedArcWord(code);
    if (arc && !choice_.selection.ConvertsEvery()) {
        const bool positionsUnknown = arc->startUnknownRow != 0 || !computed.empty();
        const std::optional<bool> converts =
            choice_.selection.Converts(FactsOf(geometry, *arc, code, positionsUnknown));
        if (!converts) {
            Record(report_.errors, report_.errorCount, geometry, row,
                   WhyArcCannotBeChosen(*arc, computed));
            return;
        }
        if (!*converts) {
            if (!RewriteArc(geometry, row, *arc, code, computed, positionsUnknown)) {
                KeepArc(geometry, row, *arc, code, codes.setsArc, positionsUnknown);
            }
            return;
        }
    }
    if (arc) {
        String refused = WhyChordsCannotReplace(geometry, *arc, code, computed);
        if (!refused.empty()) {
            Record(report_.errors, report_.errorCount, geometry, row, std::move(refused));
            return;
        }
    }
    if (!arc) {
        outputOnArc_ = codes.setsArc || (outputOnArc_ && !codes.special);
        // The first line moves from wherever the machine stands.
        const bool startUnknown = row == 1;
        const bool stillMovesOnArc = outputOnArc_ && !codes.special &&
                                     !geometry.IsMotionless(row) && !geometry.IsCycle(row) &&
                                     NamesArcWord(geometry.LettersOf(row)) &&
                                     (!computed.empty() || startUnknown || geometry.IsMove(row));
        if (stillMovesOnArc) {
            Record(report_.errors, report_.errorCount, geometry, row,
                   !computed.empty() ? "the arc uses a value that only the control computes (" +
                                           String(computed) + "): write it as a number"
                   : startUnknown
                       ? String("the first block is an arc whose start is not known: "
                                "position the tool before it")
                       : String("the block would still move on an arc after conversion"));
            return;
        }
        CopyRow(geometry, row);
        return;
    }
    outputOnArc_ = false;
    ConvertArc(geometry, row, *arc, code);
}

bool BlockConverter::ProgramRefused(const kNcGeometry& geometry, int row, std::string_view line) {
    if (programRefused_) {
        return true;
    }
    if (const std::optional<ProgramSign> sign = signs_.Check(line, row)) {
        programRefused_ = true;
        report_.programRefused = true;
        Record(report_.errors, report_.errorCount, geometry, row, DescribeProgramSign(*sign));
    }
    return programRefused_;
}

void BlockConverter::CopyRow(const kNcGeometry& geometry, int row) {
    const std::string_view line = geometry.GetTextView(row);
    if (const std::optional<GuardFinding> finding = outputGuard_.Check(line)) {
        // An arc block the table found no arc in.
        const bool noArc = finding->reason == GuardReason::MovesOnArc &&
                           IsArc(geometry.MotionAt(row)) &&
                           String("XYZIJKRxyzijkr").find(finding->word.front()) != String::npos &&
                           finding->word.find_first_of("#[=") == String::npos;
        Record(report_.errors, report_.errorCount, geometry, row,
               noArc ? String("the arc block ends where it starts or has no centre, which "
                              "controls read differently (no move, a whole turn or an alarm): "
                              "remove it, or give its end point and centre")
                     : WhyCopyCouldMoveOnArc(*finding));
        return;
    }
    AddCopied(line);
}

void BlockConverter::Finish() {
    if (programRefused_) {
        return;
    }
    if (const std::optional<ProgramSign> sign = signs_.AtEnd()) {
        // The issues stay in the order of their lines.
        const int row = signs_.LatheToolRow();
        report_.programRefused = true;
        report_.errorCount += 1;
        report_.errors.insert(
            std::upper_bound(report_.errors.begin(), report_.errors.end(), row,
                             [](int line, const BlockIssue& issue) { return line < issue.line; }),
            {row, signs_.LatheToolText(), DescribeProgramSign(*sign)});
        if (report_.errors.size() > ConversionReport::kKeptIssues) {
            report_.errors.pop_back();
        }
    }
}

void BlockConverter::KeepArc(const kNcGeometry& geometry, int row, const ArcMove& arc,
                             std::string_view code, bool setsArc, bool positionsUnknown) {
    // After chords the converted program is in G01, where the original is still in G02/G03.
    if (!setsArc && !outputOnArc_) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "the arc is kept, but it has no G02/G03 of its own and the converted program is "
               "not in G02/G03 there (the chords of an arc before it leave it in G01), so copied "
               "as it stands it would move in a straight line: write G02 or G03 in this block, "
               "or choose the arcs before it alike with --convert and --keep");
        return;
    }
    // Kept, it would stop the control all the same. Where the start is not known, only a
    // block without any centre word is sure to.
    if (positionsUnknown ? NamesNoCentre(code) : HasNoCentre(arc, code)) {
        Record(report_.errors, report_.errorCount, geometry, row,
               DescribeArcProblem(arc, code, ArcProblem::Unformable));
        return;
    }
    const std::string_view line = geometry.GetTextView(row);
    if (const std::optional<GuardFinding> finding = outputGuard_.CheckKeptArc(line)) {
        Record(report_.errors, report_.errorCount, geometry, row, WhyCopyCouldMoveOnArc(*finding));
        return;
    }
    outputOnArc_ = true;
    ++report_.arcs.kept;
    // Told before the line is written: the last check may read it on another thread.
    if (choice_.keptLines != nullptr) {
        choice_.keptLines->Note(linesWritten_ + 1);
    }
    AddCopied(line);
    if (choice_.recorder != nullptr) {
        ArcRecord record = RecordOf(arc, ArcAction::Kept, linesWritten_, linesWritten_);
        if (!positionsUnknown) {
            record.radius = arc.radius;
            record.sweep = SweepDegrees(arc);
        }
        converted_.AddRecord(record);
    }
}

bool BlockConverter::RewriteArc(const kNcGeometry& geometry, int row, const ArcMove& arc,
                                std::string_view code, std::string_view computed,
                                bool positionsUnknown) {
    const RewriteForms& forms = choice_.rewrite;
    const bool rForm = FactsOf(geometry, arc, code, positionsUnknown).rForm;
    if (!(forms.ijk && rForm) && !forms.half && !forms.quadrant) {
        return false;
    }
    // An arc of no radius, a move along the plane's normal, has no turn to cut.
    if (!(forms.ijk && rForm) && !positionsUnknown && !(arc.radius > 0)) {
        return false;
    }
    // The pieces are new blocks, as chords are: what keeps chords from moving as the arc does
    // keeps them too, and they need to know where the arc starts.
    String refused = WhyChordsCannotReplace(geometry, arc, code, computed);
    ChordPlan plan;
    const ArcProblem problem =
        refused.empty() ? PlanChords(geometry, arc, code, tolerance_, plan) : ArcProblem::None;
    if (refused.empty() && problem != ArcProblem::None) {
        refused = DescribeArcProblem(arc, code, problem);
    } else if (refused.empty() && !CommentsKept(geometry, row, plan)) {
        refused =
            "its pieces would leave the comment brackets ( ) unbalanced: close each comment "
            "on the line that opens it";
    } else if (refused.empty() && !(arc.radius > 0)) {
        refused =
            "the arc has no radius (it moves only along the plane's normal), so it cannot be "
            "written with I, J and K: convert it, or keep it as it stands";
    } else if (refused.empty() && rForm && arc.fullCircle) {
        refused =
            "an R arc that ends where it starts is no move on some controls and an alarm on "
            "others: give its centre with I, J or K";
    }
    if (!refused.empty()) {
        Record(report_.errors, report_.errorCount, geometry, row,
               refused + " (the arc is to be rewritten by --rewrite)");
        return true;
    }
    const std::vector<double> ends = PieceEnds(arc, plan.startAngle, plan.sweep, rForm, forms);
    if (ends.empty()) {
        return false;
    }
    const ArcPieces pieces =
        WritePieces(plan, ReplacementWordsOf(geometry, arc, code), geometry.GetFeedText(row), ends);
    for (const String& line : pieces.lines) {
        if (const std::optional<GuardFinding> finding = outputGuard_.CheckKeptArc(line)) {
            Record(report_.errors, report_.errorCount, geometry, row,
                   WhyCopyCouldMoveOnArc(*finding));
            return true;
        }
    }
    outputOnArc_ = true;
    ++arcsConverted_;
    ++report_.arcs.rewritten;
    const long long first = linesWritten_ + 1;
    for (const String& line : pieces.lines) {
        if (choice_.keptLines != nullptr) {
            choice_.keptLines->Note(linesWritten_ + 1);
        }
        AddCopied(line);
    }
    if (choice_.recorder != nullptr) {
        ArcRecord record = RecordOf(arc, ArcAction::Rewritten, first, linesWritten_);
        record.radius = arc.radius;
        record.sweep = plan.sweep;
        record.maxDeviation = pieces.maxDeviation;
        converted_.AddRecord(record);
    }
    return true;
}

void BlockConverter::ConvertArc(const kNcGeometry& geometry, int row, const ArcMove& arc,
                                std::string_view code) {
    ChordPlan plan;
    const ArcProblem problem = PlanChords(geometry, arc, code, tolerance_, plan);
    if (problem != ArcProblem::None) {
        Record(report_.errors, report_.errorCount, geometry, row,
               DescribeArcProblem(arc, code, problem));
        return;
    }
    if (!CommentsKept(geometry, row, plan)) {
        Record(report_.errors, report_.errorCount, geometry, row,
               "its chords would leave the comment brackets ( ) unbalanced: close each "
               "comment on the line that opens it");
    } else if (EndPointOffCircle(arc) > 0) {
        Record(report_.warnings, report_.warningCount, geometry, row,
               "the end point is off the arc's circle by " + FormatReal(EndPointOffCircle(arc), 4));
    }
    NoteChordCount(report_, geometry, row, plan.LineCount());
    ++arcsConverted_;
    outputGuard_.NoteLinearMove();
    CheckCompensation(geometry, plan, report_.arcs);
    if (choice_.maxBlockRate > 0) {
        CheckBlockRate(geometry, plan, choice_.maxBlockRate, report_.arcs);
    }
    if (choice_.recorder != nullptr) {
        ArcRecord record = RecordOf(arc, ArcAction::Converted, linesWritten_ + 1,
                                    linesWritten_ + plan.LineCount());
        record.radius = arc.radius;
        record.sweep = plan.sweep;
        converted_.AddRecord(record);
    }
    linesWritten_ += plan.LineCount();
    converted_.AddChords(std::move(plan));
}

void ConvertRows(const kNcGeometry& geometry, const std::function<bool(int& row)>& nextRow,
                 double tolerance, LineSink& converted, ConversionReport& report,
                 const ArcChoice& choice, std::vector<int>* firstLines, ConvertedLines* follower) {
    ChordPipeline chords(converted, follower, choice.recorder);
    BlockConverter converter(tolerance, chords, report, choice);
    if (firstLines != nullptr) {
        firstLines->assign(1, 0);
    }
    try {
        for (int row = 0; nextRow(row);) {
            if (firstLines != nullptr) {
                firstLines->push_back(static_cast<int>(converter.LinesWritten()));
            }
            converter.ConvertRow(geometry, row);
        }
    } catch (...) {
        // Converted may have failed on an earlier line: that failure came first.
        chords.Finish();
        throw;
    }
    converter.Finish();
    report.chords = chords.Finish();
    if (firstLines != nullptr) {
        firstLines->push_back(static_cast<int>(converter.LinesWritten()));
    }
}

void ConvertBlocks(const kNcGeometry& geometry, double tolerance, const MessagePump& pump,
                   LineSink& converted, ConversionReport& report, const ArcChoice& choice,
                   std::vector<int>* firstLines, ConvertedLines* follower) {
    const int rows = geometry.GetCount();
    report.linesRead = rows - 1;
    converted.SetLineBreak(geometry.GetTexts()->LineBreak());
    const auto nextRow = [&pump, rows](int& row) {
        if (++row == rows) {
            return false;
        }
        if (pump) {
            pump();
        }
        return true;
    };
    ConvertRows(geometry, nextRow, tolerance, converted, report, choice, firstLines, follower);
}

String DescribeIssues(const String& file, const std::vector<BlockIssue>& issues, long long count,
                      std::size_t listed) {
    String text;
    std::size_t shown = 0;
    for (const BlockIssue& issue : issues) {
        if (shown == listed) {
            break;
        }
        // Line 0: the issue is with the converted program as a whole.
        text += file;
        if (issue.line > 0) {
            text += ':';
            text += std::to_string(issue.line);
        }
        text += ": " + issue.reason + ": " + issue.text + "\n";
        ++shown;
    }
    if (count > static_cast<long long>(shown)) {
        text += "... and " + std::to_string(count - static_cast<long long>(shown)) + " more in " +
                file + "\n";
    }
    return text;
}

}  // namespace chordmill
