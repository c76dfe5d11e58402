#pragma once

#include <QPixmap>
#include <QSize>

namespace chordmill {

// The program's picture: an arc around its centre with the chords that replace it.
QPixmap DrawArcIntoChords(QSize size);

}  // namespace chordmill
