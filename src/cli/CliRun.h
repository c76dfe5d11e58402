#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace chordmill {

// Runs the command line front end on args (without the program name); the report goes to
// out, messages and errors to err. Answers the exit status: 0 done, 1 an input could not be
// read or converted or a file not written, 2 wrong usage.
int RunCli(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace chordmill
