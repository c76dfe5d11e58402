#pragma once

#include <array>
#include <cstdint>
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

// A set of bytes that tells in one step whether it holds a byte: loops over a block's bytes
// test each against a few letters, where find_first_of would search the letters per byte.
class ByteSet {
  public:
    constexpr explicit ByteSet(std::string_view bytes) {
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            bits_[byte / 64] |= std::uint64_t{1} << (byte % 64);
        }
    }
    constexpr bool Holds(char c) const {
        const auto byte = static_cast<unsigned char>(c);
        return ((bits_[byte / 64] >> (byte % 64)) & 1) != 0;
    }
    // text.find_first_of(bytes, from).
    constexpr std::size_t FindIn(std::string_view text, std::size_t from = 0) const {
        for (std::size_t at = from; at < text.size(); ++at) {
            if (Holds(text[at])) {
                return at;
            }
        }
        return std::string_view::npos;
    }

  private:
    std::array<std::uint64_t, 4> bits_{};
};

}  // namespace chordmill
