#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/ArcToChords.h"
#include "convert/BatchWorker.h"
#include "convert/ConvertBlocks.h"
#include "convert/LineSink.h"
#include "platform/String.h"

namespace chordmill {

// Writes the converted program into a sink on a thread of its own, so that making the chords
// runs on the second core while the converting thread reads and interprets the next blocks.
// Copied lines and chord plans wait in batches, in their order; at most a few batches wait,
// so memory stays bounded.
class ChordPipeline : public ConvertedLines {
  public:
    // Destroyed without Finish, it abandons what waits; the target must not be used then.
    explicit ChordPipeline(LineSink& target);

    // Both rethrow what the target threw for an earlier line.
    void AddCopied(std::string_view line) override;
    void AddChords(ChordPlan plan) override;
    // Waits until the target has every line and answers the figures of the chords written;
    // rethrows what the target threw.
    ChordStats Finish();

  private:
    // Lines in their order: the copied ones each after its length, and each arc's chords
    // where the copied lines before them end.
    struct Batch {
        String copied;
        std::vector<std::pair<std::size_t, ChordPlan>> arcs;
        long long lines = 0;
    };

    void HandWhenFull();
    void Hand();
    void Write(const Batch& batch);

    LineSink& target_;
    Batch batch_;
    ChordStats stats_;  // of the chords the worker wrote
    BatchWorker<Batch> worker_;
};

}  // namespace chordmill
