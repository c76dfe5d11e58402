#pragma once

#include <stdexcept>
#include <string>

namespace chordmill {

// The one way the core fails: what went wrong, where, and a message in plain words. The front
// ends word it for their users; the core itself never prints, never opens a box and never
// ends the process.
class RunError : public std::runtime_error {
  public:
    enum class Kind {
        File,               // a file could not be read or written
        UnbalancedComment,  // a line's comment brackets ( ) do not balance
        Stopped,            // the user stopped the run
        TooLarge,           // the program holds more text than the table can keep
        Fault,              // a check found a fault of this program's own
    };

    RunError(Kind kind, const std::string& message, int row = 0, std::string blockText = {})
        : std::runtime_error(message), kind_(kind), row_(row), blockText_(std::move(blockText)) {}

    Kind kind() const { return kind_; }
    int row() const { return row_; }  // the program line it concerns, 0 for none
    const std::string& blockText() const { return blockText_; }

  private:
    Kind kind_;
    int row_;
    std::string blockText_;
};

}  // namespace chordmill
