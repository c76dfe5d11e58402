// chordmill-genprog LINES OUT: writes a generated NC program of LINES lines to OUT, every
// line ended by CR LF, for end-to-end runs on large programs.
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "ProgramGenerator.h"

using namespace chordmill;

int main(int argc, char** argv) {
    std::size_t lines = 0;
    // With a wrong argument count this stays empty, so argv[1] is not read and the check below
    // reports the usage.
    const std::string_view count = argc == 3 ? argv[1] : "";
    const auto [end, ec] = std::from_chars(count.data(), count.data() + count.size(), lines);
    // Requiring the parse to reach the end rejects input such as "100k", which from_chars would
    // read as 100.
    if (argc != 3 || ec != std::errc() || end != count.data() + count.size()) {
        std::fprintf(stderr, "usage: chordmill-genprog LINES OUT  (LINES: a whole number)\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "Cannot write %s: %s. Choose a writable path.\n", argv[2],
                     std::strerror(errno));
        return 1;
    }
    std::string buffer;
    // Write errors are not checked here, because the stream remembers them for the ferror call at
    // the end.
    const auto flush = [&] {
        std::fwrite(buffer.data(), 1, buffer.size(), out);
        buffer.clear();
    };
    GenerateProgram(lines, 1, [&](std::string_view line) {
        buffer.append(line).append("\r\n");
        if (buffer.size() > (1 << 20)) {
            flush();
        }
    });
    flush();
    const bool failed = std::ferror(out) != 0;
    // The file is closed first, even after a failed write, and closing can itself fail when the
    // last buffered bytes go out.
    if (std::fclose(out) != 0 || failed) {
        std::fprintf(stderr, "Cannot write %s: %s. Check the free space.\n", argv[2],
                     std::strerror(errno));
        return 1;
    }
    return 0;
}
