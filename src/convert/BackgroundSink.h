#pragma once

#include <string_view>

#include "convert/BatchWorker.h"
#include "convert/LineSink.h"
#include "platform/String.h"

namespace chordmill {

// Passes the lines on to another sink on a thread of its own, in batches and in their order,
// so that a slow sink (a drawing that interprets every converted line) runs on the second
// core. At most a few batches wait, so memory stays bounded.
class BackgroundSink : public LineSink {
  public:
    // Destroyed without Finish, it abandons what waits; the target must not be used then.
    explicit BackgroundSink(LineSink& target);

    void AddLine(std::string_view line) override;
    void SetLineBreak(std::string_view lineBreak) override;
    // Waits until the target has every line; rethrows what the target threw.
    void Finish();

  private:
    LineSink& target_;
    String batch_;  // packed lines
    BatchWorker<String> worker_;
};

}  // namespace chordmill
