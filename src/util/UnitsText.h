#pragma once

#include <cstddef>
#include <cstdint>

namespace chordmill {

// Room that WriteUnits needs at out: it may write that many bytes, though the text is shorter.
inline constexpr std::size_t kUnitsTextRoom = 24;

// units of ten to the power -decimals (0 to 20) as FormatReal prints them, written at out for
// the hot output paths; answers the end of the text.
char* WriteUnits(char* out, std::int64_t units, int decimals);

}  // namespace chordmill
