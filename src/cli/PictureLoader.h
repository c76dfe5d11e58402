#pragma once

#include <string>

#include "convert/PathDrawing.h"

namespace chordmill {

// Writes the picture through the picture module beside the program, loaded on the first
// picture. Answers false with a message for the user when the module cannot be loaded or the
// picture cannot be written.
bool WritePictureWithModule(const ToolPath& path, ViewKind kind, int width, int height,
                            const std::string& file, std::string& error);

}  // namespace chordmill
