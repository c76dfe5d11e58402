#pragma once

#include <string_view>

#include "platform/String.h"

namespace chordmill {

// How a line leaves the comments of its delimiters; the numbers are those the table shows.
enum class CommentState {
    Unbalanced = -1,  // delimiters that do not pair: no later line can be read
    None = 0,         // no comment
    Closed = 1,       // comments, each closed
    LeftOpen = 2,     // a comment that a later line closes
};

// Whether a line of this state leaves no comment open, so further delimiter pairs count.
inline bool ClosesAll(CommentState state) {
    return state == CommentState::None || state == CommentState::Closed;
}

// Comments of one line for one delimiter pair, given the comment state of the line before.
// An empty close delimiter makes a comment run to the end of the line. Each walk is linear in
// the line, so a line of millions of delimiters costs no more than reading it.

CommentState CommentStateOfLine(std::string_view line, std::string_view open,
                                std::string_view close, CommentState previousState);

// The line without its comments. After a line that left a comment open, text from the first
// open delimiter on is comment and a line without one stays whole.
String StripCommentOfLine(std::string_view line, std::string_view open, std::string_view close,
                          CommentState previousState);

// The comments of the line with their delimiters, in line order; the same rule after a line
// that left a comment open.
String ExtractCommentOfLine(std::string_view line, std::string_view open, std::string_view close,
                            CommentState previousState);

}  // namespace chordmill
