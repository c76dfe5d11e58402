// Figures for the NC text model: filling a value list, and reading generated programs of
// 100k and 1M blocks through every word group and the G-code groups. Each program size runs
// in a child process of its own, so that its peak memory is its own.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ProgramGenerator.h"
#include "nc/Ncgcode.h"
#include "nc/Ncxyz.h"
#include "nc/Vlist.h"
#include "platform/TStringList.h"

using namespace chordmill;

namespace {

using Clock = std::chrono::steady_clock;

double NanosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The code text of a line: what the interpreter hands to the word groups.
std::string_view WithoutComments(std::string_view line, std::string& code) {
    code.clear();
    int depth = 0;
    for (const char c : line) {
        if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0) {
            code.push_back(c);
        }
    }
    return code;
}

void BenchValueList() {
    constexpr int kValues = 1'000'000;
    const Clock::time_point start = Clock::now();
    kDoubleList list;
    for (int n = 0; n < kValues; ++n) {
        list.Add(n * 0.001);
    }
    const double elapsed = NanosecondsSince(start);
    std::printf("kDoubleList: %d Add calls, %.2f ns each (last value %.3f)\n", kValues,
                elapsed / kValues, list.Get(kValues));
}

struct Groups {
    kNcXYZIJK axes;
    kNcTool tool;
    kNcNumber number;
    kNcFeed feed;
    kNcGCode gcode;
};

// Reads every block of a generated program, as the interpreter's five bases do.
void BenchProgram(std::size_t lines, bool reserve) {
    TStringList code;
    std::string buffer;
    const Clock::time_point generated = Clock::now();
    GenerateProgram(lines, 1,
                    [&](std::string_view line) { code.Add(WithoutComments(line, buffer)); });
    const double generateTime = NanosecondsSince(generated);

    const long before = PeakKilobytes();
    Groups groups;
    if (reserve) {
        const int rows = code.Count() + 1;
        groups.axes.Reserve(rows);
        groups.tool.Reserve(rows);
        groups.number.Reserve(rows);
        groups.feed.Reserve(rows);
        groups.gcode.Reserve(rows);
    }
    groups.axes.Set(0, 0, 500, 0, 0, 0);
    groups.tool.Set(0, 0, 0, 2);
    groups.number.Set(0, 4);

    const Clock::time_point start = Clock::now();
    for (int n = 0; n < code.Count(); ++n) {
        const std::string_view block = code[n];
        groups.axes.Parse(block);
        groups.tool.Parse(block);
        groups.number.Parse(block);
        groups.feed.Parse(block);
        groups.gcode.Parse(block);
    }
    const double parseTime = NanosecondsSince(start);
    const long after = PeakKilobytes();

    // The reference: copying every block into a string list, as the interpreter keeps them.
    const Clock::time_point copied = Clock::now();
    TStringList copy;
    for (int n = 0; n < code.Count(); ++n) {
        copy.Add(code[n]);
    }
    const double copyTime = NanosecondsSince(copied);

    const double blocks = static_cast<double>(code.Count());
    std::printf(
        "%8zu blocks (%s): parse %6.1f ns/block (%4.1f x copying the block), peak memory "
        "%6.1f bytes/block; generate %5.1f ns/line\n",
        lines, reserve ? "reserved" : "grown   ", parseTime / blocks, parseTime / copyTime,
        static_cast<double>(after - before) * 1024.0 / blocks, generateTime / blocks);
    std::printf("          pooled texts: X %d, Z %d, I %d, N %d, F %d, motion %d of %d blocks\n",
                groups.axes.x.GetPooledCount(), groups.axes.z.GetPooledCount(),
                groups.axes.i.GetPooledCount(), groups.number.n.GetPooledCount(),
                groups.feed.f.GetPooledCount(), groups.gcode.motion.GetPooledCount(), code.Count());
}

// Runs the benchmark in a child process, whose peak memory counts only its own work.
void InChildProcess(std::size_t lines, bool reserve) {
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        BenchProgram(lines, reserve);
        std::fflush(stdout);
        std::_Exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || status != 0) {
        std::fprintf(stderr, "The benchmark of %zu blocks failed.\n", lines);
        std::exit(1);
    }
}

}  // namespace

int main() {
    BenchValueList();
    for (const bool reserve : {true, false}) {
        for (const std::size_t lines : {100'000u, 1'000'000u}) {
            InChildProcess(lines, reserve);
        }
    }
    return 0;
}
