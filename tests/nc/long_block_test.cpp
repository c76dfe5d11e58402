#include <gtest/gtest.h>

#include <string>

#include "nc/Ncgcode.h"

using namespace chordmill;

namespace {

std::string Repeated(const std::string& text, int times) {
    std::string result;
    result.reserve(text.size() * static_cast<std::size_t>(times));
    for (int i = 0; i < times; ++i) {
        result += text;
    }
    return result;
}

// A block of a hundred thousand G54.1 words is read in one pass (each word used to be cut out
// of a copy of the block, which took minutes), with the same result as a short block.
TEST(LongBlock, ManyExtraWorkOffsetWordsAreReadToTheEnd) {
    struct Case {
        std::string block;
        const char* lastText;
        double lastValue;
    };
    const Case cases[] = {
        {Repeated("G54.1P3", 100000) + "G54.1P7G91G02", "G54.1P7", 7},
        {Repeated("G54.1 P2 ", 100000) + "G91 G02", "", NoValue},
        {Repeated("G54.1P#5", 100000) + "G91G02", "", NoValue},
    };
    for (const Case& c : cases) {
        kNcGCode gcode;
        gcode.Parse(c.block);
        EXPECT_EQ(gcode.extraWorkOffset.GetText(1), c.lastText) << c.lastText;
        EXPECT_EQ(gcode.extraWorkOffset.Get(1), c.lastValue) << c.lastText;
        EXPECT_EQ(gcode.distanceMode.Get(1), 91) << c.lastText;
        EXPECT_EQ(gcode.motion.Get(1), 2) << c.lastText;
    }
}

}  // namespace
