#pragma once

#include <string>
#include <string_view>

namespace chordmill {

// Appends text, read as Shift-JIS in Windows' form (code page 932, where 5C is a backslash),
// to out as UTF-8. A byte that starts no character of it becomes U+FFFD. Answers whether
// every byte was part of a character, that is whether the text is Shift-JIS at all.
bool AppendShiftJisAsUtf8(std::string_view text, std::string& out);

}  // namespace chordmill
