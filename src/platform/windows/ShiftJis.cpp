#include "platform/ShiftJis.h"

#include <windows.h>

#include "platform/windows/WideText.h"

namespace chordmill {

namespace {

constexpr UINT kShiftJisCodePage = 932;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// The whole text, or nothing when some byte starts no character.
bool AppendStrictly(std::string_view text, std::string& out) {
    if (text.empty()) {
        return true;
    }
    const int size = static_cast<int>(text.size());
    const int wide =
        MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, text.data(), size, nullptr, 0);
    if (wide <= 0) {
        return false;
    }
    std::wstring buffer(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(kShiftJisCodePage, MB_ERR_INVALID_CHARS, text.data(), size, buffer.data(),
                        wide);
    out += Utf8FromWide(buffer);
    return true;
}

// Bytes 81-9F and E0-FC start a character of two bytes.
bool IsLeadByte(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

}  // namespace

bool AppendShiftJisAsUtf8(std::string_view text, std::string& out) {
    if (AppendStrictly(text, out)) {
        return true;
    }
    // Character by character, so that one bad byte spoils only itself.
    while (!text.empty()) {
        const std::size_t length =
            IsLeadByte(static_cast<unsigned char>(text[0])) && text.size() > 1 ? 2 : 1;
        if (AppendStrictly(text.substr(0, length), out)) {
            text.remove_prefix(length);
        } else {
            out.append(kReplacement);
            text.remove_prefix(1);
        }
    }
    return false;
}

}  // namespace chordmill
