#include "convert/BackgroundSink.h"

#include <utility>

namespace chordmill {

namespace {

constexpr std::size_t kBatchSize = 256 << 10;

}  // namespace

BackgroundSink::BackgroundSink(LineSink& target)
    : target_(target), worker_([this](String& batch) {
          ForEachPackedLine(batch, 0, batch.size(),
                            [this](std::string_view line) { target_.AddLine(line); });
      }) {
    batch_.reserve(kBatchSize + 1024);
}

void BackgroundSink::AddLine(std::string_view line) {
    AppendPackedLine(batch_, line);
    if (batch_.size() >= kBatchSize) {
        // A failed target drops the lines; Finish says why.
        worker_.Hand(std::exchange(batch_, String()));
        batch_.reserve(kBatchSize + 1024);
    }
}

void BackgroundSink::SetLineBreak(std::string_view lineBreak) {
    // Set before the first line, so the target has it before it sees any line.
    target_.SetLineBreak(lineBreak);
}

void BackgroundSink::Finish() {
    if (!batch_.empty()) {
        worker_.Hand(std::exchange(batch_, String()));
    }
    worker_.Finish();
}

}  // namespace chordmill
