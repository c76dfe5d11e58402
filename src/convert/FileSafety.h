#pragma once

#include <vector>

#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// A DXF drawing chosen as the program to convert: its converted name would collide with the
// drawings, and converting it would overwrite it.
bool IsDrawingFile(const String& path);
String DrawingInputMessage(const String& path);

// Whether a program holds nothing to convert: no line holds anything but blanks. The first
// entry of texts is the initial state, not a line of the file.
bool HoldsNoBlock(const TStringList& texts);
String NoBlockMessage(const String& path);

// An output of a run that would destroy something.
struct Overwrite {
    enum class Kind { Input, Twice, Existing };
    String path;
    Kind kind;
};

// The outputs that are the input, that another output names too, or that exist already as a
// file (a folder in the way makes the save fail instead). keep names a file the user asked
// for by name: it may be replaced, but never the input.
std::vector<Overwrite> FindOverwrites(const String& input, const std::vector<String>& outputs,
                                      const String& keep = {});
// One line per overwrite: the path and what it is.
String DescribeOverwrites(const std::vector<Overwrite>& overwrites);

}  // namespace chordmill
