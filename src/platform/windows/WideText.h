#pragma once

#include <string>
#include <string_view>

namespace chordmill {

// Windows speaks UTF-16; our strings are UTF-8. Invalid input becomes U+FFFD.
std::wstring WideFromUtf8(std::string_view text);
std::string Utf8FromWide(std::wstring_view text);

// Why a Windows call failed, in the words the POSIX build uses where there are such words.
std::string SystemErrorText(unsigned long error);

}  // namespace chordmill
