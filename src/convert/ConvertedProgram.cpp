/*
 * Holds a converted program in compact form: copied lines as text, each arc as the numbers and
 * texts of its plan, from which its chord lines are made again on demand. AddCopied and AddChords
 * append in program order and share count_, the index the next line will get. Each arc also notes
 * how many copied lines came before it, which lets a cursor resolve an index to a chord line or a
 * copied one. Replay hands the same sequence to another target. SaveToFile and CheckMadeAgain run
 * it through a chord pipeline and compare the digest of the resulting lines with passing_.digest.
 */
#include "convert/ConvertedProgram.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "convert/ChordPipeline.h"
#include "platform/AtomicTextFile.h"
#include "platform/RunError.h"

namespace chordmill {

namespace {

// Each flag is a bit of its own, so a clockwise helix packs to 1 + 4 = 5. FlagsOf sets the bits
// and PlanOf reads them back, so a new flag needs both.
enum ArcFlag : std::uint8_t {
    kClockwise = 1,
    kFullCircle = 2,
    kHelix = 4,
    kIncremental = 8,
    kBlockDelete = 16,
};

std::uint8_t FlagsOf(const ArcMove& arc) {
    return static_cast<std::uint8_t>((arc.clockwise ? kClockwise : 0) |
                                     (arc.fullCircle ? kFullCircle : 0) | (arc.helix ? kHelix : 0) |
                                     (arc.incremental ? kIncremental : 0) |
                                     (arc.blockDelete ? kBlockDelete : 0));
}

// StoreTexts writes an arc's texts in this number and order, and PlanOf reads them at offsets 0 to
// 3; the two must change together.
constexpr int kTextsPerArc = 4;

}  // namespace

// Keeps the arc it walks last and how far it got, so that reading on costs one line each;
// reading back within an arc walks it again from its start.
class ConvertedProgram::Cursor : public ChordLineCursor {
  public:
    explicit Cursor(const ConvertedProgram& program) : program_(program) {}

    std::string_view Line(int index) override {
        // MadeBy has to run first: it sets found_, which CopiedLine then uses to turn the index
        // into one among the copied lines.
        return MadeBy(index) ? lines_->Line() : program_.CopiedLine(index, found_);
    }

    ChordLine Chord(int index) override {
        if (MadeBy(index)) {
            return lines_->Made();
        }
        ChordLine copied;
        copied.text = program_.CopiedLine(index, found_);
        return copied;
    }

  private:
    // Whether the line at index is a chord line, which lines_ then made last.
    bool MadeBy(int index) {
        found_ = ArcFrom(index);
        if (found_ < 0) {
            return false;
        }
        const StoredArc& arc = program_.arcs_[found_];
        const int within = index - arc.firstLine;
        if (within > arc.points) {
            return false;
        }
        if (found_ != walked_ || within < made_ - 1) {
            Walk(found_);
        }
        for (; made_ <= within; ++made_) {
            lines_->Next();
        }
        return true;
    }

    // The arc found last, or the one after it, answer a reader going on without a search.
    int ArcFrom(int index) const {
        for (const int arc : {found_, found_ + 1}) {
            // An arc's range here reaches to the next arc's first line, so it takes in the copied
            // lines that follow its chords.
            if (arc >= 0 && arc < program_.ArcCount() && program_.arcs_[arc].firstLine <= index &&
                (arc + 1 == program_.ArcCount() || index < program_.arcs_[arc + 1].firstLine)) {
                return arc;
            }
        }
        return program_.ArcFrom(index);
    }

    void Walk(int arc) {
        lines_.reset();  // it reads the plan replaced here
        plan_ = program_.PlanOf(arc);
        lines_.emplace(plan_);
        walked_ = arc;
        made_ = 0;
    }

    const ConvertedProgram& program_;
    int found_ = -1;
    int walked_ = -1;
    ChordPlan plan_;  // of the arc walked
    std::optional<ChordLineMaker> lines_;
    int made_ = 0;  // lines of the arc walked made so far
};

void ConvertedProgram::LinesDigest::Add(std::string_view line) {
    // Eight bytes a step: the digest must cost little beside making the lines.
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const auto mix = [this](std::uint64_t word) {
        value_ = (value_ ^ word) * kMultiplier;
        value_ ^= value_ >> 29;
    };
    std::size_t at = 0;
    for (; at + 8 <= line.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, line.data() + at, 8);
        mix(word);
    }
    // The last 0 to 7 bytes are padded with zeros. A line of 20 bytes mixes two whole words, then
    // four bytes as the tail, then its length.
    std::uint64_t tail = 0;
    std::memcpy(&tail, line.data() + at, line.size() - at);
    mix(tail);
    // The length tells a short tail from one that really ends in zero bytes, and marks where one
    // line stops and the next begins.
    mix(line.size());
    ++lines_;
}

