// Figures for the Tool path tab on a big program: a generated program (1,000,000 lines, or
// the count given as the first argument) is read and converted at 0.002 as the window does,
// the tool path of both programs is built once, then frames are painted offscreen into an
// image the size of the tab while the view pans and zooms, as the user's drag and wheel do.
// Reports the build time (on one thread and on all) and memory of the path and the frames per
// second of each gesture, exact and rough; the target is under 50 ms a frame.
//   toolpath_fps [LINES]
#include <sys/resource.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string_view>
#include <vector>

#include "ProgramGenerator.h"
#include "convert/ConvertBlocks.h"
#include "convert/SvgPicture.h"
#include "convert/ToolPath.h"
#include "interpreter/Ncgeometry.h"
#include "picture/PathPainter.h"
#include "platform/LineSource.h"
#include "platform/TStringList.h"

using namespace chordmill;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;
constexpr double kTargetMs = 50;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double LayerMegabytes(const PathLayer& layer) {
    double bytes = 0;
    for (const PathLayer& coarser : layer.Coarser()) {
        bytes += LayerMegabytes(coarser) * 1024 * 1024;
    }
    bytes += layer.VertexCount() * (3 * sizeof(float) + sizeof(MoveStyle));
    bytes += static_cast<double>(layer.Arcs().size()) * (sizeof(ArcShape) + sizeof(int));
    for (const auto& level : layer.Levels()) {
        bytes += static_cast<double>(level.size()) * sizeof(PathBox);
    }
    return bytes / (1024.0 * 1024.0);
}

class Frames {
  public:
    Frames(const ToolPath& path) : path_(path), image_(kWidth, kHeight, QImage::Format_RGB32) {}

    PathView view;

    // A frame as the tab paints it: the path, exact or rough, then the legend over it.
    double Paint(bool rough = false) {
        QElapsedTimer clock;
        clock.start();
        QPainter painter(&image_);
        const QSize size = image_.size();
        painter.drawImage(
            0, 0, rough ? frame_.RenderRough(path_, view, size) : frame_.Render(path_, view, size));
        PaintLegend(painter, path_, view, QRectF(0, 0, kWidth, kHeight));
        painter.end();
        return clock.nsecsElapsed() / 1e6;
    }

    // Paints a frame after each step and prints how long the frames took. The view in which
    // the gesture starts is on screen already. Rough frames are followed by the exact frame
    // the tab paints once the gesture rests.
    void Gesture(const char* name, int frames, const std::function<void(int)>& step,
                 bool rough = false) {
        Paint();
        std::vector<double> times;
        for (int i = 0; i < frames; ++i) {
            step(i);
            times.push_back(Paint(rough));
        }
        double total = 0;
        for (double t : times) {
            total += t;
        }
        const double mean = total / frames;
        const double worst = *std::max_element(times.begin(), times.end());
        std::printf("%-34s %3d frames: mean %6.1f ms, worst %6.1f ms, %6.1f frames/s [%s]", name,
                    frames, mean, worst, 1000 / mean, worst < kTargetMs ? "ok" : "SLOW");
        if (rough) {
            std::printf(", exact at rest %.1f ms", Paint());
        }
        std::printf("\n");
    }

  private:
    const ToolPath& path_;
    QImage image_;
    PathFrame frame_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const std::size_t count = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1'000'000;

    TStringList program;
    GenerateProgram(count, 1, [&program](std::string_view line) { program.Add(line); });
    kNcGeometry geometry;
    geometry.ReadLines(program);
    TStringList converted;
    StringListSink lines(converted);
    ConversionReport report;
    std::vector<int> firstLines;
    ConvertBlocks(geometry, 0.002, {}, lines, report, {}, &firstLines);
    const double beforeBuild = PeakMegabytes();

    const StringListLines convertedLines(converted);
    ToolPathSource source;
    source.original = &geometry;
    source.convertedLines = &convertedLines;
    source.firstConvertedLines = std::move(firstLines);
    source.tolerance = 0.002;
    QElapsedTimer clock;
    source.threads = 1;
    clock.start();
    BuildToolPath(source);
    const double oneThreadSeconds = clock.nsecsElapsed() / 1e9;
    source.threads = 0;
    clock.restart();
    const ToolPath path = BuildToolPath(source);
    const double buildSeconds = clock.nsecsElapsed() / 1e9;
    std::printf(
        "%zu lines, %d converted lines (%lld chords): path built in %.2f s (%.2f s on one "
        "thread); path %.0f MB (original %.0f, converted %.0f); peak memory %.0f MB before the "
        "build, %.0f MB after\n",
        count, converted.Count(), report.chords.chordLines, buildSeconds, oneThreadSeconds,
        LayerMegabytes(path.original) + LayerMegabytes(path.converted),
        LayerMegabytes(path.original), LayerMegabytes(path.converted), beforeBuild,
        PeakMegabytes());

    for (const PathLayer* layer : {&path.original, &path.converted}) {
        std::printf("%s: %d moves", layer == &path.original ? "original" : "converted",
                    layer->VertexCount() - 1);
        for (const PathLayer& coarser : layer->Coarser()) {
            std::printf(", %d within %.3f", coarser.VertexCount() - 1, coarser.Spacing());
        }
        std::printf("\n");
    }
    Frames frames(path);
    clock.restart();
    FitToolPath(path, frames.view, kWidth, kHeight - kLegendHeight, kPictureMargin);
    std::printf("fit: %.1f ms, %.3f pixels per unit\n", clock.nsecsElapsed() / 1e6,
                frames.view.Scale());
    std::printf("the whole path, painted anew: %.1f ms\n", frames.Paint());
    const auto zoomIn = [&](int) { frames.view.ZoomAbout(kWidth / 2.0, kHeight / 2.0, 1.25); };
    const auto zoomOut = [&](int) { frames.view.ZoomAbout(200, 150, 1 / 1.25); };
    const auto turn = [&](int) { frames.view.Turn(3, 1); };
    const PathView fitted = frames.view;
    frames.Gesture("whole path, panning", 30, [&](int) { frames.view.Pan(7, 4); });
    frames.Gesture("zooming in about the middle", 30, zoomIn);
    frames.Gesture("panning zoomed in", 30, [&](int) { frames.view.Pan(-15, 9); });
    frames.Gesture("zooming out about a corner", 30, zoomOut);
    frames.view = fitted;
    frames.Gesture("zooming in, rough frames", 30, zoomIn, true);
    frames.Gesture("zooming out, rough frames", 30, zoomOut, true);
    frames.view.SetKind(ViewKind::Iso);
    FitToolPath(path, frames.view, kWidth, kHeight - kLegendHeight, kPictureMargin);
    frames.Gesture("isometric, panning", 30, [&](int) { frames.view.Pan(7, 4); });
    frames.Gesture("isometric, turning", 30, turn);
    frames.Gesture("isometric, turning, rough frames", 30, turn, true);
    return 0;
}
