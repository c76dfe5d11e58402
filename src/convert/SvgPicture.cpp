/*
 * Writes a tool path as an SVG document in a fixed order: background, original moves, chords,
 * legend. DrawToolPath first sends its lines and dots to an SvgCanvas, which gathers them into one
 * outline per style. SvgCanvas::Write then runs twice, once for each group. The legend's scale bar
 * uses the same view as the path, so the view must be fitted before either is made.
 */
#include "convert/SvgPicture.h"

#include <array>
#include <cstdio>
#include <string_view>
#include <utility>

namespace chordmill {

namespace {

constexpr int kBinWidth = 14;
// The length in pixels asked of RoundScaleLength; the drawn bar is as long as the rounded length
// it answers.
constexpr double kScaleBarPixels = 120;

// Rounds to hundredths of a pixel, which keeps the path data short: 12.3456 gives 12.35.
std::string Number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

// Appends a path command with its point: "M12.00 3.50".
void AppendPoint(std::string& text, char command, ScreenPoint point) {
    text += command;
    text += Number(point.x);
    text += ' ';
    text += Number(point.y);
}

// Each channel must lie in 0 to 255, since the buffer holds just the hash, six hex digits and the
// terminator. {230, 0, 0} gives #e60000.
std::string Colour(Rgb colour) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red, colour.green, colour.blue);
    return text;
}

// Collects one SVG path outline per style; a line that goes on from the last one continues it.
class SvgCanvas : public PathCanvas {
  public:
    void Line(MoveStyle style, ScreenPoint from, ScreenPoint to) override {
        Outline& outline = outlines_[style];
        // The comparison is exact and uses unrounded points. A line from (0, 0) to (5, 0) and one
        // on to (5, 3) share a single M; any gap starts a new one. Each style keeps its own end,
        // so lines of other styles in between do not break the run.
        if (outline.text.empty() || outline.end.x != from.x || outline.end.y != from.y) {
            AppendPoint(outline.text, 'M', from);
        }
        AppendPoint(outline.text, 'L', to);
        outline.end = to;
    }
    void Dot(MoveStyle style, ScreenPoint at) override {
        Outline& outline = outlines_[style];
        AppendPoint(outline.text, 'M', at);
        // A lone M paints nothing, so a dot is a stroke of half a pixel, made round by the line
        // caps set on the group.
        outline.text += "h0.5";
        outline.end = {at.x + 0.5, at.y};
    }

    void Write(std::ostream& out, bool chords) const {
        // SVG paints in document order, so within a group a higher style covers a lower one,
        // whatever order the moves were drawn in.
        for (int style = 0; style < kStyleCount; ++style) {
            const std::string& text = outlines_[style].text;
            if (text.empty() || IsChord(static_cast<MoveStyle>(style)) != chords) {
                continue;
            }
            out << "<path class=\"" << ClassOf(style) << "\" stroke=\""
                << Colour(StyleColour(static_cast<MoveStyle>(style))) << '"' << PenOf(style)
                << " d=\"" << text << "\"/>\n";
        }
    }

  private:
    struct Outline {
        std::string text;
        ScreenPoint end;
    };

    // A chord gets two classes, one shared and one for its bin: kFirstChord + 3 gives "chord
    // deviation3".
    static std::string ClassOf(int style) {
        switch (style) {
            case kRapid:
                return "rapid";
            case kFeed:
                return "feed";
            case kArc:
                return "arc";
            case kUnconverted:
                return "unconverted";
            default:
                return "chord deviation" + std::to_string(style - kFirstChord);
        }
    }

    // Extra attributes begin with a space because Write puts them right after the stroke's closing
    // quote. A width given here overrides the 1 inherited from the group.
    static std::string PenOf(int style) {
        if (style == kRapid) {
            return " stroke-dasharray=\"5 4\"";
        }
        if (style == kUnconverted) {
            return " stroke-width=\"3\"";
        }
        return "";
    }

    std::array<Outline, kStyleCount> outlines_;
};

// Text of the legend is 12 pixels high; its width is not measured here, so the key's entries
// are spaced by an ample guess per character.
constexpr double kCharWidthGuess = 7;

