#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "convert/ArcToChords.h"
#include "convert/ConvertedLines.h"
#include "convert/LineSink.h"
#include "platform/LineSource.h"
#include "platform/String.h"
#include "platform/TStringList.h"

namespace chordmill {

// The converted program as the window holds it: the copied lines as text, each converted arc
// as the plan of its chords, whose lines are made again when someone reads them. The chord
// lines are nearly all of a converted program; their plans take a small part of their room.
// It is filled as the follower of a conversion, then read: through cursors, one a reader, so
// that any number of threads may read it at once.
class ConvertedProgram : public ConvertedLines, public LineSource {
  public:
    // Where the lines of one arc stand in the program.
    struct ArcLines {
        int first;
        int count;
    };

    void AddCopied(std::string_view line) override;
    void AddChords(ChordPlan plan) override;
    void Clear();
    // The conversion's lines pass here as they are written: the line break and the widest
    // line are noted, the text is not kept.
    LineSink& PassingLines() { return passing_; }

    int Count() const override { return count_; }
    int WidestLine() const override { return passing_.widest; }
    std::unique_ptr<LineCursor> NewCursor() const override;
    std::string_view LineBreak() const { return passing_.lineBreak; }

    int ArcCount() const { return static_cast<int>(arcs_.size()); }
    ArcLines ArcLinesOf(int arc) const;
    // The plan arc was added with, as far as its lines and its chord points need: what the
    // conversion read only to decide whether it could convert the arc is not kept.
    ChordPlan PlanOf(int arc) const;
    // Hands target every copied line and a copy of every plan, in the order of the program.
    void Replay(ConvertedLines& target) const;
    // Writes every line followed by the line break, replacing the target atomically. The lines
    // are made again from the plans; unless they are the lines the conversion wrote and
    // checked, nothing is written and a RunError of kind Fault says so. Throws FileError
    // naming the path.
    void SaveToFile(const std::filesystem::path& path) const;
    // Makes the lines again to hold them against the lines converted: a RunError of kind
    // Fault says where they differ. For a writing that cannot be taken back, before WriteTo.
    void CheckMadeAgain() const;
    // Writes every line to sink, made again, each without its line break.
    void WriteTo(LineSink& sink) const;

  private:
    class Cursor;

    // A digest of lines, to tell lines made again from the ones written first.
    class LinesDigest {
      public:
        void Add(std::string_view line);
        bool operator==(const LinesDigest& other) const = default;

      private:
        std::uint64_t value_ = 0;
        std::uint64_t lines_ = 0;
    };

    class DigestingSink;

    // Notes what the lines tell that the plans do not, and their digest.
    class LineNotes : public LineSink {
      public:
        void AddLine(std::string_view line) override;
        void SetLineBreak(std::string_view lineBreak) override { this->lineBreak = lineBreak; }

        int widest = 0;
        String lineBreak = "\r\n";
        LinesDigest digest;
    };

    // An arc's plan without its strings, which are kept in texts_ (four in a row, shared with
    // the arc before when they are the same), and without the increments, which are kept
    // apart for the arcs in G91.
    struct StoredArc {
        int firstLine;     // of the converted program
        int copiedBefore;  // copied lines before it
        int row;
        int points;
        int texts;  // firstLead, lead, firstTail, closingTail from here on in texts_
        Plane plane;
        std::uint8_t endDecimals;
        std::uint8_t flags;
        double start[3];
        double end[3];
        double centre[2];  // on the plane's axes; the normal's is 0
        double radius;
        double startAngle;
        double endRadius;
        double sweep;
        double step;
    };
    struct StoredIncrements {
        int arc;
        double increments[3];
    };

    int StoreTexts(const ChordPlan& plan);
    // Makes the lines again into sink, through the conversion's own writer, and answers their
    // digest.
    LinesDigest MadeAgain(LineSink& sink) const;
    // Throws the RunError of a program made again that is not the one converted.
    [[noreturn]] static void ThrowNotTheConverted();
    // The arc whose lines begin at index or before it, -1 when none does.
    int ArcFrom(int index) const;
    // The copied line of the program at index, which lies after the lines of arc (-1: before
    // every arc).
    std::string_view CopiedLine(int index, int arc) const;

    TStringList copied_;
    TStringList texts_;
    std::vector<StoredArc> arcs_;
    std::vector<StoredIncrements> increments_;
    int count_ = 0;
    LineNotes passing_;
};

}  // namespace chordmill
