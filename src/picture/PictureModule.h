#pragma once

#include <string>

#include "convert/PathDrawing.h"

namespace chordmill {

// The command line writes its pictures through a module of its own, loaded only when a
// picture is asked for, so that every other run starts without loading Qt.
inline constexpr const char* kPictureModuleName = "chordmill-picture.so";
inline constexpr const char* kWritePictureSymbol = "ChordmillWritePicture";

// WritePictureFile, in the plain types that pass between the program and the module.
using WritePictureFunction = bool (*)(const ToolPath& path, ViewKind kind, int width, int height,
                                      const std::string& file, std::string& error);

}  // namespace chordmill
