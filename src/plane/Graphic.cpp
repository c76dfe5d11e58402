#include "plane/Graphic.h"

namespace chordmill {

// Defined here so that the shared vtable is emitted once.
Graphic::~Graphic() = default;

}  // namespace chordmill
