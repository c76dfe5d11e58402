#pragma once

#include <functional>
#include <stdexcept>

namespace chordmill {

// Ending the whole program (abort while reading, unbalanced comments) goes through a
// handler that the front end installs. The default ends the process with the code.
using ExitHandler = std::function<void(int code)>;

// Thrown by EndProgram when the installed handler returns instead of ending the process,
// so the code that asked for the end never carries on.
class ProgramEnded : public std::runtime_error {
  public:
    explicit ProgramEnded(int code) : std::runtime_error("program ended"), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

ExitHandler SetExitHandler(ExitHandler handler);  // answers the replaced handler
[[noreturn]] void EndProgram(int code);

}  // namespace chordmill
