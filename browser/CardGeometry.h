#pragma once
// The arithmetic of the card area: fitting a picture into a card and the grid of cards.
#include <QPoint>
#include <QRect>
#include <optional>

// Where a picture of pw x ph pixels goes inside an inner panel of W x H: scaled so that its
// long side matches, shrunk by 1 % steps until it is smaller than the panel, then centred.
// Gives nothing for a picture of height 0 (the picture stays where it is).
std::optional<QRect> FitPictureRect(int pw, int ph, int W, int H);

// Cards are 100 x 100 on a 105-pixel grid with a 10-pixel margin.
constexpr int kCardSize = 100;
constexpr int kCardPitch = 105;
constexpr int kCardMargin = 10;

// Columns that fit in a card area of the given outer width; at least one.
int CardColumns(int areaWidth);

// The place of card `index` relative to the visible top-left corner of a card area that is
// scrolled by (scrollX, scrollY).
QPoint CardPlace(int index, int columns, int scrollX, int scrollY);
