#pragma once

#include <ostream>
#include <string>

#include "convert/PathDrawing.h"

namespace chordmill {

// The frame around a picture of the tool path: margins and the strip for the legend and the
// scale below the path. The window and the picture files share it.
inline constexpr double kPictureMargin = 12;
inline constexpr double kLegendHeight = 40;

// What the legend says: the tolerance at the top of the colour scale, the unit of lengths.
std::string UnitName(const ToolPath& path);
std::string FormatLength(double length);

// A picture of both programs as SVG text: the path fitted into width x height above the
// legend, the original program in the group "original" and the chords in "converted".
void WriteSvgPicture(const ToolPath& path, ViewKind kind, int width, int height, std::ostream& out);

}  // namespace chordmill
