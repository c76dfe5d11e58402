#include "dxf/Nctodxf.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <string_view>

#include "plane/PlaneMath.h"
#include "platform/FileError.h"
#include "platform/Paths.h"
#include "util/NumberText.h"
#include "util/UnitsText.h"

namespace chordmill {

namespace {

constexpr int kLayerCenter = 1;
constexpr int kLayerMove = 3;
constexpr int kLayerNomal = 6;
constexpr int kLayerCompensation = 7;
constexpr int kLayerCycle = 8;

constexpr int kDecimals = 4;

std::string_view LayerNameOf(int layer) {
    switch (layer) {
        case 1:
            return "Center";
        case 2:
            return "Circle";
        case 3:
            return "Move";
        case 4:
            return "Line";
        case 5:
            return "Arc";
        case 6:
            return "Nomal";
        case 7:
            return "Compensation";
        case 8:
            return "Cycle";
        default:
            return "Other";
    }
}

// One group code with its value, as a group after the entity's first line.
struct Group {
    std::string_view code;
    double value;
};

// Appends "\n<code>\n<value>" for every group. The groups are put together in one buffer and
// appended at once; a value the units cannot hold (too large, not finite) is printed alone.
void AppendGroups(String& out, std::initializer_list<Group> groups) {
    char text[5 * (5 + kUnitsTextRoom)];
    char* end = text;
    for (const Group& group : groups) {
        *end++ = '\n';
        end = std::copy(group.code.begin(), group.code.end(), end);
        *end++ = '\n';
        std::int64_t units = 0;
        if (RoundToUnits(group.value, kDecimals, units)) {
            end = WriteUnits(end, units, kDecimals);
        } else {
            out.append(text, static_cast<std::size_t>(end - text));
            end = text;
            AppendReal(out, group.value, kDecimals);
        }
    }
    out.append(text, static_cast<std::size_t>(end - text));
}

// Writes "\n<code>\n<value>" at out; answers the end, or nullptr for a value the units cannot
// hold. Needs 5 + kUnitsTextRoom bytes.
char* WriteCoordinateGroup(char* out, std::string_view code, double value) {
    *out++ = '\n';
    out = std::copy(code.begin(), code.end(), out);
    *out++ = '\n';
    std::int64_t units = 0;
    return RoundToUnits(value, kDecimals, units) ? WriteUnits(out, units, kDecimals) : nullptr;
}

// The entity writers replace out's content, so that one buffer serves a whole drawing. A LINE
// spells its layer group "  8", the other entities " 8".
void WriteLine(String& out, double x1, double y1, double x2, double y2, int layer) {
    out.assign("  0\nLINE\n  8\n");
    out.append(LayerNameOf(layer));
    AppendGroups(out, {{" 10", x1}, {" 20", y1}, {" 11", x2}, {" 21", y2}});
}

void WriteCircle(String& out, double cx, double cy, double r, int layer) {
    out.assign("  0\nCIRCLE\n 8\n");
    out.append(LayerNameOf(layer));
    AppendGroups(out, {{" 10", cx}, {" 20", cy}, {" 40", r}});
}

void WriteArc(String& out, double cx, double cy, double r, double startAngle, double endAngle,
              int layer) {
    out.assign("  0\nARC\n 8\n");
    out.append(LayerNameOf(layer));
    AppendGroups(out,
                 {{" 10", cx}, {" 20", cy}, {" 40", r}, {" 50", startAngle}, {" 51", endAngle}});
}

void WritePoint(String& out, double x, double y, int layer) {
    out.assign("  0\nPOINT\n 8\n");
    out.append(LayerNameOf(layer));
    AppendGroups(out, {{" 10", x}, {" 20", y}});
}

// Direction from the centre in degrees, 0 up to 360.
double PositiveAngle(double cx, double cy, double x, double y) {
    const double angle = AngleOf(cx, cy, x, y);
    return angle < 0 ? angle + 360.0 : angle;
}

}  // namespace

kNcToDxf::kNcToDxf(const kNcGeometry* geometry) : kNcToDxf(geometry, ExeFolder() + "TempFile/") {}

kNcToDxf::kNcToDxf(const kNcGeometry* geometry, const String& templateFolder)
    : tempDir(JoinPath(templateFolder, "")),
      headerPath(tempDir + headerName),
      footerPath(tempDir + footerName),
      geometry(geometry) {}

String kNcToDxf::LayerName(int layer) {
    return String(LayerNameOf(layer));
}

String kNcToDxf::LineText(double x1, double y1, double x2, double y2, int layer) {
    String text;
    WriteLine(text, x1, y1, x2, y2, layer);
    return text;
}

String kNcToDxf::ArcText(double cx, double cy, double r, double startAngle, double endAngle,
                         int layer) {
    if (endAngle - startAngle == 360.0) {
        return CircleText(cx, cy, r, layer);
    }
    String text;
    WriteArc(text, cx, cy, r, startAngle, endAngle, layer);
    return text;
}

String kNcToDxf::CircleText(double cx, double cy, double r, int layer) {
    String text;
    WriteCircle(text, cx, cy, r, layer);
    return text;
}

String kNcToDxf::PointText(double x, double y, int layer) {
    String text;
    WritePoint(text, x, y, layer);
    return text;
}

void kNcToDxf::MakeDxf(TStringList& lines) const {
    LoadHeader(lines);
    const auto add = [&lines](std::string_view line) { lines.Add(line); };
    if (HasExtents(*geometry)) {
        String entity;
        Pen pen;
        const int count = geometry->GetCount();
        for (int row = 1; row < count; ++row) {
            DrawRow(*geometry, row, pen, entity, add);
        }
        AxisLines(*geometry, add);
    }
    LoadTextFile(lines, footerPath);
}

bool kNcToDxf::HasExtents(const kNcGeometry& geometry) {
    return geometry.GetMinX() != kUnsetMinExtent || geometry.GetMaxX() != kUnsetMaxExtent ||
           geometry.GetMinY() != kUnsetMinExtent || geometry.GetMaxY() != kUnsetMaxExtent;
}

bool kNcToDxf::AxisLines(const kNcGeometry& geometry, const EntitySink& add) {
    // Without any X or Y value there is nothing to draw, but the file must still be complete.
    if (!HasExtents(geometry)) {
        return false;
    }
    double minX = geometry.GetMinX();
    double maxX = geometry.GetMaxX();
    double minY = geometry.GetMinY();
    double maxY = geometry.GetMaxY();
    // An axis without values spans the origin and the other axis's values.
    const double hi = MaxOf(MaxOf(0.0, maxX), maxY);
    const double lo = MinOf(MinOf(0.0, minX), minY);
    minX = minX == kUnsetMinExtent ? lo : minX;
    maxX = maxX == kUnsetMaxExtent ? hi : maxX;
    minY = minY == kUnsetMinExtent ? lo : minY;
    maxY = maxY == kUnsetMaxExtent ? hi : maxY;

    String entity;
    WriteLine(entity, minX, 0.0, maxX, 0.0, kLayerCenter);
    add(entity);
    WriteLine(entity, 0.0, minY, 0.0, maxY, kLayerCenter);
    add(entity);
    return true;
}

void kNcToDxf::LoadHeader(TStringList& lines) const {
    std::error_code ec;
    if (!std::filesystem::exists(headerPath, ec)) {
        throw FileError(headerPath, "Cannot read the DXF header template",
                        "the file is missing; put Hedder.dat back into the TempFile folder "
                        "beside the program");
    }
    lines.LoadFromFile(headerPath);
    // Drawings end their lines in CR LF, whatever the template's own line breaks are.
    lines.SetLineBreak("\r\n");
}

void kNcToDxf::DrawRow(const kNcGeometry& geometry, int row, Pen& pen, String& entity,
                       const EntitySink& add) {
    const double x = geometry.GetX(row);
    const double y = geometry.GetY(row);
    // A number too large to be a position has nothing to draw; the pen stays where it was.
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return;
    }
    int layer = geometry.GetCompensation(row) != 0 ? kLayerCompensation : kLayerNomal;
    if (geometry.IsCycle(row)) {
        layer = kLayerCycle;
        // A hole without a known tool diameter has no circle to show: mark its position.
        const double diameter = geometry.GetToolDiameter(row);
        if (diameter > 0 && std::isfinite(diameter)) {
            WriteCircle(entity, x, y, diameter / 2, kLayerCycle);
        } else {
            WritePoint(entity, x, y, kLayerCycle);
        }
        add(entity);
    }

