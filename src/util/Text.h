#pragma once

#include <string_view>

#include "platform/String.h"

namespace chordmill {

// Text positions are 1-based byte positions, except FindText, which answers a 0-based index
// or -1.
int FindText(std::string_view text, std::string_view pattern);
String ReplaceFirst(std::string_view text, std::string_view from, std::string_view to);
String ReplaceAll(std::string_view text, std::string_view from, std::string_view to);
String RemoveBlanks(std::string_view text);  // spaces, ideographic spaces (UTF-8), tabs
String MidText(std::string_view text, int start, int count);
String RemoveDelimited(std::string_view text, std::string_view open, std::string_view close);
String UpperCase(std::string_view text);  // ASCII letters only; other bytes stay
// 1-based position of needle in text, 0 when absent or when needle is empty.
int PositionOf(std::string_view needle, std::string_view text);
// Whether text holds a space, a tab or an ideographic space (UTF-8).
bool HasBlank(std::string_view text);

}  // namespace chordmill