void ConvertedProgram::LineNotes::AddLine(std::string_view line) {
    widest = std::max(widest, static_cast<int>(line.size()));
    digest.Add(line);
}

// Writes the lines made again into the file, and takes their digest.
class ConvertedProgram::DigestingSink : public LineSink {
  public:
    DigestingSink(LineSink& target, LinesDigest& digest) : target_(target), digest_(digest) {}
    void AddLine(std::string_view line) override {
        digest_.Add(line);
        target_.AddLine(line);
    }

  private:
    LineSink& target_;
    LinesDigest& digest_;
};

void ConvertedProgram::AddCopied(std::string_view line) {
    copied_.Add(line);
    ++count_;
}

void ConvertedProgram::AddChords(ChordPlan plan) {
    const ArcMove& arc = plan.arc;
    StoredArc stored{};
    stored.firstLine = count_;
    stored.copiedBefore = copied_.Count();
    stored.row = arc.row;
    stored.points = static_cast<int>(plan.points);
    // This must come before the arc is pushed, because StoreTexts compares with arcs_.back() as
    // the previous arc.
    stored.texts = StoreTexts(plan);
    stored.plane = arc.plane;
    stored.endDecimals = static_cast<std::uint8_t>(plan.endDecimals);
    stored.flags = FlagsOf(arc);
    std::copy(std::begin(arc.start), std::end(arc.start), stored.start);
    std::copy(std::begin(arc.end), std::end(arc.end), stored.end);
    // Only the two centre coordinates in the arc's plane are kept; PlanOf puts them back through
    // the frame of the same plane and leaves the third as a new plan has it.
    stored.centre[0] = arc.centre[arc.frame.u];
    stored.centre[1] = arc.centre[arc.frame.v];
    stored.radius = arc.radius;
    stored.startAngle = plan.startAngle;
    stored.endRadius = plan.endRadius;
    stored.sweep = plan.sweep;
    stored.step = plan.step;
    if (arc.incremental) {
        // ArcCount() is still this arc's own index here, since the arc is pushed later. Entries
        // are thus in ascending arc order, which the binary search in PlanOf relies on.
        StoredIncrements increments{ArcCount(), {}};
        std::copy(std::begin(plan.increments), std::end(plan.increments), increments.increments);
        increments_.push_back(increments);
    }
    arcs_.push_back(stored);
    // LineCount must agree with the points + 1 lines that the cursor, ArcLinesOf and CopiedLine
    // reckon with, or every later index would shift.
    count_ += static_cast<int>(plan.LineCount());
}

void ConvertedProgram::Clear() {
    copied_.Clear();
    texts_.Clear();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<StoredArc>().swap(arcs_);
    std::vector<StoredIncrements>().swap(increments_);
    count_ = 0;
    passing_ = LineNotes();
}

std::unique_ptr<LineCursor> ConvertedProgram::NewCursor() const {
    return std::make_unique<Cursor>(*this);
}

ConvertedProgram::ArcLines ConvertedProgram::ArcLinesOf(int arc) const {
    return {arcs_[arc].firstLine, arcs_[arc].points + 1};
}

ChordPlan ConvertedProgram::PlanOf(int arc) const {
    const StoredArc& stored = arcs_[arc];
    ChordPlan plan;
    ArcMove& move = plan.arc;
    move.row = stored.row;
    move.plane = stored.plane;
    move.frame = FrameOf(stored.plane);
    std::copy(std::begin(stored.start), std::end(stored.start), move.start);
    std::copy(std::begin(stored.end), std::end(stored.end), move.end);
    move.centre[move.frame.u] = stored.centre[0];
    move.centre[move.frame.v] = stored.centre[1];
    move.radius = stored.radius;
    move.clockwise = (stored.flags & kClockwise) != 0;
    move.fullCircle = (stored.flags & kFullCircle) != 0;
    move.helix = (stored.flags & kHelix) != 0;
    move.incremental = (stored.flags & kIncremental) != 0;
    move.blockDelete = (stored.flags & kBlockDelete) != 0;
    plan.startAngle = stored.startAngle;
    plan.endRadius = stored.endRadius;
    plan.sweep = stored.sweep;
    plan.step = stored.step;
    plan.points = stored.points;
    plan.endDecimals = stored.endDecimals;
    if (move.incremental) {
        const auto increments = std::lower_bound(
            increments_.begin(), increments_.end(), arc,
            [](const StoredIncrements& kept, int wanted) { return kept.arc < wanted; });
        std::copy(std::begin(increments->increments), std::end(increments->increments),
                  plan.increments);
    }
    plan.firstLead = texts_[stored.texts];
    plan.lead = texts_[stored.texts + 1];
    plan.firstTail = texts_[stored.texts + 2];
    plan.closingTail = texts_[stored.texts + 3];
    return plan;
}

