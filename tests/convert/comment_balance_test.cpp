#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestSupport.h"
#include "platform/RunError.h"
#include "support/MessageRecorder.h"

using namespace chordmill;

// The converted program must read back: the chords that replace an arc move its words and
// comments to the first chord line, and must not change how the comment brackets pair up.

namespace {

// Answers false when reading the lines ends on unbalanced comments.
bool ReadsBack(const std::vector<std::string>& lines) {
    const MessageRecorder recorder;
    try {
        Interpret(lines);
        return true;
    } catch (const RunError&) {
        return false;
    }
}

TEST(ConvertBlocksComments, ArcsWhoseChordsWouldUnbalanceCommentsAreRefused) {
    struct Case {
        const char* what;
        std::vector<std::string> program;
        int refusedLine;  // 0: converted
    };
    const Case cases[] = {
        {"comments closed on their own lines",
         {"G01 X10. Y0 F100 (NOTE)", "G03 X0 Y10. I-10. J0 (KEEP)", "M30"},
         0},
        {"an arc that opens a comment closed on a later line",
         {"G01 X10. Y0 F100", "G03 X0 Y10. I-10. J0 (OPEN", "CLOSE)", "M30"},
         0},
        {"an arc that closes the comment of the line before and opens another",
         {"G01 X10. Y0 F100 (OPEN", "G03 X0 Y10. I-10. J0 ) (NOTE", "CLOSE)", "M30"},
         2},
        {"an arc that carries a feed word holding a bracket",
         {"G01 X10. Y0 (OPEN", "G01 F$)X", "G03 X0 Y10. I-10. J0", "M30"},
         3},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(ReadsBack(c.program)) << c.what;
        ConversionReport report;
        const std::vector<std::string> converted = Convert(c.program, 0.002, &report);
        EXPECT_EQ(report.chords.arcs, 1) << c.what;
        if (c.refusedLine != 0) {
            EXPECT_EQ(report.errorCount, 1) << c.what;
            if (report.errors.empty()) {
                continue;
            }
            EXPECT_EQ(report.errors[0].line, c.refusedLine) << c.what;
            EXPECT_NE(report.errors[0].reason.find("comment brackets"), std::string::npos)
                << c.what;
        } else {
            EXPECT_EQ(report.errorCount, 0) << c.what;
            EXPECT_TRUE(ReadsBack(converted)) << c.what;
        }
    }
}

}  // namespace
