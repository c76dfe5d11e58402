#pragma once

#include <ostream>

#include "interpreter/Ncgeometry.h"

namespace chordmill {

// The interpreted table, tab-separated: a header line, then one line per row from row 0.
void WriteTable(const kNcGeometry& geometry, std::ostream& out);

}  // namespace chordmill
