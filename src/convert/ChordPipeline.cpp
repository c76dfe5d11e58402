#include "convert/ChordPipeline.h"

#include <algorithm>
#include <thread>

namespace chordmill {

namespace {

// A batch is a fraction of a millisecond of work: long enough that handing it over costs
// little, short enough that the threads rarely wait for each other.
constexpr long long kBatchLines = 4096;
constexpr std::size_t kBatchBytes = 128 << 10;
// Chords are made on the writing thread and the converting one; threads of their own need
// cores beyond those two. Past a few, writing the lines in order is what limits.
constexpr unsigned kMostChordThreads = 2;
// What a chord line holds besides its lead, at most nearly always: three axis words and the
// length it is packed with.
constexpr std::size_t kChordLineRoom = 48;

int ChordThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::min(cores > 2 ? cores - 2 : 0u, kMostChordThreads));
}

// Whether an arc's chords are made before its batch is written. An arc of very many is
// left to the writing thread, which makes its lines one at a time, so that no batch holds
// them all.
bool MadeBeforehand(const ChordPlan& plan) {
    return plan.LineCount() <= kBatchLines;
}

// Keeps the chord lines of a batch in one text.
class PackedSink : public LineSink {
  public:
    explicit PackedSink(String& packed) : packed_(packed) {}
    void AddLine(std::string_view line) override { AppendPackedLine(packed_, line); }

  private:
    String& packed_;
};

}  // namespace

ChordPipeline::ChordPipeline(LineSink& target, ConvertedLines* follower, ArcRecorder* recorder)
    : target_(target),
      follower_(follower),
      recorder_(recorder),
      follow_(follower != nullptr
                  ? std::make_unique<BatchWorker<Batch>>([this](Batch& batch) { Follow(batch); })
                  : nullptr),
      worker_([this](Batch& batch) { MakeChords(batch); }, ChordThreads(),
              [this](Batch& batch) { Write(batch); }) {}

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

void ChordPipeline::AddRecord(const ArcRecord& record) {
    if (recorder_ != nullptr) {
        batch_.records.emplace_back(batch_.arcs.size(), record);
    }
}

ChordStats ChordPipeline::Finish() {
    if (batch_.lines > 0) {
        worker_.Hand(std::exchange(batch_, Batch()));
    }
    worker_.Finish();
    if (follow_) {
        follow_->Finish();
    }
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

void ChordPipeline::MakeChords(Batch& batch) const {
    // Room for the lines at once: growing the text would copy it again and again.
    std::size_t room = 0;
    std::size_t lines = 0;
    for (const auto& arc : batch.arcs) {
        if (MadeBeforehand(arc.second)) {
            lines += static_cast<std::size_t>(arc.second.LineCount());
            room += static_cast<std::size_t>(arc.second.LineCount()) *
                    (arc.second.lead.size() + kChordLineRoom);
        }
    }
    batch.made.reserve(room);
    const bool keepsLines = follower_ != nullptr;
    if (keepsLines) {
        batch.madeLines.reserve(lines);
    }
    PackedSink made(batch.made);
    for (const auto& arc : batch.arcs) {
        ChordStats stats;
        if (MadeBeforehand(arc.second)) {
            if (keepsLines) {
                ForEachChordLine(arc.second, stats, [&batch](const ChordLine& line) {
                    AppendPackedLine(batch.made, line.text);
                    batch.madeLines.push_back(line);
                    batch.madeLines.back().text = {};
                });
            } else {
                WriteChords(arc.second, made, stats);
            }
        }
        batch.stats.Add(stats);
        batch.deviations.push_back(stats.maxDeviation);
        batch.madeEnds.push_back(batch.made.size());
        batch.madeLineEnds.push_back(batch.madeLines.size());
    }
}

void ChordPipeline::Write(Batch& batch) {
    const auto addLine = [this](std::string_view line) { target_.AddLine(line); };
    const auto addArcLine = [this](std::string_view line) { target_.AddArcLine(line); };
    std::size_t at = 0;
    std::size_t madeAt = 0;
    for (std::size_t i = 0; i < batch.arcs.size(); ++i) {
        const auto& [copiedBefore, plan] = batch.arcs[i];
        ForEachPackedLine(batch.copied, at, copiedBefore, addLine);
        if (MadeBeforehand(plan)) {
            ForEachPackedLine(batch.made, madeAt, batch.madeEnds[i], addArcLine);
        } else {
            ChordStats stats;
            WriteChords(plan, target_, stats);
            stats_.Add(stats);
            batch.deviations[i] = stats.maxDeviation;
        }
        madeAt = batch.madeEnds[i];
        at = copiedBefore;
    }
    ForEachPackedLine(batch.copied, at, batch.copied.size(), addLine);
    stats_.Add(batch.stats);
    for (auto& [arc, record] : batch.records) {
        if (record.action == ArcAction::Converted) {
            record.maxDeviation = batch.deviations[arc];
        }
        recorder_->Note(record);
    }
    if (follow_ && !follow_->Hand(std::move(batch))) {
        follow_->Finish();  // the follower failed: say why at once
    }
}

void ChordPipeline::Follow(Batch& batch) {
    const auto addLine = [this](std::string_view line) { follower_->AddCopied(line); };
    std::size_t at = 0;
    std::size_t madeAt = 0;
    std::size_t madeLinesAt = 0;
    for (std::size_t i = 0; i < batch.arcs.size(); ++i) {
        auto& [copiedBefore, plan] = batch.arcs[i];
        ForEachPackedLine(batch.copied, at, copiedBefore, addLine);
        if (MadeBeforehand(plan)) {
            const MadeChords made{
                std::string_view(batch.made).substr(madeAt, batch.madeEnds[i] - madeAt),
                batch.madeLines.data() + madeLinesAt};
            follower_->AddMadeChords(std::move(plan), made);
        } else {
            follower_->AddChords(std::move(plan));
        }
        madeAt = batch.madeEnds[i];
        madeLinesAt = batch.madeLineEnds[i];
        at = copiedBefore;
    }
    ForEachPackedLine(batch.copied, at, batch.copied.size(), addLine);
}

}  // namespace chordmill
