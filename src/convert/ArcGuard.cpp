#include "convert/ArcGuard.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace chordmill {

namespace {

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
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

// Letters whose words move an axis or shape a circle.
bool IsMotionLetter(char upper) {
    switch (upper) {
        case 'X':
        case 'Y':
        case 'Z':
        case 'I':
        case 'J':
        case 'K':
        case 'R':
        case 'A':
        case 'B':
        case 'C':
        case 'U':
        case 'V':
        case 'W':
            return true;
        default:
            return false;
    }
}

bool NameIs(std::string_view name, std::string_view upper) {
    if (name.size() != upper.size()) {
        return false;
    }
    for (std::size_t at = 0; at < name.size(); ++at) {
        if (Upper(name[at]) != upper[at]) {
            return false;
        }
    }
    return true;
}

// What one block says, as far as the guard cares.
struct ScannedBlock {
    bool pocket = false;   // G12 or G13
    bool call = false;     // a subprogram or macro call
    bool nonMove = false;  // a code whose axis words are data, a reference or a setting
    std::string_view pocketWord, callWord, dialectWord;
    std::string_view motionWord;  // the first word that moves or cannot be read
};

class BlockScanner {
  public:
    // motion and cycle are the modes in force; the block's G words update them.
    BlockScanner(std::string_view line, GuardMotion& motion, bool& cycle)
        : line_(line), motion_(motion), cycle_(cycle) {}

    ScannedBlock Scan() {
        while (Skip()) {
            const std::size_t start = at_;
            const char c = line_[at_];
            if (IsLetter(c)) {
                ReadLetters(start);
            } else if (c == '#') {
                ReadAssignment();
            } else if (c == '[') {
                SkipBrackets();
            } else if (c == '=' || c == ',' || (c == '/' && atBlockStart_) || c == '%' ||
                       c == ':') {
                ++at_;
                SkipDigits();
            } else {
                ++at_;
                NoteMotion(line_.substr(start, at_ - start), false);
            }
        }
        return block_;
    }

  private:
    // Skips blanks and comments; false at the end of the block.
    bool Skip() {
        while (at_ < line_.size()) {
            const char c = line_[at_];
            if (IsBlank(c)) {
                ++at_;
            } else if (c == ')') {
                ++at_;  // the end of a comment begun on a line before
            } else if (c == '(') {
                const std::size_t close = line_.find(')', at_);
                at_ = close == std::string_view::npos ? line_.size() : close + 1;
            } else if (c == ';') {
                // A comment to the end, unless a word stands in it: some controls end the block
                // there and read on.
                if (!HoldsWord(line_.substr(at_ + 1))) {
                    at_ = line_.size();
                } else {
                    ++at_;
                }
            } else {
                return true;
            }
        }
        return false;
    }

    static bool HoldsWord(std::string_view text) {
        for (std::size_t at = 0; at + 1 < text.size(); ++at) {
            const char next = text[at + 1];
            if (IsLetter(text[at]) && (IsDigit(next) || next == '.' || next == '-' || next == '+' ||
                                       next == '#' || next == '[' || next == '=')) {
                return true;
            }
        }
        return false;
    }

    void SkipDigits() {
        while (at_ < line_.size() && IsDigit(line_[at_])) {
            ++at_;
        }
    }

    void SkipBlanks() {
        while (at_ < line_.size() && IsBlank(line_[at_])) {
            ++at_;
        }
    }

    void SkipBrackets() {
        int depth = 0;
        for (; at_ < line_.size(); ++at_) {
            if (line_[at_] == '[') {
                ++depth;
            } else if (line_[at_] == ']' && --depth == 0) {
                ++at_;
                return;
            }
        }
    }

