/*
 * Guesses which of three encodings a text is in and converts text to UTF-8. Utf8CharLength is the
 * one judge of UTF-8: both the check and the conversion step through the text by its answers, so
 * text that passes IsValidUtf8 is converted without a replacement character. The two guessing
 * functions feed lines to an EncodingGuess, one from a list and one from a file. ToUtf8 takes the
 * encoding it is told and does not test it.
 */
#include "util/TextEncoding.h"

#include <algorithm>

#include "platform/LineReader.h"
#include "platform/ShiftJis.h"
#include "platform/TStringList.h"

namespace chordmill {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// The length of the UTF-8 character at the start of text, or 0 when it is none (a stray or
// missing continuation byte, an overlong form, a surrogate or a code above U+10FFFF).
std::size_t Utf8CharLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads a byte at once, so text must not be empty; both callers loop only while some is left.
    const unsigned char first = byte(0);
    if (first < 0x80) {
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte
    unsigned char high = 0xBF;
    if (first >= 0xC2 && first <= 0xDF) {
        length = 2;
    } else if (first >= 0xE0 && first <= 0xEF) {
        length = 3;
        // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 would spell the
        // surrogate U+D800, so the second byte is held to a narrower range.
        low = first == 0xE0 ? 0xA0 : 0x80;
        high = first == 0xED ? 0x9F : 0xBF;
    } else if (first >= 0xF0 && first <= 0xF4) {
        length = 4;
        // F0 90 80 80 is U+10000, the first code that needs four bytes, and F4 8F BF BF is
        // U+10FFFF, the last code there is.
        low = first == 0xF0 ? 0x90 : 0x80;
        high = first == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size is tested first, so that no byte past the end is read here or in the loop below.
    if (text.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

void AppendUtf8(std::string_view text, std::string& out) {
    while (!text.empty()) {
        const std::size_t length = Utf8CharLength(text);
        if (length == 0) {
            out.append(kReplacement);
            // Only one byte is given up, so reading resumes at the next possible character: E3 80
            // 41 gives two replacements and then "A".
            text.remove_prefix(1);
        } else {
            out.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
}

void AppendLatin1(std::string_view text, std::string& out) {
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80) {
            out.push_back(c);
        } else {
            // A Latin-1 byte is its own code point, and those from 80 up take two bytes in UTF-8:
            // E9 becomes C3 A9.
            out.push_back(static_cast<char>(0xC0 | (byte >> 6)));
            out.push_back(static_cast<char>(0x80 | (byte & 0x3F)));
        }
    }
}

}  // namespace

const char* EncodingName(TextEncoding encoding) {
    switch (encoding) {
        case TextEncoding::ShiftJis:
            return "Shift-JIS";
        case TextEncoding::Latin1:
            return "Latin-1";
        case TextEncoding::Utf8:
            break;
    }
    return "UTF-8";
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = Utf8CharLength(text);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// ASCII lines tell nothing and are skipped. A flag that has turned false stays false, and
// Shift-JIS is tried only from the first line that fails as UTF-8.
void EncodingGuess::AddLine(std::string_view line) {
    if (IsAscii(line)) {
        return;
    }
    utf8_ = utf8_ && IsValidUtf8(line);
    if (!utf8_ && shiftJis_) {
        std::string ignored;
        shiftJis_ = AppendShiftJisAsUtf8(line, ignored);
    }
}

// With no lines, or only ASCII ones, both flags still stand and the answer is UTF-8.
TextEncoding EncodingGuess::Result() const {
    if (utf8_) {
        return TextEncoding::Utf8;
    }
    return shiftJis_ ? TextEncoding::ShiftJis : TextEncoding::Latin1;
}

TextEncoding GuessEncoding(const TStringList& lines) {
    EncodingGuess guess;
    for (int i = 0; i < lines.Count(); ++i) {
        guess.AddLine(lines[i]);
    }
    return guess.Result();
}

TextEncoding GuessFileEncoding(const std::filesystem::path& path) {
    LineReader reader(path);
    EncodingGuess guess;
    std::string_view line;
    while (reader.Next(line)) {
        guess.AddLine(line);
    }
    return guess.Result();
}

std::string ToUtf8(std::string_view text, TextEncoding encoding) {
    if (text.starts_with(kByteOrderMark)) {
        text.remove_prefix(kByteOrderMark.size());
    }
    std::string out;
    out.reserve(text.size());
    switch (encoding) {
        case TextEncoding::Utf8:
            AppendUtf8(text, out);
            break;
        case TextEncoding::ShiftJis:
            AppendShiftJisAsUtf8(text, out);
            break;
        case TextEncoding::Latin1:
            AppendLatin1(text, out);
            break;
    }
    return out;
}

}  // namespace chordmill
