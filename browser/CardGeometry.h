#pragma once
// The arithmetic of the card area: the grid of cards, and (from the picture library) the fit
// of a picture inside a card.
#include "CardFit.h"

#include <QPoint>
#include <QRect>
#include <QSize>

// Cards are 100 x 100 on a 105-pixel grid with a 10-pixel margin.
constexpr int kCardSize = 100;
constexpr int kCardPitch = 105;
constexpr int kCardMargin = 10;

// The place and bounds of card `index` on the card area's scrolled surface.
QRect CardBounds(int index, int columns);
// The surface that holds `count` cards in `columns` columns: as far as the farthest card
// reaches, and at least 1 x 1.
QSize CardSurfaceSize(int count, int columns);

// The cards that keep a widget, and with it their decoded picture, when `nearCards` are in and
// near the view: those, and as many more of the last seen as kCardCacheBytes of pictures
// hold. A card keeps no more pixels than its inner panel (96 x 96) shows.
constexpr long long kCardCacheBytes = 8LL * 1024 * 1024;
int CardCacheCards(int nearCards);

// Columns that fit in a card area of the given outer width; at least one.
int CardColumns(int areaWidth);

// The place of card `index` relative to the visible top-left corner of a card area that is
// scrolled by (scrollX, scrollY).
QPoint CardPlace(int index, int columns, int scrollX, int scrollY);

// The moves of the keyboard among the cards.
enum class CardMove { Left, Right, Up, Down, First, Last };

// The card that a move from `current` reaches in a grid of `count` cards in `columns` columns.
// Left and Right run on across the rows; Up and Down keep the column, and Down from above a
// short last row reaches its last card. A move stops at the edges. With no current card yet
// (-1) any move reaches the first card; with no cards it gives -1.
int CardAfterMove(int current, CardMove move, int count, int columns);
