#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <string_view>
#include <thread>

#include "convert/LineSink.h"
#include "platform/String.h"

namespace chordmill {

// Passes the lines on to another sink on a thread of its own, in batches and in their order,
// so that a slow sink (a drawing that interprets every converted line) runs on the second
// core. At most a few batches wait, so memory stays bounded.
class BackgroundSink : public LineSink {
  public:
    explicit BackgroundSink(LineSink& target);
    ~BackgroundSink() override;  // abandons what waits; the target must not be used then
    BackgroundSink(const BackgroundSink&) = delete;
    BackgroundSink& operator=(const BackgroundSink&) = delete;

    void AddLine(std::string_view line) override;
    void SetLineBreak(std::string_view lineBreak) override;
    // Waits until the target has every line; rethrows what the target threw.
    void Finish();

  private:
    void Hand(String batch);
    void Work();

    LineSink& target_;
    String batch_;  // lines, each after its length
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<String> waiting_;
    bool closed_ = false;
    bool failed_ = false;
    std::exception_ptr error_;
    std::thread worker_;
};

}  // namespace chordmill
