#pragma once

#include <functional>
#include <string_view>

#include "interpreter/Ncgeometry.h"
#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// Draws the tool path of an interpreted program as DXF text: the header template, one entity
// per move with marks for canned-cycle positions, the two axis lines and the footer template,
// one list entry per entity. The axis lines span the extents of the whole program, so they
// come last: a drawing made while the program is read can then write every entity at once.
// The caller saves the list; the geometry is read, never owned.
class kNcToDxf {
  public:
    // Reads the templates from the folder TempFile beside the running program.
    explicit kNcToDxf(const kNcGeometry* geometry);
    // Reads the templates from the given folder instead.
    kNcToDxf(const kNcGeometry* geometry, const String& templateFolder);
    virtual ~kNcToDxf() = default;

    void SetGeometry(const kNcGeometry* geometry) { this->geometry = geometry; }
    const String& GetHeaderPath() const { return headerPath; }
    const String& GetFooterPath() const { return footerPath; }

    // 1 "Center", 2 "Circle", 3 "Move", 4 "Line", 5 "Arc", 6 "Nomal", 7 "Compensation",
    // 8 "Cycle", anything else "Other".
    static String LayerName(int layer);
    static String LineText(double x1, double y1, double x2, double y2, int layer);
    // A sweep of exactly 360 degrees gives the CIRCLE instead.
    static String ArcText(double cx, double cy, double r, double startAngle, double endAngle,
                          int layer);
    static String CircleText(double cx, double cy, double r, int layer);
    static String PointText(double x, double y, int layer);

    // Replaces the list's content by the drawing of the current geometry. Throws FileError when
    // the header template cannot be read; a missing footer template is left out silently.
    void MakeDxf(TStringList& lines) const;

    // Replaces the list's content by the header template, as MakeDxf begins.
    void LoadHeader(TStringList& lines) const;

    // The pieces of a drawing, for one made row by row while the program is read.
    using EntitySink = std::function<void(std::string_view entity)>;
    struct Pen {
        double x = 0.0;
        double y = 0.0;
        // The groups of x and y as a LINE from the pen starts with them, kept by the straight
        // feed that left the pen here for the next one; empty when the pen moved otherwise.
        String startGroups;
    };
    // Whether some block gave an X or Y value; without one nothing is drawn at all.
    static bool HasExtents(const kNcGeometry& geometry);
    // The two axis lines over the geometry's extents; false, drawing nothing, without extents.
    static bool AxisLines(const kNcGeometry& geometry, const EntitySink& add);
    // The entities of one row: a mark for a canned-cycle position, then its move from the pen.
    static void DrawRow(const kNcGeometry& geometry, int row, Pen& pen, String& entity,
                        const EntitySink& add);
    // Appends the entity of a straight feed to (x, y) to out, as DrawRow draws a G01 row
    // outside a canned cycle with the given cutter compensation code; false, appending
    // nothing, when the point is not finite.
    static bool DrawFeed(double x, double y, int compensation, Pen& pen, String& out);

  private:
    static constexpr const char* headerName = "Hedder.dat";
    static constexpr const char* footerName = "Footer.dat";

    String tempDir;  // ends in a separator
    String headerPath;
    String footerPath;
    const kNcGeometry* geometry;
};

}  // namespace chordmill
