#include "convert/BackgroundSink.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/TStringList.h"

using namespace chordmill;

namespace {

// Fails at a given line, as a drawing whose temporary file cannot be written does.
class FailingSink : public LineSink {
  public:
    explicit FailingSink(int failAt) : failAt_(failAt) {}
    void AddLine(std::string_view) override {
        if (++seen_ == failAt_) {
            throw std::runtime_error("disk full");
        }
    }

  private:
    int failAt_;
    int seen_ = 0;
};

TEST(BackgroundSink, PassesEveryLineOnInItsOrder) {
    TStringList received;
    StringListSink target(received);
    std::vector<std::string> sent;
    {
        BackgroundSink sink(target);
        sink.SetLineBreak("\n");
        // Enough lines for many batches, and lines of every kind of byte, empty ones too.
        for (int n = 0; n < 300000; ++n) {
            sent.push_back(n % 7 == 0 ? std::string()
                                      : std::to_string(n) + std::string(n % 50, '\0'));
            sink.AddLine(sent.back());
        }
        sink.Finish();
    }
    EXPECT_EQ(received.LineBreak(), "\n");
    ASSERT_EQ(received.Count(), static_cast<int>(sent.size()));
    for (int i = 0; i < received.Count(); ++i) {
        ASSERT_EQ(received[i], sent[static_cast<std::size_t>(i)]) << "line " << i;
    }
}

TEST(BackgroundSink, WhatTheTargetThrowsComesBackAtFinish) {
    FailingSink target(100000);
    BackgroundSink sink(target);
    for (int n = 0; n < 1000000; ++n) {
        sink.AddLine("G01X1.0000 Y2.0000");  // no wait for a target that stopped taking lines
    }
    EXPECT_THROW(sink.Finish(), std::runtime_error);
}

}  // namespace
