#pragma once

#include <string>
#include <string_view>

namespace chordmill {

// "1 chord line", "2 chord lines": the count and the noun in the number it takes.
std::string Counted(long long count, std::string_view one, std::string_view many);

}  // namespace chordmill
