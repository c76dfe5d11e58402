// A save that fails half-way, as on a full disk, leaves the file it would have replaced as it
// was. POSIX only: see not_on_windows in tests/CMakeLists.txt.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <sstream>

#include "cli/CliRun.h"
#include "support/TempDir.h"

using namespace chordmill;

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

TEST(HostileInput, AFailingSaveLeavesTheExistingFileAsItWas) {
    TempDir dir;
    const std::string input =
        dir.Write("big.nc", std::string("G00X0Y0\r\nG01X100.F100\r\n") +
                                Repeat("G03X100.Y0I-50.J0\r\nG02X100.Y0I-50.J0\r\n", 200));
    const std::string existing = dir.Write("out.nc", "keep me\r\n");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // A file-size limit stands in for a full disk.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        std::ostringstream out;
        std::ostringstream err;
        _exit(RunCli({"-q", "-t", "0.0001", "-o", dir / "out.nc", input}, out, err));
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(TempDir::Read(existing), "keep me\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2)
        << "no temporary file is left behind";
}

}  // namespace
