#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace chordmill {

// Programs this program does not convert at all, whatever their blocks say.
enum class ProgramKind {
    Heidenhain,  // conversational: BEGIN PGM, L X+.., CC, C, LBL, FMAX
    Sinumerik,   // PROC, DEF, X=.., CR=, CIP, CYCLE81(..)
    Lathe,       // X is a diameter: G96, U or W words, G50 with S, DIAMON, T0101 without M06
};

struct ProgramSign {
    ProgramKind kind;
    std::string word;  // what shows it, as written
};

// Watches a program line by line for the first sure sign that it is written in another
// control's language or for a lathe. Signs are kept specific, so that milling programs with
// macros, ";" comments or G18 arcs are not taken for one.
class ProgramSigns {
  public:
    // The first sign in a line as written (comments are skipped).
    std::optional<ProgramSign> Check(std::string_view line, int row);
    // After the last line: a lathe's tool word (T0101) in a program that never changes tools
    // with M06. Its row is in LatheToolRow.
    std::optional<ProgramSign> AtEnd() const;
    int LatheToolRow() const { return latheToolRow_; }
    const std::string& LatheToolText() const { return latheToolText_; }

  private:
    int latheToolRow_ = 0;
    std::string latheToolWord_;
    std::string latheToolText_;  // its line
    bool toolChange_ = false;
};

// What the sign means and what to do, in words.
std::string DescribeProgramSign(const ProgramSign& sign);

}  // namespace chordmill
