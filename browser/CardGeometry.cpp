#include "CardGeometry.h"

#include <algorithm>

int CardColumns(int areaWidth)
{
    return std::max(1, areaWidth / kCardPitch);
}

QPoint CardPlace(int index, int columns, int scrollX, int scrollY)
{
    const int column = index % columns;
    const int row = index / columns;
    return QPoint(kCardMargin + kCardPitch * column - scrollX,
                  kCardMargin + kCardPitch * row - scrollY);
}
