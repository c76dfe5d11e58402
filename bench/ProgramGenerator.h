#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace chordmill {

// Writes a milling program of exactly `lines` lines (without line ends) to sink, the same
// program for the same seed: tool changes with tool data in comments, rapids, feeds,
// arcs with I/J/K in G17, G18 and G19, helices, incremental G91 sections, dwells,
// reference returns, canned cycles and sequence numbers, in the mix a CAM system writes.
// Arc end points lie on their circles to the printed three decimals.
void GenerateProgram(std::size_t lines, unsigned seed,
                     const std::function<void(std::string_view)>& sink);

}  // namespace chordmill