    const int motion = geometry.GetMotion(row);
    if (motion < 0 || motion > 3) {
        return;
    }
    if (motion == 0) {
        layer = kLayerMove;
    }
    const double radius = motion >= 2 ? geometry.GetRadius(row) : 0.0;
    const double cx = geometry.GetCenterX(row);
    const double cy = geometry.GetCenterY(row);
    const bool centred =
        radius != 0 && std::isfinite(radius) && std::isfinite(cx) && std::isfinite(cy);
    // Arcs outside the XY plane, and arcs without a usable centre, show as their chord.
    if (motion < 2 || geometry.GetPlane(row) != 17 || !centred) {
        WriteLine(entity, pen.x, pen.y, x, y, layer);
    } else {
        double start = PositiveAngle(cx, cy, pen.x, pen.y);
        double end = PositiveAngle(cx, cy, x, y);
        // DXF arcs run counter-clockwise: a clockwise arc is the same arc from its end.
        if (motion == 2) {
            SwapValues(start, end);
        }
        const double sweep = std::fabs(end - start);
        if (sweep == 0 || sweep == 360.0) {
            WriteCircle(entity, cx, cy, radius, layer);
        } else {
            WriteArc(entity, cx, cy, radius, start, end, layer);
        }
    }
    add(entity);
    pen.x = x;
    pen.y = y;
    pen.startGroups.clear();
}

bool kNcToDxf::DrawFeed(double x, double y, int compensation, Pen& pen, String& out) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    // A run of feeds draws each point twice, as one LINE's end and the next one's start: it is
    // formatted once.
    out.append("  0\nLINE\n  8\n");
    out.append(LayerNameOf(compensation != 0 ? kLayerCompensation : kLayerNomal));
    if (pen.startGroups.empty()) {
        AppendGroups(out, {{" 10", pen.x}, {" 20", pen.y}});
    } else {
        out.append(pen.startGroups);
    }
    char groups[2 * (5 + kUnitsTextRoom)];
    char* const yGroup = WriteCoordinateGroup(groups, " 11", x);
    const char* const end = yGroup != nullptr ? WriteCoordinateGroup(yGroup, " 21", y) : nullptr;
    // The next LINE starts with the same groups, numbered " 10" and " 20".
    if (end != nullptr) {
        out.append(groups, static_cast<std::size_t>(end - groups));
        pen.startGroups.assign(groups, static_cast<std::size_t>(end - groups));
        pen.startGroups[yGroup - groups + 3] = '0';
    } else {
        const std::size_t start = out.size();
        AppendGroups(out, {{" 11", x}, {" 21", y}});
        pen.startGroups.assign(out, start);
        pen.startGroups[pen.startGroups.find("\n 21\n") + 3] = '0';
    }
    pen.startGroups[3] = '0';
    pen.x = x;
    pen.y = y;
    return true;
}

}  // namespace chordmill
