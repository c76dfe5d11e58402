#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "convert/ArcSelection.h"
#include "convert/ArcToChords.h"
#include "platform/String.h"

namespace chordmill {

// Where the forms cut an arc: the angles turned from its start, in degrees and signed as the
// sweep, at which its pieces end, the whole sweep last. Empty when the forms leave the arc as
// it stands. A cut that would leave a piece shorter than a thousandth of a unit is left out:
// its end could print on its start, which controls read as a whole turn.
std::vector<double> PieceEnds(const ArcMove& arc, double startAngle, double sweep, bool rForm,
                              const RewriteForms& forms);

// The arc blocks that replace one arc, in its plane, direction and centre, each printed as
// chords are (four decimals for new points, the block's own for its end) with its centre
// words from its printed start; the first carries the block's words, the last its stops.
struct ArcPieces {
    std::vector<String> lines;
    // The farthest a piece's printed end or centre lies from the arc's: what printing costs.
    double maxDeviation = 0;
};
ArcPieces WritePieces(const ChordPlan& plan, const ReplacementWords& words, std::string_view feed,
                      const std::vector<double>& ends);

}  // namespace chordmill
