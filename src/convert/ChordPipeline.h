#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "convert/ArcToChords.h"
#include "convert/BatchWorker.h"
#include "convert/ConvertedLines.h"
#include "convert/LineSink.h"
#include "platform/String.h"

namespace chordmill {

// Writes the converted program into a sink on a thread of its own, while the converting
// thread reads and interprets the next blocks. The chords of each batch are made beforehand
// on further threads, several batches at once, and written in their order, so the program is
// byte for byte what one thread makes. At most a few batches wait, so memory stays bounded.
class ChordPipeline : public ConvertedLines {
  public:
    // follower, when given, receives the copied lines and the plans too, in their order, on a
    // thread of its own once the batch that holds them was written. recorder, when given,
    // hears the records, converted arcs' with the deviation of their chords as made, on the
    // writing thread. Destroyed without Finish, the pipeline abandons what waits; the target,
    // the follower and the recorder must not be used then.
    explicit ChordPipeline(LineSink& target, ConvertedLines* follower = nullptr,
                           ArcRecorder* recorder = nullptr);

    // Both rethrow what the target threw for an earlier line.
    void AddCopied(std::string_view line) override;
    void AddChords(ChordPlan plan) override;
    void AddRecord(const ArcRecord& record) override;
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
        // With a follower: what each line made prints, its text left empty.
        std::vector<ChordLine> madeLines;
        std::vector<std::size_t> madeLineEnds;
        // Each arc's largest deviation, and the records with the arc each comes before.
        std::vector<double> deviations;
        std::vector<std::pair<std::size_t, ArcRecord>> records;
        ChordStats stats;
    };

    void HandWhenFull();
    void Hand();
    // Runs on any thread: it reads nothing of the pipeline that changes.
    void MakeChords(Batch& batch) const;
    void Write(Batch& batch);
    void Follow(Batch& batch);

    LineSink& target_;
    ConvertedLines* follower_;
    ArcRecorder* recorder_;
    Batch batch_;
    ChordStats stats_;  // of the chords the worker wrote
    // Hands the written batches to the follower; before the worker, which hands to it.
    std::unique_ptr<BatchWorker<Batch>> follow_;
    BatchWorker<Batch> worker_;
};

}  // namespace chordmill
