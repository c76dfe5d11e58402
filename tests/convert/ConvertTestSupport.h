#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "convert/ConvertBlocks.h"
#include "interpreter/Ncgeometry.h"
#include "platform/TStringList.h"

namespace chordmill {

inline TStringList ToLines(const std::vector<std::string>& program) {
    TStringList lines;
    for (const std::string& line : program) {
        lines.Add(line);
    }
    return lines;
}

inline std::unique_ptr<kNcGeometry> Interpret(const std::vector<std::string>& program) {
    auto geometry = std::make_unique<kNcGeometry>();
    geometry->ReadLines(ToLines(program));
    return geometry;
}

// Interprets the program lines and converts them; answers the converted lines.
inline std::vector<std::string> Convert(const std::vector<std::string>& program, double tolerance,
                                        ConversionReport* reportOut = nullptr) {
    const auto geometry = Interpret(program);
    TStringList converted;
    StringListSink sink(converted);
    ConversionReport report;
    ConvertBlocks(*geometry, tolerance, {}, sink, report);
    if (reportOut != nullptr) {
        *reportOut = report;
    }
    std::vector<std::string> result;
    for (int i = 0; i < converted.Count(); ++i) {
        result.push_back(converted.Strings(i));
    }
    return result;
}

// One address word of a block as written: its letter and its value text.
struct Word {
    char letter;
    std::string value;
};

// The words of a block, comments in ( ) left out. Our own small reader, so that the tests do
// not read the output with the code that wrote it.
inline std::vector<Word> ReadWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t at = 0;
    while (at < line.size()) {
        const char c = line[at];
        if (c == '(') {
            const std::size_t close = line.find(')', at);
            at = close == std::string_view::npos ? line.size() : close + 1;
            continue;
        }
        ++at;
        if (c < 'A' || c > 'Z') {
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && (line[end] == '-' || line[end] == '+' || line[end] == '.' ||
                                     (line[end] >= '0' && line[end] <= '9'))) {
            ++end;
        }
        words.push_back({c, std::string(line.substr(at, end - at))});
        at = end;
    }
    return words;
}

inline int DecimalsOf(std::string_view value) {
    const std::size_t point = value.find('.');
    return point == std::string_view::npos ? 0 : static_cast<int>(value.size() - point - 1);
}

// A printed value in millionths, exactly; a value with more than six decimals fails the test.
inline std::int64_t Millionths(std::string_view value) {
    const bool negative = !value.empty() && value[0] == '-';
    std::int64_t whole = 0;
    int decimals = -1;
    for (char c : value.substr(negative ? 1 : 0)) {
        if (c == '.') {
            decimals = 0;
            continue;
        }
        whole = whole * 10 + (c - '0');
        if (decimals >= 0) {
            ++decimals;
        }
    }
    decimals = std::max(decimals, 0);
    EXPECT_LE(decimals, 6) << value;
    for (; decimals < 6; ++decimals) {
        whole *= 10;
    }
    return negative ? -whole : whole;
}

inline std::array<double, 3> PositionOf(const kNcGeometry& geometry, int row) {
    return {geometry.GetX(row), geometry.GetY(row), geometry.GetZ(row)};
}

}  // namespace chordmill
