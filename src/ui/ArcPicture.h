#pragma once

#include <QPixmap>
#include <QSize>

// The program's picture: an arc around its centre with the chords that replace it.
QPixmap DrawArcIntoChords(QSize size);
