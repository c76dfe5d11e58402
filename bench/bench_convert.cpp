// Figures for the arc conversion alone: a generated program (100k lines, or the count given as
// the first argument) is read once, then ConvertBlocks runs at tolerances 0.002 and 0.1 into a
// sink that only counts bytes, so the chord arithmetic and printing are measured without the
// disk. Processor time is used, which other work on the machine barely disturbs.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "ProgramGenerator.h"
#include "convert/ConvertBlocks.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"

using namespace chordmill;

namespace {

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class CountingSink : public LineSink {
  public:
    void AddLine(std::string_view line) override {
        ++lines;
        bytes += line.size() + 2;
    }
    long long lines = 0;
    long long bytes = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 100'000;
    TStringList program;
    GenerateProgram(count, 1, [&program](std::string_view line) { program.Add(line); });
    kNcGeometry geometry;
    geometry.ReadLines(program);
    for (double tolerance : {0.002, 0.1}) {
        CountingSink sink;
        ConversionReport report;
        const double start = CpuSeconds();
        ConvertBlocks(geometry, tolerance, {}, sink, report);
        const double seconds = CpuSeconds() - start;
        std::printf(
            "%zu lines, tolerance %.3f: %.3f s cpu, %lld lines out (%lld chord lines of %lld "
            "arcs), %.2f M output lines/s, %.1f MB/s, %.1f ns per chord line\n",
            count, tolerance, seconds, sink.lines, report.chords.chordLines, report.chords.arcs,
            sink.lines / seconds / 1e6, sink.bytes / seconds / 1e6,
            seconds / static_cast<double>(report.chords.chordLines) * 1e9);
    }
    return 0;
}
