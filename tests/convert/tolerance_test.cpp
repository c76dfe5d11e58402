#include <gtest/gtest.h>

#include <string>

#include "convert/Tolerance.h"

using namespace chordmill;

namespace {

struct AcceptedCase {
    const char* text;
    double value;
};

class AcceptedTolerance : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(AcceptedTolerance, IsReadAsTheWindowReadsItsBox) {
    double tolerance = -1;
    String message = "unchanged";
    ASSERT_TRUE(ParseTolerance(GetParam().text, tolerance, message)) << message;
    EXPECT_EQ(tolerance, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Tolerance, AcceptedTolerance,
                         ::testing::Values(AcceptedCase{"0.002", 0.002},
                                           AcceptedCase{" 0.01 ", 0.01},
                                           AcceptedCase{"\xe3\x80\x80"
                                                        "0.01",
                                                        0.01},
                                           AcceptedCase{"0.0001", 0.0001}, AcceptedCase{".5", 0.5},
                                           AcceptedCase{"+0.1", 0.1}, AcceptedCase{"2", 2},
                                           AcceptedCase{"2e-3", 0.002}));

class RejectedTolerance : public ::testing::TestWithParam<const char*> {};

TEST_P(RejectedTolerance, IsRefusedWithWhatIsAccepted) {
    double tolerance = 0.5;
    String message;
    EXPECT_FALSE(ParseTolerance(GetParam(), tolerance, message));
    EXPECT_EQ(tolerance, 0.5);
    EXPECT_NE(message.find('"' + std::string(GetParam()) + '"'), std::string::npos) << message;
    EXPECT_NE(message.find("at least 0.0001"), std::string::npos) << message;
}

// Half of the smallest tolerance is the printing resolution of the chord points.
INSTANTIATE_TEST_SUITE_P(Tolerance, RejectedTolerance,
                         ::testing::Values("", "   ", "abc", "0", "0.0", "-1", "-0.002", "1e400",
                                           "nan", "inf", "0.00005", "0.000099", "0,002", "0.002abc",
                                           "0.002mm", "1.2.3", "1e"));

}  // namespace
