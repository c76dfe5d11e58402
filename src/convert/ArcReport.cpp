/*
 * Turns records of arc blocks into report text, a CSV row or a JSON object each, and writes them
 * to a file. The file writer picks its format from the target's extension when it is made, writes
 * the header or opening bracket at once, then takes records in the order they come. Commit has to
 * be the last call, since it closes the JSON array. The record list instead keeps packed copies in
 * memory and replays them through the same writer when it is saved.
 */
#include "convert/ArcReport.h"

#include "util/NumberText.h"
#include "util/Text.h"

namespace chordmill {

namespace {

const char* PlaneName(Plane plane) {
    switch (plane) {
        case Plane::ZX:
            return "zx";
        case Plane::YZ:
            return "yz";
        case Plane::XY:
            break;
    }
    return "xy";
}

const char* ActionName(ArcAction action) {
    switch (action) {
        case ArcAction::Kept:
            return "kept";
        case ArcAction::Rewritten:
            return "rewritten";
        case ArcAction::Converted:
            break;
    }
    return "converted";
}

// A figure with its decimals, or nothing where it is not known.
std::string Figure(const std::optional<double>& value, int decimals) {
    return value ? FormatReal(*value, decimals) : std::string();
}

// A bare null keeps the key in the object where the figure is unknown; the CSV leaves its field
// empty instead.
std::string JsonFigure(const std::optional<double>& value, int decimals) {
    return value ? FormatReal(*value, decimals) : std::string("null");
}

}  // namespace

bool IsArcReportName(std::string_view name) {
    const String upper = UpperCase(name);
    return upper.ends_with(".CSV") || upper.ends_with(".JSON");
}

std::string ArcReportHeader() {
    // The names stand in the order ArcReportCsvRow writes its fields, so a column added or moved
    // here must change there too. The JSON keys repeat these names.
    return "line,plane,radius,sweep_deg,helix,action,first_output_line,last_output_line,pieces,"
           "max_deviation";
}

std::string ArcReportCsvRow(const ArcRecord& record) {
    // An unknown figure still gets its commas, so each row keeps ten fields. No field is quoted,
    // as the text ones are fixed words.
    return std::to_string(record.line) + ',' + PlaneName(record.plane) + ',' +
           Figure(record.radius, 4) + ',' + Figure(record.sweep, 3) + ',' +
           (record.helix ? "true" : "false") + ',' + ActionName(record.action) + ',' +
           std::to_string(record.firstOutputLine) + ',' + std::to_string(record.lastOutputLine) +
           ',' + std::to_string(record.pieces) + ',' + Figure(record.maxDeviation, 6);
}

std::string ArcReportJsonObject(const ArcRecord& record) {
    return "{\"line\": " + std::to_string(record.line) + ", \"plane\": \"" +
           PlaneName(record.plane) + "\", \"radius\": " + JsonFigure(record.radius, 4) +
           ", \"sweep_deg\": " + JsonFigure(record.sweep, 3) +
           ", \"helix\": " + (record.helix ? "true" : "false") + ", \"action\": \"" +
           ActionName(record.action) +
           "\", \"first_output_line\": " + std::to_string(record.firstOutputLine) +
           ", \"last_output_line\": " + std::to_string(record.lastOutputLine) +
           ", \"pieces\": " + std::to_string(record.pieces) +
           ", \"max_deviation\": " + JsonFigure(record.maxDeviation, 6) + "}";
}

ArcReportFile::ArcReportFile(const std::filesystem::path& target)
    : file_(target), json_(UpperCase(target.string()).ends_with(".JSON")) {
    // Set before the first line goes out, so that the lines written by WriteLine end like the JSON
    // breaks written by hand below.
    file_.SetLineBreak("\n");
    file_.WriteLine(json_ ? "[" : ArcReportHeader());
}

void ArcReportFile::Note(const ArcRecord& record) {
    if (!json_) {
        file_.WriteLine(ArcReportCsvRow(record));
        return;
    }
    // Each object ends its line with the comma the next one needs.
    if (!first_) {
        file_.WriteBytes(",\n");
    }
    // The line stays open, because only the next call tells whether a comma or the closing bracket
    // follows.
    file_.WriteBytes("  " + ArcReportJsonObject(record));
    first_ = false;
}

void ArcReportFile::Commit() {
    if (json_) {
        // Without records the file stands just after the "[" line and needs the bracket alone;
        // otherwise the last object's line must be ended first.
        file_.WriteBytes(first_ ? "]\n" : "\n]\n");
    }
    file_.Commit();
}

void ArcRecordList::Note(const ArcRecord& record) {
    const auto flag = [](bool set, std::uint8_t bit) { return set ? bit : std::uint8_t{0}; };
    // value_or(0) makes an unknown figure look like a real 0, so the bits keep the two apart. A
    // helix with only its sweep known gets 2 | 8 = 10. The values must follow the order of
    // PackedRecord's members.
    records_.push_back(
        {record.firstOutputLine, record.lastOutputLine, record.pieces, record.radius.value_or(0),
         record.sweep.value_or(0), record.maxDeviation.value_or(0), record.line, record.plane,
         record.action,
         static_cast<std::uint8_t>(
             flag(record.radius.has_value(), kRadius) | flag(record.sweep.has_value(), kSweep) |
             flag(record.maxDeviation.has_value(), kDeviation) | flag(record.helix, kHelix))});
}

void ArcRecordList::Save(const std::filesystem::path& target) const {
    const auto known = [](const PackedRecord& packed, std::uint8_t bit,
                          double value) -> std::optional<double> {
        return (packed.known & bit) != 0 ? std::optional<double>(value) : std::nullopt;
    };
    // An empty list still makes a report, with just the header or an empty array.
    ArcReportFile report(target);
    for (const PackedRecord& packed : records_) {
        ArcRecord record;
        record.line = packed.line;
        record.plane = packed.plane;
        record.radius = known(packed, kRadius, packed.radius);
        record.sweep = known(packed, kSweep, packed.sweep);
        record.helix = (packed.known & kHelix) != 0;
        record.action = packed.action;
        record.firstOutputLine = packed.firstOutputLine;
        record.lastOutputLine = packed.lastOutputLine;
        record.pieces = packed.pieces;
        record.maxDeviation = known(packed, kDeviation, packed.maxDeviation);
        report.Note(record);
    }
    report.Commit();
}

}  // namespace chordmill
