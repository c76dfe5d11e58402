#include "interpreter/CommentText.h"

#include <algorithm>
#include <cstddef>

namespace chordmill {

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Finds a delimiter in a line from an index on. The walks only move forward, so an
// occurrence found once stays the first one until a walk passes it: no text is searched twice.
class ForwardFinder {
  public:
    ForwardFinder(std::string_view line, std::string_view delimiter)
        : line_(line),
          delimiter_(delimiter),
          next_(delimiter.empty() ? kNone : line.find(delimiter)) {}

    // Index of the first occurrence at or after from; kNone when there is none.
    std::size_t From(std::size_t from) {
        if (next_ != kNone && next_ < from) {
            next_ = line_.find(delimiter_, from);
        }
        return next_;
    }

  private:
    std::string_view line_;
    std::string_view delimiter_;
    std::size_t next_;
};

// 1-based position within line[from ..] of an index found in line; 0 for none.
std::size_t PositionOf(std::size_t found, std::size_t from) {
    return found == kNone ? 0 : found - from + 1;
}

// A line with pieces cut out of it: the text kept so far, then the rest of the line as read.
// Every character is copied into the kept text at most once, however many pieces go.
class CutLine {
  public:
    explicit CutLine(std::string_view line) : line_(line) {}

    std::size_t Size() const { return kept_.size() + line_.size() - rest_; }
    // Where the last piece was cut out, as a 1-based position: the rest starts there.
    std::size_t RestPosition() const { return kept_.size() + 1; }

    // 1-based position of the first occurrence of delimiter, 0 when there is none. The kept
    // text never holds a whole delimiter, but a longer one can start in it and end in the rest.
    std::size_t Find(ForwardFinder& finder, std::string_view delimiter) const {
        if (delimiter.empty()) {
            return 0;
        }
        if (delimiter.size() > 1 && !kept_.empty()) {
            const std::size_t tail = std::min(kept_.size(), delimiter.size() - 1);
            String seam = kept_.substr(kept_.size() - tail);
            seam.append(line_.substr(rest_, delimiter.size() - 1));
            const std::size_t at = seam.find(delimiter);
            if (at < tail) {
                return kept_.size() - tail + at + 1;
            }
        }
        const std::size_t at = finder.From(rest_);
        return at == kNone ? 0 : kept_.size() + at - rest_ + 1;
    }

    // Removes count characters (fewer at the end) from the 1-based position on.
    void Cut(std::size_t position, std::size_t count) {
        const std::size_t begin = std::min(position - 1, Size());
        const std::size_t end = begin + std::min(count, Size() - begin);
        if (begin >= kept_.size()) {
            const std::size_t keep = begin - kept_.size();
            kept_.append(line_.substr(rest_, keep));
            rest_ += keep + (end - begin);
        } else {
            // Only a delimiter that straddles the kept text starts a piece in it, and every
            // piece runs at least to the end of its delimiter, so the piece ends in the rest.
            rest_ += end - kept_.size();
            kept_.resize(begin);
        }
    }

    String Take() && {
        kept_.append(line_.substr(rest_));
        return std::move(kept_);
    }

  private:
    std::string_view line_;
    String kept_;
    std::size_t rest_ = 0;  // line_[rest_ ..] follows the kept text
};

}  // namespace

CommentState CommentStateOfLine(std::string_view line, std::string_view open,
                                std::string_view close, CommentState previousState) {
    if (previousState == CommentState::Unbalanced) {
        return CommentState::Unbalanced;
    }
    ForwardFinder opens(line, open);
    ForwardFinder closes(line, close);
    std::size_t f = opens.From(0);
    std::size_t g = closes.From(0);
    if (f != kNone && close.empty()) {
        return CommentState::Closed;
    }
    if (previousState != CommentState::LeftOpen && f == kNone && g == kNone) {
        return CommentState::None;
    }
    // Every open goes one level deeper and every close one back, in whatever order they come:
    // level 1 is outside any comment, level 2 inside one.
    long long depth = previousState == CommentState::LeftOpen ? 2 : 1;
    const std::size_t cut = std::max(open.size(), close.size());
    while (f != kNone || g != kNone) {
        const bool closeFirst = f == kNone || (g != kNone && g <= f);
        depth += closeFirst ? -1 : 1;
        const std::size_t next = (closeFirst ? g : f) + cut;
        f = opens.From(next);
        g = closes.From(next);
    }
    if (depth == 1) {
        return close.empty() ? CommentState::None : CommentState::Closed;
    }
    if (depth == 2) {
        return close.empty() ? CommentState::Closed : CommentState::LeftOpen;
    }
    return CommentState::Unbalanced;
}

String StripCommentOfLine(std::string_view line, std::string_view open, std::string_view close,
                          CommentState previousState) {
    if (previousState == CommentState::LeftOpen) {
        close = {};
    }
    if (line.empty()) {
        return {};
    }
    ForwardFinder opens(line, open);
    ForwardFinder closes(line, close);
    std::size_t f = open.empty() ? 1 : PositionOf(opens.From(0), 0);
    if (f == 0 && close.empty()) {
        return String(line);
    }
    std::size_t g = close.empty() ? line.size() : PositionOf(closes.From(0), 0);
    const std::size_t cut = std::max(open.size(), close.size());
    CutLine s(line);
    while (s.Size() > 0) {
        // A close before any open ends a comment nested in the one cut out last, so it
        // removes from where that one was (on the first pass: from the start of the line).
        if (g > 0 && (f == 0 || g < f)) {
            f = std::min(s.RestPosition(), g);
        }
        if (f > 0 && g == 0) {
            g = s.Size();  // an open without a close removes to the end
        }
        if (f == 0 && g == 0) {
            break;
        }
        s.Cut(f, g - f + cut);
        f = s.Find(opens, open);
        g = s.Find(closes, close);
        if (close.empty()) {
            break;
        }
    }
    return std::move(s).Take();
}

String ExtractCommentOfLine(std::string_view line, std::string_view open, std::string_view close,
                            CommentState previousState) {
    if (previousState == CommentState::LeftOpen) {
        close = {};
    }
    String comments;
    if (line.empty()) {
        return comments;
    }
    ForwardFinder opens(line, open);
    ForwardFinder closes(line, close);
    std::size_t f = open.empty() ? 1 : PositionOf(opens.From(0), 0);
    if (f == 0 && close.empty()) {
        return comments;
    }
    std::size_t g = close.empty() ? line.size() : PositionOf(closes.From(0), 0);
    const std::size_t cut = std::max(open.size(), close.size());
    std::size_t from = 0;  // the walk looks at line[from ..]
    while (from < line.size()) {
        if (f == 0 && g > 0) {
            f = 1;
        }
        if (f > 0 && g == 0) {
            g = line.size() - from;
        }
        if (f == 0 && g == 0) {
            break;
        }
        if (g < f) {
            f = 1;
        }
        comments.append(line.substr(from + f - 1, g - f + cut));
        from += g;  // on after the first character of the close delimiter
        f = PositionOf(opens.From(from), from);
        g = PositionOf(closes.From(from), from);
        if (close.empty()) {
            break;
        }
    }
    return comments;
}

}  // namespace chordmill
