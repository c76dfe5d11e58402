#pragma once

#include <string>
#include <vector>

#include "convert/ConvertBlocks.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"

// Interprets the program lines and converts them; answers the converted lines.
inline std::vector<std::string> Convert(const std::vector<std::string>& program, double tolerance,
                                        ConversionReport* reportOut = nullptr) {
    TStringList lines;
    for (const std::string& line : program) {
        lines.Add(line);
    }
    kNcGeometry geometry;
    geometry.ReadLines(lines);
    TStringList converted;
    StringListSink sink(converted);
    ConversionReport report;
    ConvertBlocks(geometry, tolerance, {}, sink, report);
    if (reportOut != nullptr) {
        *reportOut = report;
    }
    std::vector<std::string> result;
    for (int i = 0; i < converted.Count(); ++i) {
        result.push_back(converted.Strings(i));
    }
    return result;
}
