#include "platform/ShiftJis.h"

#include <iconv.h>

#include <cerrno>

namespace chordmill {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// One converter per thread: an iconv descriptor keeps state and must not be shared.
class Cp932Converter {
  public:
    Cp932Converter() : descriptor_(iconv_open("UTF-8", "CP932")) {}
    ~Cp932Converter() {
        if (Opened()) {
            iconv_close(descriptor_);
        }
    }
    Cp932Converter(const Cp932Converter&) = delete;
    Cp932Converter& operator=(const Cp932Converter&) = delete;

    bool Opened() const { return descriptor_ != reinterpret_cast<iconv_t>(-1); }

    // Converts as much of in as it can into out; answers false when it stopped at a byte
    // that starts no character (or an incomplete one at the end).
    bool Convert(std::string_view& in, std::string& out) {
        char* from = const_cast<char*>(in.data());
        std::size_t fromLeft = in.size();
        bool clean = true;
        while (fromLeft > 0) {
            char buffer[1024];
            char* to = buffer;
            std::size_t toLeft = sizeof buffer;
            const std::size_t done = iconv(descriptor_, &from, &fromLeft, &to, &toLeft);
            out.append(buffer, static_cast<std::size_t>(to - buffer));
            if (done != static_cast<std::size_t>(-1) || errno == E2BIG) {
                continue;
            }
            clean = false;
            break;
        }
        iconv(descriptor_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
        in = std::string_view(from, fromLeft);
        return clean;
    }

  private:
    iconv_t descriptor_;
};

}  // namespace

bool AppendShiftJisAsUtf8(std::string_view text, std::string& out) {
    thread_local Cp932Converter converter;
    if (!converter.Opened()) {
        // Without the system's table only plain ASCII can be read as Shift-JIS.
        bool clean = true;
        for (const char c : text) {
            if (static_cast<unsigned char>(c) < 0x80) {
                out.push_back(c);
            } else {
                out.append(kReplacement);
                clean = false;
            }
        }
        return clean;
    }
    bool clean = true;
    while (!converter.Convert(text, out)) {
        clean = false;
        out.append(kReplacement);
        text.remove_prefix(1);
    }
    return clean;
}

}  // namespace chordmill
