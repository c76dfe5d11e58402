/*
 * Gathers the addresses of a table's word columns into one fixed array, so that a caller can loop
 * over the columns instead of naming each.
 */
#pragma once

#include <array>

#include "interpreter/Ncgeometry.h"

namespace chordmill {

// Every word the table keeps a column of, one entry per row.
inline std::array<const kNcWord*, 23> WordsOf(const kNcGeometry& table) {
    // The pointers lead into the caller's table, so they are good only while it lives. With fewer
    // entries than 23 the rest would be null.
    return {&table.x,
            &table.y,
            &table.z,
            &table.i,
            &table.j,
            &table.k,
            &table.t,
            &table.h,
            &table.d,
            &table.s,
            &table.n,
            &table.f,
            &table.nonModal,
            &table.motion,
            &table.plane,
            &table.distanceMode,
            &table.radiusComp,
            &table.lengthComp,
            &table.cycle,
            &table.returnLevel,
            &table.macroCall,
            &table.workOffset,
            &table.extraWorkOffset};
}

}  // namespace chordmill
