#pragma once

#include <cstddef>
#include <string_view>
#include <utility>

#include "convert/ArcReport.h"
#include "convert/ArcToChords.h"
#include "convert/BatchWorker.h"
#include "platform/LineSource.h"

namespace chordmill {

// The chord lines of an arc as they were made: the texts packed one after the other
// (AppendPackedLine), and each line's points, its text left empty.
struct MadeChords {
    std::string_view packed;
    const ChordLine* lines = nullptr;

    template <typename Visit>
    void ForEach(Visit visit) const {
        const ChordLine* made = lines;
        ForEachPackedLine(packed, 0, packed.size(), [&](std::string_view text) {
            ChordLine line = *made++;
            line.text = text;
            visit(line);
        });
    }
};

// A cursor of a converted program that makes its chord lines from their plans, and so knows
// what they print as numbers too.
class ChordLineCursor : public LineCursor {
  public:
    // The line at index, as ForEachChordLine gives it; a copied line as its text only.
    // Valid until the next call.
    virtual ChordLine Chord(int index) = 0;
};

// Where the converted program goes: copied blocks as they were read, arcs as the plans of
// their chords.
class ConvertedLines {
  public:
    virtual ~ConvertedLines() = default;
    virtual void AddCopied(std::string_view line) = 0;
    virtual void AddChords(ChordPlan plan) = 0;
    // The chords of plan, made already. By default the plan is taken as AddChords takes it;
    // one that reads the lines takes them as they were made, rather than making them again.
    virtual void AddMadeChords(ChordPlan plan, const MadeChords& /*made*/) {
        AddChords(std::move(plan));
    }
    // What became of an arc block, in the program's order. A converted arc's record comes just
    // before its AddChords and lacks the deviation, which its chords tell once they are made.
    // Nothing by default.
    virtual void AddRecord(const ArcRecord& /*record*/) {}
};

}  // namespace chordmill
