/*
 * Supplies the console functions on POSIX, where arguments and output pass through unconverted.
 */
#include "platform/Console.h"

#include <unistd.h>

namespace chordmill {

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // With argc 0 there is no program name to skip, and the range is empty.
    return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

// Empty, but defined before the destructor because unique_ptr needs the complete type there.
struct StandardStreams::State {};

StandardStreams::StandardStreams() = default;
StandardStreams::~StandardStreams() = default;

bool StandardErrorIsTerminal() {
    return isatty(STDERR_FILENO) != 0;
}

}  // namespace chordmill
