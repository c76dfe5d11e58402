#pragma once

#include "convert/ArcToChords.h"
#include "convert/ConvertBlocks.h"
#include "interpreter/Ncgeometry.h"

namespace chordmill {

// Notes an arc converted under cutter compensation (G41/G42). Where the program states the
// tool's diameter, also whether the arc is concave with a tool radius that the control's offset
// of its chords cannot follow: between r·cos(θ/2) and r, θ the angle of one chord.
void CheckCompensation(const kNcGeometry& geometry, const ChordPlan& plan, ArcFindings& findings);

// Notes an arc whose chords, at the programmed feed, need more than maxRate blocks a second.
void CheckBlockRate(const kNcGeometry& geometry, const ChordPlan& plan, double maxRate,
                    ArcFindings& findings);

}  // namespace chordmill
