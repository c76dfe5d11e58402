// libstdc++ makes a std::filesystem::path of a narrow string through the C runtime's mbrtowc,
// which msvcrt does in the locale's code page (byte by byte in the "C" locale) and cannot do
// in UTF-8 at all. Our strings are UTF-8 everywhere, so the link sends those calls here
// (-Wl,--wrap=mbrtowc, set with the core): a path made of a String in any unit, as
// std::filesystem::status(name) or AtomicTextFile(name), names the file the user named,
// Japanese or not. The other way, path::string(), is UTF-8 in libstdc++ already.

#include <cerrno>
#include <cwchar>
#include <type_traits>

extern "C" std::size_t __wrap_mbrtowc(wchar_t* out, const char* in, std::size_t size,
                                      std::mbstate_t* state);

namespace {

// msvcrt's mbstate_t is an int: room for the low surrogate that is still to come.
static_assert(std::is_integral_v<std::mbstate_t>);

constexpr std::size_t kInvalid = static_cast<std::size_t>(-1);
constexpr std::size_t kIncomplete = static_cast<std::size_t>(-2);

std::size_t Invalid() {
    errno = EILSEQ;
    return kInvalid;
}

}  // namespace

// One call gives one UTF-16 unit. A character beyond U+FFFF gives its high surrogate for its
// first byte and keeps the low one in state for the call on the rest, since libstdc++ asks
// for one unit per call and knows nothing of surrogates.
extern "C" std::size_t __wrap_mbrtowc(wchar_t* out, const char* in, std::size_t size,
                                      std::mbstate_t* state) {
    static std::mbstate_t ownState;
    std::mbstate_t& pending = state != nullptr ? *state : ownState;
    if (in == nullptr) {
        pending = std::mbstate_t();
        return 0;
    }
    if (size == 0) {
        return kIncomplete;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(in);
    wchar_t unit = 0;
    std::size_t used = 0;
    if (pending != std::mbstate_t()) {
        unit = static_cast<wchar_t>(pending);
        used = 3;
        if (size < used) {
            return kIncomplete;
        }
        pending = std::mbstate_t();
    } else if (bytes[0] < 0x80) {
        unit = static_cast<wchar_t>(bytes[0]);
        used = 1;
    } else {
        std::size_t length = 0;
        char32_t code = 0;
        if (bytes[0] >= 0xC2 && bytes[0] <= 0xDF) {
            length = 2;
            code = bytes[0] & 0x1F;
        } else if (bytes[0] >= 0xE0 && bytes[0] <= 0xEF) {
            length = 3;
            code = bytes[0] & 0x0F;
        } else if (bytes[0] >= 0xF0 && bytes[0] <= 0xF4) {
            length = 4;
            code = bytes[0] & 0x07;
        } else {
            return Invalid();
        }
        for (std::size_t i = 1; i < length; ++i) {
            if (i >= size) {
                return kIncomplete;
            }
            if ((bytes[i] & 0xC0) != 0x80) {
                return Invalid();
            }
            code = (code << 6) | (bytes[i] & 0x3F);
        }
        // Overlong forms, surrogates and code points past U+10FFFF are no UTF-8.
        const char32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
            return Invalid();
        }
        if (code <= 0xFFFF) {
            unit = static_cast<wchar_t>(code);
            used = length;
        } else {
            code -= 0x10000;
            unit = static_cast<wchar_t>(0xD800 + (code >> 10));
            pending = static_cast<std::mbstate_t>(0xDC00 + (code & 0x3FF));
            used = 1;
        }
    }
    if (out != nullptr) {
        *out = unit;
    }
    return unit == 0 ? 0 : used;
}