// Merges the two stores back into program order by copiedBefore. If two arcs both have 3, three
// copied lines go out, then both plans in a row, then the remaining copied lines.
void ConvertedProgram::Replay(ConvertedLines& target) const {
    int copied = 0;
    for (int arc = 0; arc < ArcCount(); ++arc) {
        for (; copied < arcs_[arc].copiedBefore; ++copied) {
            target.AddCopied(copied_[copied]);
        }
        target.AddChords(PlanOf(arc));
    }
    for (; copied < copied_.Count(); ++copied) {
        target.AddCopied(copied_[copied]);
    }
}

void ConvertedProgram::SaveToFile(const std::filesystem::path& path) const {
    AtomicTextFile file(path);
    file.SetLineBreak(LineBreak());
    FileSink sink(file);
    // The comparison comes before Commit, so lines that differ from those noted in passing_ end in
    // a throw with the file uncommitted.
    if (!(MadeAgain(sink) == passing_.digest)) {
        ThrowNotTheConverted();
    }
    file.Commit();
}

void ConvertedProgram::CheckMadeAgain() const {
    class NoSink : public LineSink {
        void AddLine(std::string_view /*line*/) override {}
    } nowhere;
    if (!(MadeAgain(nowhere) == passing_.digest)) {
        ThrowNotTheConverted();
    }
}

// Drops the digest, so unlike SaveToFile it does not notice lines that differ.
void ConvertedProgram::WriteTo(LineSink& sink) const {
    MadeAgain(sink);
}

ConvertedProgram::LinesDigest ConvertedProgram::MadeAgain(LineSink& sink) const {
    LinesDigest digest;
    DigestingSink digesting(sink, digest);
    // Made as the conversion makes them, its chords on more than one thread.
    ChordPipeline pipeline(digesting);
    Replay(pipeline);
    // The chords are made on other threads, so the digest is complete only after Finish.
    pipeline.Finish();
    return digest;
}

void ConvertedProgram::ThrowNotTheConverted() {
    throw RunError(RunError::Kind::Fault,
                   "the converted program made again for writing is not the one converted and "
                   "checked, so it was not written. This is a fault of this program: please "
                   "report it with the NC program");
}

// Returns the index of the arc's first text, sharing the previous arc's entries when all four
// match. Texts A, A, B, A give 0, 0, 4, 8: only the arc just before is compared.
int ConvertedProgram::StoreTexts(const ChordPlan& plan) {
    const std::string_view texts[kTextsPerArc] = {plan.firstLead, plan.lead, plan.firstTail,
                                                  plan.closingTail};
    if (!arcs_.empty()) {
        const int before = arcs_.back().texts;
        bool same = true;
        for (int i = 0; i < kTextsPerArc && same; ++i) {
            same = texts_[before + i] == texts[i];
        }
        if (same) {
            return before;
        }
    }
    const int first = texts_.Count();
    for (const std::string_view text : texts) {
        texts_.Add(text);
    }
    return first;
}

int ConvertedProgram::ArcFrom(int index) const {
    const auto after =
        std::upper_bound(arcs_.begin(), arcs_.end(), index,
                         [](int line, const StoredArc& arc) { return line < arc.firstLine; });
    return static_cast<int>(after - arcs_.begin()) - 1;
}

std::string_view ConvertedProgram::CopiedLine(int index, int arc) const {
    if (arc < 0) {
        return copied_[index];
    }
    const StoredArc& before = arcs_[arc];
    // Counts on from the arc's last chord line. With copiedBefore 10, firstLine 10 and 4 points,
    // index 15 gives 10 + 15 - 10 - 4 - 1 = 10. An index within the arc's chords must not come
    // here.
    return copied_[before.copiedBefore + index - before.firstLine - before.points - 1];
}

}  // namespace chordmill