void WriteKey(double x, double y, std::ostream& out) {
    const std::pair<MoveStyle, const char*> entries[] = {{kRapid, "rapid"},
                                                         {kUnconverted, "not converted"}};
    // The samples repeat the dashes and width that PenOf gives these styles, so a change there
    // must be made here too.
    for (const auto& [style, text] : entries) {
        out << "<path class=\"key " << (style == kRapid ? "rapid" : "unconverted")
            << "\" fill=\"none\" stroke=\"" << Colour(StyleColour(style)) << '"'
            << (style == kRapid ? " stroke-dasharray=\"5 4\"" : " stroke-width=\"3\"") << " d=\"M"
            << Number(x) << ' ' << Number(y + 7) << "h24\"/>\n";
        out << "<text x=\"" << Number(x + 28) << "\" y=\"" << Number(y + 11) << "\">" << text
            << "</text>\n";
        // Skips the 24 pixel sample with its gap of 4, the guessed text width and a gap of 16:
        // after "rapid" the next entry starts 28 + 35 + 16 = 79 pixels on.
        x += 28 + kCharWidthGuess * static_cast<double>(std::string_view(text).size()) + 16;
    }
}

// As the window's legend: the colour scale of the chords with the tolerance, below it the key
// of rapids and unconverted blocks, at the right the scale bar with its length.
void WriteLegend(const ToolPath& path, const PathView& view, int width, int height,
                 std::ostream& out) {
    // The two legend rows lie in the strip below the path: a height of 400 puts them at 364 and
    // 382.
    const double top = height - kLegendHeight + 4;
    const double below = top + 18;
    out << "<g id=\"legend\" font-family=\"sans-serif\" font-size=\"12\">\n";
    double x = kPictureMargin;
    out << "<text x=\"" << x << "\" y=\"" << top + 11 << "\">0</text>\n";
    x += 12;
    for (int bin = 0; bin < kDeviationBins; ++bin) {
        out << "<rect x=\"" << x + bin * kBinWidth << "\" y=\"" << top << "\" width=\"" << kBinWidth
            << "\" height=\"14\" fill=\"" << Colour(StyleColour(kFirstChord + bin)) << "\"/>\n";
    }
    x += kDeviationBins * kBinWidth + 4;
    out << "<text x=\"" << x << "\" y=\"" << top + 11 << "\">" << FormatLength(path.tolerance)
        << ' ' << UnitName(path) << " chord deviation</text>\n";
    WriteKey(kPictureMargin, below, out);
    const double length = RoundScaleLength(kScaleBarPixels, view.Scale());
    // The length is in the program's unit and the bar in pixels: at 10 pixels a unit, a length of
    // 10 gives a bar of 100.
    const double bar = length * view.Scale();
    const double right = width - kPictureMargin;
    // A bar with end marks, not a filled shape.
    out << "<path class=\"scale\" fill=\"none\" stroke=\"#000000\" d=\"M" << Number(right - bar)
        << ' ' << top + 4 << "v6H" << Number(right) << "v-6\"/>\n";
    out << "<text class=\"scale\" x=\"" << Number(right - bar) << "\" y=\"" << below + 11 << "\">"
        << FormatLength(length) << ' ' << UnitName(path) << "</text>\n";
    out << "</g>\n";
}

}  // namespace

std::string UnitName(const ToolPath& path) {
    return path.inches ? "in" : "mm";
}

// %g keeps six significant digits and drops trailing zeros: 0.0020 gives 0.002 and 50.0 gives 50.
std::string FormatLength(double length) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", length);
    return text;
}

void WriteSvgPicture(const ToolPath& path, ViewKind kind, int width, int height,
                     std::ostream& out) {
    PathView view;
    view.SetKind(kind);
    // At least one pixel is left for the path, so a height of 30 gives 1 and not -10.
    const double pathHeight = std::max(height - kLegendHeight, 1.0);
    FitToolPath(path, view, width, pathHeight, kPictureMargin);
    SvgCanvas canvas;
    DrawToolPath(path, view, {0, 0, static_cast<double>(width), pathHeight}, canvas);
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << height
        << "\" viewBox=\"0 0 " << width << ' ' << height << "\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
        << "<g id=\"original\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\">\n";
    canvas.Write(out, false);
    out << "</g>\n<g id=\"converted\" fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\">\n";
    canvas.Write(out, true);
    out << "</g>\n";
    WriteLegend(path, view, width, height, out);
    out << "</svg>\n";
}

}  // namespace chordmill
