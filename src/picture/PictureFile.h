#pragma once

#include <QSize>
#include <QString>

#include "convert/PathDrawing.h"

namespace chordmill {

// Writes the picture of both programs, fitted in the chosen view, to an .svg or .png file.
// Answers false with a message for the user when the file cannot be written.
bool WritePictureFile(const ToolPath& path, ViewKind kind, QSize size, const QString& file,
                      QString& error);

// Whether the name ends in a picture type that WritePictureFile writes.
bool IsPictureFileName(const QString& file);

}  // namespace chordmill
