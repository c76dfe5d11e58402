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

// Writes the converted program into a sink on a thread of its own, while the converting
// thread reads and interprets the next blocks. The chords of each batch are made beforehand
// on further threads, several batches at once, and written in their order, so the program is
// byte for byte what one thread makes. At most a few batches wait, so memory stays bounded.
class ChordPipeline : public ConvertedLines {
  public:
    // Destroyed without Finish, it abandons what waits; the target must not be used then.
    // follower, when given, hears each copied line and each plan after its lines reached
    // the target, on the writing thread.
    explicit ChordPipeline(LineSink& target, ConvertedLines* follower = nullptr);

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
        // The chords of the arcs, packed as the copied lines are, each arc's ending where
        // madeEnds says; made before the batch is written.
        String made;
        std::vector<std::size_t> madeEnds;
        ChordStats stats;
    };

    void HandWhenFull();
    void Hand();
    static void MakeChords(Batch& batch);
    void Write(const Batch& batch);

    LineSink& target_;
    ConvertedLines* follower_;
    Batch batch_;
    ChordStats stats_;  // of the chords the worker wrote
    BatchWorker<Batch> worker_;
};

}  // namespace chordmill
