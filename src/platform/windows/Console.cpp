#include "platform/Console.h"

#define WIN32_LEAN_AND_MEAN
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <streambuf>
#include <string_view>

#include "platform/windows/WideText.h"

namespace chordmill {

namespace {

bool IsConsole(HANDLE handle, DWORD& mode) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetConsoleMode(handle, &mode) != 0;
}

// Writes UTF-8 text to a console as UTF-16: the console shows it right whatever its code page,
// and the user's code page is left as it was. A character cut by a write waits for its rest.
class ConsoleBuffer : public std::streambuf {
  public:
    explicit ConsoleBuffer(HANDLE console) : console_(console) {}

  protected:
    int_type overflow(int_type c) override {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char byte = traits_type::to_char_type(c);
            xsputn(&byte, 1);
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        pending_.append(bytes, static_cast<std::size_t>(count));
        if (pending_.size() >= kWriteAt) {
            WriteWholeCharacters();
        }
        return count;
    }
    int sync() override {
        WriteWholeCharacters();
        return 0;
    }

  private:
    static constexpr std::size_t kWriteAt = 1 << 14;

    // How many of the bytes end on a whole UTF-8 character.
    static std::size_t WholeCharacters(std::string_view bytes) {
        for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
            const auto byte = static_cast<unsigned char>(bytes[bytes.size() - back]);
            if ((byte & 0xC0) == 0x80) {
                continue;
            }
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            return length > back ? bytes.size() - back : bytes.size();
        }
        return bytes.size();
    }

    void WriteWholeCharacters() {
        const std::size_t whole = WholeCharacters(pending_);
        const std::wstring text = WideFromUtf8(std::string_view(pending_).substr(0, whole));
        pending_.erase(0, whole);
        // Older consoles take at most 64 KB in one call.
        for (std::size_t at = 0; at < text.size();) {
            DWORD written = 0;
            const auto count = static_cast<DWORD>(std::min<std::size_t>(text.size() - at, 8192));
            if (WriteConsoleW(console_, text.data() + at, count, &written, nullptr) == 0 ||
                written == 0) {
                return;
            }
            at += written;
        }
    }

    HANDLE console_;
    std::string pending_;
};

}  // namespace

std::vector<std::string> CommandLineArguments(int, char**) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> result;
    for (int i = 1; i < count; ++i) {
        result.push_back(Utf8FromWide(arguments[i]));
    }
    LocalFree(arguments);
    return result;
}

struct StandardStreams::State {
    std::unique_ptr<ConsoleBuffer> out;
    std::unique_ptr<ConsoleBuffer> err;
    std::streambuf* outBefore = nullptr;
    std::streambuf* errBefore = nullptr;
};

StandardStreams::StandardStreams() : state_(std::make_unique<State>()) {
    // Bytes as they are written: no LF becomes CR LF on the way to a file or a pipe.
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    DWORD mode = 0;
    if (const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE); IsConsole(out, mode)) {
        state_->out = std::make_unique<ConsoleBuffer>(out);
        state_->outBefore = std::cout.rdbuf(state_->out.get());
    }
    if (const HANDLE err = GetStdHandle(STD_ERROR_HANDLE); IsConsole(err, mode)) {
        state_->err = std::make_unique<ConsoleBuffer>(err);
        state_->errBefore = std::cerr.rdbuf(state_->err.get());
        // The progress line goes back to the start of its line and clears it.
        SetConsoleMode(err, mode | ENABLE_PROCESSED_OUTPUT | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
    }
}

StandardStreams::~StandardStreams() {
    if (state_->out) {
        std::cout.flush();
        std::cout.rdbuf(state_->outBefore);
    }
    if (state_->err) {
        std::cerr.flush();
        std::cerr.rdbuf(state_->errBefore);
    }
}

bool StandardErrorIsTerminal() {
    DWORD mode = 0;
    return IsConsole(GetStdHandle(STD_ERROR_HANDLE), mode) &&
           (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) != 0;
}

}  // namespace chordmill
