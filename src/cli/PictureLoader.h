#pragma once

#include <string>

#include "convert/PathDrawing.h"

namespace chordmill {

// Writes the picture. With the picture module (Qt, Linux) the module beside the program is
// loaded on the first picture and draws SVG and PNG; a build without it (Windows) writes SVG
// from the core's own writer. Answers false with a message for the user when the picture
// cannot be written.
bool WriteToolPathPicture(const ToolPath& path, ViewKind kind, int width, int height,
                          const std::string& file, std::string& error);

// Whether this build draws PNG pictures; SVG it always draws.
bool DrawsPng();

}  // namespace chordmill
