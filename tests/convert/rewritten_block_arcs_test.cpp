#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ConvertTestSupport.h"

using namespace chordmill;

// An incremental arc block that also reads as a special block: the interpreter adds axis words
// the block does not show, and its chords must still end where the table says it ends.

namespace {

TEST(IncrementalArcs, ChordsEndWhereTheTableEndsWhenASpecialBlockAddsAxisWords) {
    struct Case {
        const char* what;
        std::vector<std::string> program;
    };
    const Case cases[] = {
        // G64 belongs to no group, so the G90 after it is not read and the block stays
        // incremental, while the G90 it holds still adds the missing axes as increments.
        {"a G90 the groups do not read", {"G91 G01 Y5. F100", "G02", "G64 G90 J6.", "M30"}},
        {"the same with X and I", {"G91 G01 X-3. Y2. F100", "G03", "G64 G90 I4.", "M30"}},
        {"a plain incremental arc", {"G91 G01 X10. F100", "G03 X-10. Y10. I-10.", "M30"}},
    };
    for (const Case& c : cases) {
        ConversionReport report;
        const std::vector<std::string> converted = Convert(c.program, 0.002, &report);
        ASSERT_EQ(report.errorCount, 0) << c.what;
        ASSERT_EQ(report.chords.arcs, 1) << c.what;
        const auto original = Interpret(c.program);
        const auto chords = Interpret(converted);
        const int last = original->GetCount() - 1;
        const int lastChord = chords->GetCount() - 1;
        EXPECT_NEAR(chords->GetX(lastChord), original->GetX(last), 1e-9) << c.what;
        EXPECT_NEAR(chords->GetY(lastChord), original->GetY(last), 1e-9) << c.what;
        EXPECT_NEAR(chords->GetZ(lastChord), original->GetZ(last), 1e-9) << c.what;
    }
}

}  // namespace
