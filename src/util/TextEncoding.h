#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace chordmill {

class TStringList;

// How a program's text is shown. Its bytes are never changed: this is for display only.
enum class TextEncoding { Utf8, ShiftJis, Latin1 };

// The encoding's name as users know it: "UTF-8", "Shift-JIS", "Latin-1".
const char* EncodingName(TextEncoding encoding);

bool IsValidUtf8(std::string_view text);
bool IsAscii(std::string_view text);  // the same in every encoding here

// Works out a program's encoding from its lines, fed one at a time: valid UTF-8 (a byte-order
// mark or not) is UTF-8; otherwise Shift-JIS where every line decodes cleanly; otherwise
// Latin-1, which any bytes are.
class EncodingGuess {
  public:
    void AddLine(std::string_view line);
    TextEncoding Result() const;

  private:
    bool utf8_ = true;
    bool shiftJis_ = true;
};

TextEncoding GuessEncoding(const TStringList& lines);
// Reads the file line by line. Throws FileError when it cannot be read.
TextEncoding GuessFileEncoding(const std::filesystem::path& path);

// The text as UTF-8, read in encoding; bytes that are no character of it become U+FFFD. A
// byte-order mark at the start is dropped.
std::string ToUtf8(std::string_view text, TextEncoding encoding);

}  // namespace chordmill
