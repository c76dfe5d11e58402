#include "convert/ChordPipeline.h"

namespace chordmill {

namespace {

// A batch is a fraction of a millisecond of work: long enough that handing it over costs
// little, short enough that the two threads rarely wait for each other.
constexpr long long kBatchLines = 4096;
constexpr std::size_t kBatchBytes = 128 << 10;

}  // namespace

ChordPipeline::ChordPipeline(LineSink& target)
    : target_(target), worker_([this](Batch& batch) { Write(batch); }) {}

void ChordPipeline::AddCopied(std::string_view line) {
    AppendPackedLine(batch_.copied, line);
    ++batch_.lines;
    HandWhenFull();
}

void ChordPipeline::AddChords(ChordPlan plan) {
    batch_.lines += plan.LineCount();
    batch_.arcs.emplace_back(batch_.copied.size(), std::move(plan));
    HandWhenFull();
}

ChordStats ChordPipeline::Finish() {
    if (batch_.lines > 0) {
        worker_.Hand(std::exchange(batch_, Batch()));
    }
    worker_.Finish();
    return stats_;
}

void ChordPipeline::HandWhenFull() {
    if (batch_.lines >= kBatchLines || batch_.copied.size() >= kBatchBytes) {
        Hand();
    }
}

void ChordPipeline::Hand() {
    if (!worker_.Hand(std::exchange(batch_, Batch()))) {
        worker_.Finish();  // the target failed: say why at once
    }
}

void ChordPipeline::Write(const Batch& batch) {
    const auto addLine = [this](std::string_view line) { target_.AddLine(line); };
    std::size_t at = 0;
    for (const auto& [copiedBefore, plan] : batch.arcs) {
        ForEachPackedLine(batch.copied, at, copiedBefore, addLine);
        WriteChords(plan, target_, stats_);
        at = copiedBefore;
    }
    ForEachPackedLine(batch.copied, at, batch.copied.size(), addLine);
}

}  // namespace chordmill
