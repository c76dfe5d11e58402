/*
 * Forwards converted lines to another sink and counts them, noting the count whenever the tracked
 * pump runs.
 */
#include "convert/RowTracking.h"

#include <utility>

namespace chordmill {

MessagePump RowTrackingSink::Track(MessagePump inner) {
    return [this, inner = std::move(inner)] {
        firstLines_.push_back(lines_);
        if (inner) {
            inner();
        }
    };
}

void RowTrackingSink::AddLine(std::string_view line) {
    ++lines_;
    out_.AddLine(line);
}

void RowTrackingSink::AddArcLine(std::string_view line) {
    ++lines_;
    out_.AddArcLine(line);
}

std::vector<int> RowTrackingSink::TakeFirstLines() {
    std::vector<int> firstLines = std::move(firstLines_);
    firstLines.push_back(lines_);
    // The moved-from vector's content is unspecified, so row 0's entry is set again for another
    // run.
    firstLines_ = {0};
    lines_ = 0;
    return firstLines;
}

}  // namespace chordmill
