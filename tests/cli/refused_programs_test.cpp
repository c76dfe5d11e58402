// Programs from shops that this program cannot convert: each is refused with its lines named,
// and nothing is written beside it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CliRun.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

// One sample program from the refused directory. The reason has to appear somewhere in the
// messages, not on each of the lines.
struct RefusedProgram {
    const char* file;
    std::vector<int> lines;  // every line named, in order
    const char* reason;
};

TEST(RefusedPrograms, NameEachLineAndWriteNothing) {
    const std::vector<RefusedProgram> programs = {
        {"haas_macro_pocket.nc", {7, 8}, "only the control computes"},
        {"haas_circle_pocket.nc", {7}, "circle pocket cycle (G13)"},
        {"sinumerik_arc.mpf", {4}, "Sinumerik program"},
        {"heidenhain_circle.h", {1}, "Heidenhain conversational program (BEGIN PGM)"},
        {"lathe_profile.nc", {4}, "lathe program (G50 S)"},
    };
    const std::filesystem::path source =
        std::filesystem::path(CHORDMILL_SOURCE_DIR) / "tests" / "cli" / "refused";
    for (const RefusedProgram& program : programs) {
        TempDir dir;
        // Works on a copy, so anything written beside the input by mistake lands in the temporary
        // directory, not among the sources.
        const std::filesystem::path input = dir / program.file;
        std::filesystem::copy_file(source / program.file, input);
        std::ostringstream out;
        std::ostringstream err;
        // With --dxf the run would write drawings as well, so their absence is tested too.
        EXPECT_EQ(RunCli({input.string(), "--dxf"}, out, err), 1) << program.file;
        const std::string message = err.str();
        std::size_t at = 0;
        for (const int line : program.lines) {
            at = message.find(input.string() + ":" + std::to_string(line) + ": ", at);
            ASSERT_NE(at, std::string::npos) << program.file << ": line " << line << "\n"
                                             << message;
        }
        EXPECT_EQ(std::count(message.begin(), message.end(), '\n'),
                  static_cast<long>(program.lines.size()) + 1)
            << message;
        EXPECT_NE(message.find(program.reason), std::string::npos) << message;
        EXPECT_NE(message.find(input.string() + ": nothing written"), std::string::npos);
        // The one entry is the copied input.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                                std::filesystem::directory_iterator()),
                  1)
            << program.file;
    }
}

}  // namespace