    // A variable: #12, ##3, #[#1+2], #<name>.
    void SkipVariable() {
        while (at_ < line_.size() && line_[at_] == '#') {
            ++at_;
        }
        SkipBlanks();
        if (at_ < line_.size() && line_[at_] == '[') {
            SkipBrackets();
        } else if (at_ < line_.size() && line_[at_] == '<') {
            const std::size_t close = line_.find('>', at_);
            at_ = close == std::string_view::npos ? line_.size() : close + 1;
        } else {
            SkipDigits();
        }
    }

    // An expression after "=": variables, numbers, brackets, operators and names of
    // functions, up to a letter that starts a word.
    void SkipExpression() {
        while (at_ < line_.size()) {
            const char c = line_[at_];
            if (c == '#') {
                SkipVariable();
            } else if (c == '[') {
                SkipBrackets();
            } else if (IsBlank(c) || IsDigit(c) || c == '.' || c == '+' || c == '-' || c == '*' ||
                       c == '/') {
                ++at_;
            } else if (IsLetter(c) && at_ + 1 < line_.size() && IsLetter(line_[at_ + 1])) {
                while (at_ < line_.size() && IsLetter(line_[at_])) {
                    ++at_;
                }
            } else {
                return;
            }
        }
    }

    // #1 = ..., or a variable read on its own.
    void ReadAssignment() {
        SkipVariable();
        SkipBlanks();
        if (at_ < line_.size() && line_[at_] == '=') {
            ++at_;
            SkipExpression();
        }
        atBlockStart_ = false;
    }

    void ReadLetters(std::size_t start) {
        while (at_ < line_.size() && IsLetter(line_[at_])) {
            ++at_;
        }
        const std::string_view name = line_.substr(start, at_ - start);
        if (name.size() == 1) {
            ReadWord(start, Upper(name.front()));
        } else {
            ReadName(name);
        }
        atBlockStart_ = atBlockStart_ && Upper(name.front()) == 'N' && name.size() == 1;
    }

    // A value after a letter: a number with blanks anywhere in it, a variable, a bracket, or
    // anything after "=". Answers whether it is a plain number, and its value then.
    enum class Value { None, Number, Computed };
    Value ReadValue(double& number) {
        SkipBlanks();
        if (at_ >= line_.size()) {
            return Value::None;
        }
        const char first = line_[at_];
        if (first == '=') {
            ++at_;
            SkipBlanks();
            while (at_ < line_.size() && !IsBlank(line_[at_]) && line_[at_] != ';' &&
                   line_[at_] != '(') {
                if (line_[at_] == '[') {
                    SkipBrackets();
                } else {
                    ++at_;
                }
            }
            return Value::Computed;
        }
        std::size_t after = at_;
        if (first == '+' || first == '-') {
            ++after;
            while (after < line_.size() && IsBlank(line_[after])) {
                ++after;
            }
        }
        if (after < line_.size() && (line_[after] == '#' || line_[after] == '[')) {
            at_ = after;
            if (line_[at_] == '#') {
                SkipVariable();
            } else {
                SkipBrackets();
            }
            return Value::Computed;
        }
        if (!(IsDigit(first) || first == '.' || first == '+' || first == '-')) {
            return Value::None;
        }
        // Digits, points and signs, with blanks between them, as a control reads them.
        double whole = 0;
        double scale = 0;
        bool negative = false;
        bool digits = false;
        bool plain = true;
        std::size_t end = at_;
        for (std::size_t i = at_; i < line_.size(); ++i) {
            const char c = line_[i];
            if (IsDigit(c)) {
                digits = true;
                if (scale == 0) {
                    whole = whole * 10 + (c - '0');
                } else {
                    whole += (c - '0') * scale;
                    scale /= 10;
                }
            } else if (c == '.') {
                plain = plain && scale == 0;
                scale = 0.1;
            } else if (c == '+' || c == '-') {
                plain = plain && i == at_;
                negative = negative || c == '-';
            } else if (!IsBlank(c)) {
                break;
            }
            if (!IsBlank(c)) {
                end = i + 1;
            }
        }
        at_ = end;
        number = negative ? -whole : whole;
        return digits && plain ? Value::Number : Value::Computed;
    }

