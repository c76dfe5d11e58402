/*
 * Decides from the text alone whether a program is written for another control or for a lathe. A
 * short-lived scanner walks one line from left to right, splitting it into words and stopping at
 * the first telling one. Some evidence counts only across lines, such as a four-digit tool word
 * with no M06 anywhere, so the scanner hands that back and ProgramSigns keeps it. One ProgramSigns
 * object therefore has to be given the lines of a single program, and AtEnd means something only
 * after the last of them. DescribeProgramSign turns the resulting sign into the message.
 */
#include "convert/ProgramSigns.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace chordmill {

namespace {

// Plain ASCII arithmetic, so the result does not depend on the locale and bytes above 127 pass
// through unchanged, even where char is signed.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
bool IsLetter(char c) {
    const char upper = Upper(c);
    return upper >= 'A' && upper <= 'Z';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
// The carriage return counts as blank, so a line cut from CRLF text still ends cleanly for the
// look-ahead in NameSign.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// The comparison is exact, so names must already be in capitals.
template <std::size_t N>
bool OneOf(std::string_view name, const std::array<std::string_view, N>& names) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Must be at least the length of the longest name in the tables below. Scan copies one letter more
// than this, so a longer table entry would need a larger value to be matched reliably.
constexpr std::size_t kLongestName = 8;  // ENDPROC, TRANSMIT

// Heidenhain blocks open with these, after a bare line number.
constexpr std::array<std::string_view, 20> kHeidenhainOpenings = {
    "BEGIN", "BLK", "TOOL", "CYCL", "LBL",  "L",   "LP", "C",    "CC", "CR",
    "CT",    "CP",  "RND",  "CHF",  "APPR", "DEP", "FN", "FPOL", "FK", "FC"};
// These count anywhere in a block, as FMAX does in L X+10 FMAX, while the openings above count
// only at its start, because C is also an ordinary axis word.
constexpr std::array<std::string_view, 2> kHeidenhainWords = {"FMAX", "PGM"};
constexpr std::array<std::string_view, 14> kSinumerikWords = {
    "PROC", "ENDPROC", "TRAFOOF", "TRAORI", "TRANSMIT", "TRACYL", "CIP",
    "CT",   "MCALL",   "SUPA",    "GOTOF",  "GOTOB",    "STOPRE", "ENDLOOP"};
constexpr std::array<std::string_view, 3> kLatheWords = {"DIAMON", "DIAMOF", "DIAM90"};

// One line read into its tokens, enough to tell the signs apart.
class SignScanner {
  public:
    // Keeps a view, not a copy: the text has to outlive the scanner.
    explicit SignScanner(std::string_view line) : line_(line) {}

    // Returns at the first sign found. toolChange is only ever set, never cleared, so a caller can
    // pass the same flag for line after line; latheTool receives the first four-digit T word, and
    // only if it comes in empty.
    std::optional<ProgramSign> Scan(bool& toolChange, std::string& latheTool) {
        bool blockStart = true;
        bool spindleClamp = false;  // G50
        bool speed = false;         // S
        std::size_t clampAt = 0;
        while (at_ < line_.size()) {
            const char c = line_[at_];
            if (IsBlank(c)) {
                ++at_;
            } else if (c == ';') {
                break;
            } else if (c == '(') {
                // An unclosed comment runs to the end of the line. blockStart stays as it was, so
                // a word after a leading comment still opens the block.
                const std::size_t close = line_.find(')', at_);
                at_ = close == std::string_view::npos ? line_.size() : close + 1;
            } else if (c == '#') {
                SkipVariable();
                blockStart = false;
            } else if (IsDigit(c) && blockStart) {
                SkipDigits();  // a Heidenhain line number
            } else if (IsLetter(c)) {
                const std::size_t start = at_;
                while (at_ < line_.size() && IsLetter(line_[at_])) {
                    ++at_;
                }
                if (at_ - start > 1) {
                    // Names are short; a longer one is none of those looked for, and keeps a
                    // length none of them has.
                    char capitals[kLongestName + 1];
                    const std::size_t kept = std::min(at_ - start, kLongestName + 1);
                    for (std::size_t i = 0; i < kept; ++i) {
                        capitals[i] = Upper(line_[start + i]);
                    }
                    // Neither check moves at_, so both look on from the end of the letters. CR=5
                    // at the start of a block fails here, having no blank after CR, and then
                    // becomes the sign "CR=" below.
                    if (std::optional<ProgramSign> sign =
                            NameSign(std::string_view(capitals, kept), start, blockStart)) {
                        return sign;
                    }
                    if (std::optional<ProgramSign> sign = AssignmentSign(start)) {
                        return sign;
                    }
                    blockStart = false;
                    continue;
                }
                const char letter = Upper(c);
                // Of the names looked for, only the openings L and C are one letter long.
                if (blockStart && (letter == 'L' || letter == 'C')) {
                    // Has to run before Digits moves at_, because the blank right after the letter
                    // is what tells L X+10 from an axis word such as C90.
                    if (std::optional<ProgramSign> sign =
                            NameSign(std::string_view(&letter, 1), start, blockStart)) {
                        return sign;
                    }
                }
                const std::string_view value = Digits();
                const std::string_view word = line_.substr(start, at_ - start);
                // Comes after Digits so that R1=10 is reported as "R1=", and before the U and W
                // test so that U1=5 counts as an assignment, not as a lathe word.
                if (std::optional<ProgramSign> sign = AssignmentSign(start)) {
                    return sign;
                }
                // Only these letters tell anything; the number is read for G and M alone.
                if ((letter == 'U' || letter == 'W') && !value.empty()) {
                    return ProgramSign{ProgramKind::Lathe, std::string(word)};
                }
                if (letter == 'G') {
                    const int number = WholeNumber(value);
                    if (number == 96) {
                        return ProgramSign{ProgramKind::Lathe, std::string(word)};
                    }
                    if (number == 50) {
                        // G50 alone proves nothing, since mills use it to cancel scaling. The S
                        // word may stand on either side of it, so the decision waits for the end
                        // of the line.
                        spindleClamp = true;
                        clampAt = start;
                    }
                }
                speed = speed || (letter == 'S' && !value.empty());
                // Compared as a number, so M6 and M06 both count and M60 does not.
                toolChange = toolChange || (letter == 'M' && WholeNumber(value) == 6);
                // T0101 passes; T1 and T12 are too short, and T1.01 has four characters but fails
                // on the point.
                if (letter == 'T' && value.size() == 4 &&
                    std::all_of(value.begin(), value.end(), IsDigit) && latheTool.empty()) {
                    latheTool = word;
                }
                blockStart = blockStart && letter == 'N';  // a sequence number opens the block too
            } else {
                ++at_;
                // A block skip or percent sign leaves the block still unopened; any other
                // character here ends its start.
                blockStart = blockStart && (c == '/' || c == '%');
            }
        }
        if (spindleClamp && speed) {
            return ProgramSign{ProgramKind::Lathe, std::string(line_.substr(clampAt, 3)) + " S"};
        }
        return std::nullopt;
    }

  private:
    // Expects at_ just past the letters and name in capitals, while the reported word is cut from
    // the line as written. The order of the tests matters: an opening bracket decides before any
    // table is consulted.
    std::optional<ProgramSign> NameSign(std::string_view name, std::size_t start, bool blockStart) {
        const std::string_view written = line_.substr(start, at_ - start);
        // A cycle or function called with round brackets: CYCLE81(...), AC(...), MSG(...).
        std::size_t call = at_;
        while (call < line_.size() && IsDigit(line_[call])) {
            ++call;
        }
        // The bracket must touch the name or its digits: CYCLE81(10) gives "CYCLE81(". Single
        // letters are left out because G01(ROUGH) is just a word followed by a comment.
        if (name.size() > 1 && call < line_.size() && line_[call] == '(') {
            return ProgramSign{ProgramKind::Sinumerik,
                               std::string(line_.substr(start, call + 1 - start))};
        }
        if (OneOf(name, kLatheWords)) {
            return ProgramSign{ProgramKind::Lathe, std::string(written)};
        }
        if (OneOf(name, kSinumerikWords) || (blockStart && name == "DEF")) {
            return ProgramSign{ProgramKind::Sinumerik, std::string(written)};
        }
        if (OneOf(name, kHeidenhainWords)) {
            return ProgramSign{ProgramKind::Heidenhain, std::string(written)};
        }
        if (blockStart && (name == "END" || OneOf(name, kHeidenhainOpenings))) {
            // A lone letter opens a Heidenhain block only when a word follows it (L X+10),
            // and END only as END PGM: END1 closes a macro loop.
            std::size_t next = at_;
            while (next < line_.size() && IsBlank(line_[next])) {
                ++next;
            }
            const bool wordFollows = next > at_ && (next == line_.size() || IsLetter(line_[next]));
            // next never passes the end of the line, so the subtraction cannot wrap, and the
            // length test guards the three reads after it.
            const bool program = line_.size() - next >= 3 && Upper(line_[next]) == 'P' &&
                                 Upper(line_[next + 1]) == 'G' && Upper(line_[next + 2]) == 'M';
            // Longer names need a blank or the end of the line after them: LBL 1 opens a block,
            // LBL1 does not. For 0 BEGIN PGM the reported word becomes "BEGIN PGM".
            const bool opens =
                name == "END" ? program
                              : (name.size() > 1 ? next > at_ || at_ == line_.size() : wordFollows);
            if (opens) {
                return ProgramSign{ProgramKind::Heidenhain,
                                   std::string(written) + (program ? " PGM" : "")};
            }
        }
        return std::nullopt;
    }

    // A word or name followed by "=" (X=XD, CR=THR, R1=10): only variables (#1=) take a
    // value that way in Fanuc-style programs.
    std::optional<ProgramSign> AssignmentSign(std::size_t start) {
        // Looks ahead with its own index, so when there is no "=" the scan carries on as if
        // nothing had been tried.
        std::size_t next = at_;
        while (next < line_.size() && IsBlank(line_[next])) {
            ++next;
        }
        if (next < line_.size() && line_[next] == '=') {
            return ProgramSign{ProgramKind::Sinumerik,
                               std::string(line_.substr(start, at_ - start)) + "="};
        }
        return std::nullopt;
    }

    // The number right after a letter, without its sign and point (T0101 gives 0101).
    std::string_view Digits() {
        std::size_t start = at_;
        if (at_ < line_.size() && (line_[at_] == '+' || line_[at_] == '-')) {
            ++at_;
            start = at_;
        }
        while (at_ < line_.size() && (IsDigit(line_[at_]) || line_[at_] == '.')) {
            ++at_;
        }
        return line_.substr(start, at_ - start);
    }

    // Reads the whole part only, so 06 gives 6 and 50.1 gives 50. No digits at all gives -1, which
    // keeps a bare G or M from matching a code.
    static int WholeNumber(std::string_view digits) {
        int number = 0;
        for (const char c : digits) {
            if (c == '.') {
                break;
            }
            // The cap keeps a long run of digits from overflowing int, and lies far above the
            // codes compared with.
            number = std::min(number * 10 + (c - '0'), 100000);
        }
        return digits.empty() ? -1 : number;
    }

    void SkipDigits() {
        while (at_ < line_.size() && IsDigit(line_[at_])) {
            ++at_;
        }
    }

    // #1, #[#1+1], #<name>, with an "=" after it.
    void SkipVariable() {
        // Passing over <name> as a whole keeps its letters from being read as words. For #[#1+1]
        // only the # is consumed here; the main loop then walks through the bracket and meets #1
        // as a variable of its own.
        ++at_;
        if (at_ < line_.size() && line_[at_] == '<') {
            const std::size_t close = line_.find('>', at_);
            at_ = close == std::string_view::npos ? line_.size() : close + 1;
        } else {
            SkipDigits();
        }
        while (at_ < line_.size() && IsBlank(line_[at_])) {
            ++at_;
        }
        if (at_ < line_.size() && line_[at_] == '=') {
            ++at_;
        }
    }

    std::string_view line_;
    // The next character to read; it only moves forward.
    std::size_t at_ = 0;
};

}  // namespace

// Rows must be counted from 1, because a latheToolRow_ of 0 means that no tool word has been seen.
// The first such word in the program is kept, with its own copy of the line, so the caller's
// buffer may change afterwards.
std::optional<ProgramSign> ProgramSigns::Check(std::string_view line, int row) {
    std::string latheTool;
    std::optional<ProgramSign> sign = SignScanner(line).Scan(toolChange_, latheTool);
    if (!latheTool.empty() && latheToolRow_ == 0) {
        latheToolRow_ = row;
        latheToolWord_ = latheTool;
        latheToolText_ = line;
    }
    return sign;
}

// An M06 on any line, before or after the tool word, rules the sign out: T0101 in row 3 and M06 in
// row 9 give nothing.
std::optional<ProgramSign> ProgramSigns::AtEnd() const {
    if (latheToolRow_ == 0 || toolChange_) {
        return std::nullopt;
    }
    return ProgramSign{ProgramKind::Lathe, latheToolWord_};
}

std::string DescribeProgramSign(const ProgramSign& sign) {
    switch (sign.kind) {
        case ProgramKind::Heidenhain:
            return "this is a Heidenhain conversational program (" + sign.word +
                   "), which this program does not read: it converts Fanuc-style ISO G-code "
                   "(G00 to G03 with X, Y, Z, I, J, K, R); post the part as ISO G-code";
        case ProgramKind::Sinumerik:
            return "this is a Sinumerik program (" + sign.word +
                   "), which this program does not read: it converts Fanuc-style ISO G-code "
                   "(G00 to G03 with X, Y, Z, I, J, K, R); post the part as ISO G-code";
        case ProgramKind::Lathe:
            // Leaves the switch for the return below it, so the function ends in a return whatever
            // the kind.
            break;
    }
    return "this is a lathe program (" + sign.word +
           "), where X is a diameter: its arcs cannot be converted as a milling program's; "
           "this program converts milling programs only";
}

}  // namespace chordmill
