#pragma once

#include <string>

#include "cli/CommandLine.h"

namespace chordmill {

// Reads the settings of one machine from a profile: one "key = value" a line (convert, keep,
// rewrite, tolerance, max-block-rate), "#" starts a comment, blank lines are allowed. A setting the
// command line gives already is left as it is. False with a message naming the file and the
// line for a file that cannot be read, an unknown key, a key given twice or a bad value.
bool ApplyProfile(const std::string& path, CliOptions& options, std::string& error);

}  // namespace chordmill
