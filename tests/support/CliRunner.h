#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.h"

namespace chordmill {

// What one run of the command line printed and answered.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

inline CliResult RunTool(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunCli(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace chordmill
