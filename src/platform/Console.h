#pragma once

#include <memory>
#include <string>
#include <vector>

namespace chordmill {

// The command line's words in and out, as UTF-8 whatever the system speaks.

// The arguments after the program's name. On Windows they are taken from the UTF-16 command
// line, so a Japanese file name arrives whole whatever the code page.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// While it lives, std::cout and std::cerr take UTF-8 text and show it right. On Windows a
// console gets it as UTF-16 (WriteConsoleW), a file or pipe gets the bytes unchanged (binary
// mode, so the LF of a converted program stays LF), and the console is asked to take the
// terminal codes of the progress line. Elsewhere there is nothing to do.
class StandardStreams {
  public:
    StandardStreams();
    ~StandardStreams();  // flushes, and puts the streams back
    StandardStreams(const StandardStreams&) = delete;
    StandardStreams& operator=(const StandardStreams&) = delete;

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Whether standard error is a terminal that takes "\r" and "\033[K" for the progress line.
bool StandardErrorIsTerminal();

}  // namespace chordmill
