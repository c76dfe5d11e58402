#include "plane/Graphic.h"

// Defined here so that the shared vtable is emitted once.
Graphic::~Graphic() = default;