    void ReadWord(std::size_t start, char letter) {
        double number = 0;
        const Value value = ReadValue(number);
        const std::string_view word = line_.substr(start, at_ - start);
        if (letter == 'G') {
            ReadG(word, value, number);
        } else if (letter == 'M') {
            const long code = value == Value::Number ? std::lround(number) : -1;
            if (code == 98 || code == 198) {
                block_.call = true;
                block_.callWord = word;
            }
        } else if (IsMotionLetter(letter)) {
            // A Heidenhain circle starts its block with C and no number.
            if (letter == 'C' && value == Value::None && atBlockStart_ && at_ < line_.size() &&
                IsLetter(line_[at_])) {
                block_.dialectWord = word;
            }
            NoteMotion(word, value == Value::Number);
        } else if (value == Value::None && letter != 'N' && letter != 'O') {
            NoteMotion(word, false);  // a letter without a value: not a word this guard can read
        }
    }

    void ReadG(std::string_view word, Value value, double number) {
        // No control has a G code past a thousand: one is a typing fault, read as any code.
        if (value != Value::Number || !(number < 1000)) {
            motion_ = GuardMotion::Unknown;
            return;
        }
        const double code = std::round(number * 10) / 10;
        const long whole = static_cast<long>(code);
        if (code == 0 || code == 1 || code == 33) {
            motion_ = GuardMotion::Linear;
            cycle_ = false;
        } else if (whole == 2 || whole == 3) {
            motion_ = GuardMotion::Arc;
            cycle_ = false;
        } else if (code == 12 || code == 13) {
            block_.pocket = true;
            block_.pocketWord = word;
        } else if (code == 80) {
            cycle_ = false;
        } else if ((whole >= 70 && whole <= 79) || (whole >= 81 && whole <= 89)) {
            cycle_ = true;
        } else if (whole == 65 || whole == 66) {
            block_.call = true;
            block_.callWord = word;
        } else {
            switch (whole) {
                case 4:
                case 10:
                case 11:
                case 22:
                case 27:
                case 28:
                case 29:
                case 30:
                case 31:
                case 38:
                case 50:
                case 51:
                case 52:
                case 53:
                case 68:
                case 69:
                case 92:
                    block_.nonMove = true;
                    break;
                default:
                    break;
            }
        }
    }

    void ReadName(std::string_view name) {
        const bool first = atBlockStart_;
        SkipBlanks();
        const char next = at_ < line_.size() ? line_[at_] : '\0';
        if (next == '=') {
            if (NameIs(name, "CR") || NameIs(name, "AR")) {
                block_.dialectWord = name;
            }
            double unused = 0;
            ReadValue(unused);
            return;
        }
        if (NameIs(name, "CIP") || NameIs(name, "CT") ||
            (first && (NameIs(name, "CR") || NameIs(name, "CP")))) {
            block_.dialectWord = name;
            return;
        }
        if (NameIs(name, "CALL")) {
            block_.call = true;
            block_.callWord = name;
        }
        SkipDigits();
        // A cycle called in another control's language: POCKET4(...), CYCLE81(...).
        if (at_ < line_.size() && line_[at_] == '(' && at_ > 0 && !IsBlank(line_[at_ - 1])) {
            block_.dialectWord = name;
        }
    }

    // The first word that moves, or a later one that cannot be read, which tells more.
    void NoteMotion(std::string_view word, bool readable = true) {
        if (block_.motionWord.empty() || (motionWordReadable_ && !readable)) {
            block_.motionWord = word;
            motionWordReadable_ = readable;
        }
    }

