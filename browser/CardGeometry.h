#pragma once
// The arithmetic of the card area: the grid of cards, and (from the picture library) the fit
// of a picture inside a card.
#include "CardFit.h"

#include <QPoint>

// Cards are 100 x 100 on a 105-pixel grid with a 10-pixel margin.
constexpr int kCardSize = 100;
constexpr int kCardPitch = 105;
constexpr int kCardMargin = 10;

// Columns that fit in a card area of the given outer width; at least one.
int CardColumns(int areaWidth);

// The place of card `index` relative to the visible top-left corner of a card area that is
// scrolled by (scrollX, scrollY).
QPoint CardPlace(int index, int columns, int scrollX, int scrollY);
