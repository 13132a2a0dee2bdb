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

int CardAfterMove(int current, CardMove move, int count, int columns)
{
    if (count <= 0)
        return -1;
    if (current < 0 || current >= count)
        return 0;
    columns = std::max(1, columns);
    switch (move) {
    case CardMove::Left:
        return std::max(0, current - 1);
    case CardMove::Right:
        return std::min(count - 1, current + 1);
    case CardMove::Up:
        return current >= columns ? current - columns : current;
    case CardMove::Down:
        if (current + columns < count)
            return current + columns;
        return current / columns < (count - 1) / columns ? count - 1 : current;
    case CardMove::First:
        return 0;
    case CardMove::Last:
        return count - 1;
    }
    return current;
}

QRect CardBounds(int index, int columns)
{
    return QRect(CardPlace(index, columns, 0, 0), QSize(kCardSize, kCardSize));
}

QSize CardSurfaceSize(int count, int columns)
{
    if (count <= 0)
        return QSize(1, 1);
    columns = std::max(1, columns);
    const int used = std::min(count, columns);
    const int rows = (count + columns - 1) / columns;
    return QSize(kCardMargin + kCardPitch * (used - 1) + kCardSize,
                 kCardMargin + kCardPitch * (rows - 1) + kCardSize);
}

int CardCacheCards(int nearCards)
{
    constexpr long long kInner = kCardSize - 4;
    return std::max(nearCards, int(kCardCacheBytes / (kInner * kInner * 4)));
}