    std::string_view line_;
    GuardMotion& motion_;
    bool& cycle_;
    std::size_t at_ = 0;
    bool atBlockStart_ = true;
    bool motionWordReadable_ = true;
    ScannedBlock block_;
};

// Whether sixteen bytes are all of those that the lines nearly every program is made of hold:
// axis words of X, Y and Z with plain numbers, feeds and sequence numbers. Bytes from 0x80 on
// are negative here, so they fail the first test.
bool PlainBytes16(const char* bytes) {
    using Bytes = signed char __attribute__((vector_size(16)));
    Bytes c;
    std::memcpy(&c, bytes, 16);
    const Bytes plain = ((c >= '0') & (c <= '9')) | ((c >= 'X') & (c <= 'Z')) | (c == '.') |
                        (c == '+') | (c == '-') | (c == ' ') | (c == 'F') | (c == 'N');
    std::uint64_t halves[2];
    std::memcpy(halves, &plain, 16);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}

// Whether every byte of text is plain, sixteen at a time: chord lines are most of what a
// converted program holds, and each is read here.
bool AllPlain(std::string_view text) {
    if (text.size() < 16) {
        char padded[16];
        std::memset(padded, ' ', sizeof padded);
        std::memcpy(padded, text.data(), text.size());
        return PlainBytes16(padded);
    }
    for (std::size_t at = 0; at + 16 < text.size(); at += 16) {
        if (!PlainBytes16(text.data() + at)) {
            return false;
        }
    }
    return PlainBytes16(text.data() + text.size() - 16);
}

// Where a leading G00/G01 (G0, G1, after a block delete "/") ends; 0 when the line has none.
std::size_t AfterLinearCode(std::string_view line) {
    std::size_t at = !line.empty() && line.front() == '/' ? 1 : 0;
    if (at >= line.size() || line[at] != 'G') {
        return 0;
    }
    ++at;
    if (at < line.size() && line[at] == '0') {
        ++at;
    }
    if (at >= line.size() || (line[at] != '0' && line[at] != '1')) {
        return 0;
    }
    ++at;
    return at < line.size() && (IsDigit(line[at]) || line[at] == '.') ? 0 : at;
}

}  // namespace

std::optional<GuardFinding> ArcGuard::Check(std::string_view line) {
    // Chord lines and straight feeds are read at a glance: they move on no arc.
    const std::size_t plainFrom = AfterLinearCode(line);
    if (AllPlain(line.substr(plainFrom))) {
        if (plainFrom > 0) {
            motion_ = GuardMotion::Linear;
            cycle_ = false;
            return std::nullopt;
        }
        if (!MayMoveOnArc()) {
            return std::nullopt;
        }
    }
    const ScannedBlock block = BlockScanner(line, motion_, cycle_).Scan();
    if (block.pocket) {
        return GuardFinding{GuardReason::CirclePocket, std::string(block.pocketWord)};
    }
    if (!block.dialectWord.empty()) {
        return GuardFinding{GuardReason::OtherDialect, std::string(block.dialectWord)};
    }
    if (motion_ == GuardMotion::Linear || cycle_) {
        return std::nullopt;
    }
    if (block.call) {
        return GuardFinding{GuardReason::CallInArcMode, std::string(block.callWord)};
    }
    if (!block.nonMove && !block.motionWord.empty()) {
        return GuardFinding{GuardReason::MovesOnArc, std::string(block.motionWord)};
    }
    return std::nullopt;
}

std::optional<GuardFinding> ArcGuard::CheckKeptArc(std::string_view line) {
    std::optional<GuardFinding> finding = Check(line);
    if (finding && finding->reason == GuardReason::MovesOnArc) {
        return std::nullopt;
    }
    return finding;
}

std::string DescribeGuardFinding(const GuardFinding& finding) {
    switch (finding.reason) {
        case GuardReason::CirclePocket:
            return "a circle pocket cycle (" + finding.word + ") moves on circles";
        case GuardReason::OtherDialect:
            return "it holds " + finding.word + ", a circle in another control's language";
        case GuardReason::CallInArcMode:
            return "it calls a subprogram or macro (" + finding.word +
                   ") while G02/G03 is in force";
        case GuardReason::MovesOnArc:
            break;
    }
    return "it could move on an arc (" + finding.word + ") while G02/G03 is in force";
}

}  // namespace chordmill
