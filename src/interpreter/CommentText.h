#pragma once

#include <string_view>

#include "platform/String.h"

// Comments of one line for one delimiter pair, given the comment state of the line before
// (0: no comment, 1: comments closed, 2: a comment left open, -1: unbalanced). An empty close
// delimiter makes a comment run to the end of the line. Each walk is linear in the line, so a
// line of millions of delimiters costs no more than reading it.

// The state of the line: 0, 1, 2 or -1 as above.
int CommentStateOfLine(std::string_view line, std::string_view open, std::string_view close,
                       int previousState);

// The line without its comments. After a line that left a comment open, text from the first
// open delimiter on is comment and a line without one stays whole.
String StripCommentOfLine(std::string_view line, std::string_view open, std::string_view close,
                          int previousState);

// The comments of the line with their delimiters, in line order; the same rule after a line
// that left a comment open.
String ExtractCommentOfLine(std::string_view line, std::string_view open, std::string_view close,
                            int previousState);
