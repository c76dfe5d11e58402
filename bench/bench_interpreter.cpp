// Figures for the geometry interpreter: generated programs of 100k and 1M lines (or the line
// counts given as arguments) are loaded into a TStringList and then read with ReadLines. Each
// size runs in a child process of its own, so that its peak memory is its own; memory is the
// peak while reading minus the footprint once the text is loaded.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "ProgramGenerator.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"

using namespace chordmill;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kTargetLinesPerSecond = 1'000'000;
// What the table keeps of a line beside its text: the window holds it for every line.
constexpr double kTargetBytesPerLine = 150;
constexpr double kTargetGrowth = 12;  // time of the largest run over the smallest, per 10x lines

struct Figures {
    double lines = 0;
    double loadSeconds = 0;
    double readSeconds = 0;
    double readCpuSeconds = 0;
    double textBytes = 0;
    double bytesPerLine = 0;
    double arcRows = 0;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Processor time of this process; unlike the clock, it barely moves when other work shares
// the machine.
double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

double PeakBytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// Makes the peak start again from what is resident now, where the kernel allows it; without
// that the peak of loading could hide part of the reading.
void RestartPeak() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

void WriteProgram(std::size_t lines, const std::string& path) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "Cannot write %s: choose a writable temporary folder.\n",
                     path.c_str());
        std::exit(1);
    }
    GenerateProgram(lines, 1, [&](std::string_view line) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputs("\r\n", out);
    });
    std::fclose(out);
}

Figures Measure(const std::string& path) {
    Figures figures;
    const Clock::time_point loadStart = Clock::now();
    TStringList lines;
    lines.LoadFromFile(path);
    figures.loadSeconds = SecondsSince(loadStart);
    figures.lines = lines.Count();
    figures.textBytes = static_cast<double>(std::filesystem::file_size(path));

    RestartPeak();
    const double loaded = PeakBytes();
    const Clock::time_point readStart = Clock::now();
    const double cpuStart = CpuSeconds();
    kNcGeometry geometry;
    geometry.ReadLines(lines);
    figures.readCpuSeconds = CpuSeconds() - cpuStart;
    figures.readSeconds = SecondsSince(readStart);
    figures.bytesPerLine = (PeakBytes() - loaded) / figures.lines;

    for (int row = 1; row < geometry.GetCount(); ++row) {
        if ((geometry.IsG02(row) || geometry.IsG03(row)) && geometry.IsMove(row)) {
            ++figures.arcRows;
        }
    }
    return figures;
}

// Generates the program, then measures it in a child process that reports through a pipe.
Figures MeasureInChild(std::size_t lines) {
    const std::string path = (std::filesystem::temp_directory_path() /
                              ("chordmill-bench-" + std::to_string(getpid()) + ".nc"))
                                 .string();
    WriteProgram(lines, path);
    int channel[2];
    if (pipe(channel) != 0) {
        std::perror("pipe");
        std::exit(1);
    }
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        const Figures figures = Measure(path);
        const bool written = write(channel[1], &figures, sizeof figures) == sizeof figures;
        std::_Exit(written ? 0 : 1);
    }
    close(channel[1]);
    Figures figures;
    const bool received = child > 0 && read(channel[0], &figures, sizeof figures) == sizeof figures;
    close(channel[0]);
    int status = 0;
    const bool ended = child > 0 && waitpid(child, &status, 0) == child && status == 0;
    std::filesystem::remove(path);
    if (!received || !ended) {
        std::fprintf(stderr, "The run of %zu lines failed.\n", lines);
        std::exit(1);
    }
    return figures;
}

const char* Verdict(bool met) {
    return met ? "met" : "MISSED";
}

std::vector<std::size_t> LineCounts(int argc, char** argv) {
    if (argc == 1) {
        return {100'000, 1'000'000};
    }
    std::vector<std::size_t> counts;
    for (int n = 1; n < argc; ++n) {
        const std::string_view text = argv[n];
        std::size_t count = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
        if (error != std::errc() || end != text.data() + text.size() || count == 0) {
            std::fprintf(stderr, "usage: bench_interpreter [LINES...]  (LINES: whole numbers)\n");
            std::exit(2);
        }
        counts.push_back(count);
    }
    return counts;
}

}  // namespace

// Speed is judged on processor time, which other work on the machine disturbs far less than
// the clock; both are shown.
int main(int argc, char** argv) {
    std::vector<Figures> runs;
    for (const std::size_t lines : LineCounts(argc, argv)) {
        const Figures f = MeasureInChild(lines);
        runs.push_back(f);
        const double linesPerSecond = f.lines / f.readCpuSeconds;
        std::printf(
            "%9.0f lines (%5.1f MB text, %.0f arcs): load %6.1f ms; read %7.1f ms cpu, %7.1f ms "
            "clock; %5.2f M lines/s [%s]; peak beyond the text %5.1f bytes/line [%s]\n",
            f.lines, f.textBytes / 1e6, f.arcRows, f.loadSeconds * 1e3, f.readCpuSeconds * 1e3,
            f.readSeconds * 1e3, linesPerSecond / 1e6,
            Verdict(linesPerSecond >= kTargetLinesPerSecond), f.bytesPerLine,
            Verdict(f.bytesPerLine <= kTargetBytesPerLine));
    }
    if (runs.size() >= 2) {
        const Figures& small = runs.front();
        const Figures& large = runs.back();
        const double growth = large.readCpuSeconds / small.readCpuSeconds;
        const double allowed = kTargetGrowth * (large.lines / small.lines) / 10;
        std::printf("read time, %.0f lines over %.0f lines: %.2fx (allowed %.1fx) [%s]\n",
                    large.lines, small.lines, growth, allowed, Verdict(growth <= allowed));
    }
    return 0;
}
