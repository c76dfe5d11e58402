/*
 * Joins a count and its noun; only exactly 1 takes one, so 0 and -1 take many.
 */
#include "util/Counted.h"

namespace chordmill {

std::string Counted(long long count, std::string_view one, std::string_view many) {
    std::string text = std::to_string(count);
    text += ' ';
    text += count == 1 ? one : many;
    return text;
}

}  // namespace chordmill
