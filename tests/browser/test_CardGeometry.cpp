// Fitting a picture into a card, and the grid of cards in the card area.
#include "CardGeometry.h"

#include <gtest/gtest.h>

namespace
{

struct FitCase {
    int pw, ph, W, H;
    QRect expected;
};

TEST(FitPictureRect, ScalesLongSideShrinksBelowPanelAndCentres)
{
    const FitCase cases[] = {
        {640, 480, 96, 96, QRect(1, 13, 95, 71)}, // landscape
        {80, 60, 96, 96, QRect(1, 13, 95, 71)},   // its eighth-size image: same place
        {480, 640, 96, 96, QRect(13, 1, 71, 95)}, // portrait
        {3000, 2000, 96, 96, QRect(1, 17, 95, 63)},
        {16, 16, 96, 96, QRect(1, 1, 95, 95)}, // enlarged
        {96, 96, 96, 96, QRect(1, 1, 95, 95)},
        {1000, 10, 96, 96, QRect(1, 48, 95, 0)}, // too flat: nothing to show
        {200, 100, 0, 0, QRect(0, 0, 0, 0)},     // a panel of no size ends at nothing
        {200, 100, -4, -4, QRect(-2, -2, 0, 0)},
        {1, 65535, 96, 96, QRect(48, 1, 0, 95)},
    };
    for (const FitCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pw << "x" << c.ph << " in " << c.W << "x" << c.H);
        const auto place = FitPictureRect(c.pw, c.ph, c.W, c.H);
        ASSERT_TRUE(place.has_value());
        EXPECT_EQ(*place, c.expected);
    }
}

TEST(FitPictureRect, HeightZeroLeavesThePictureWhereItIs)
{
    EXPECT_FALSE(FitPictureRect(0, 0, 96, 96).has_value());
    EXPECT_FALSE(FitPictureRect(640, 0, 96, 96).has_value());
}

TEST(CardGrid, SevenCardsInTheWizardsCardArea)
{
    const int columns = CardColumns(233);
    ASSERT_EQ(columns, 2);
    const QPoint expected[] = {{10, 10},  {115, 10},  {10, 115}, {115, 115},
                               {10, 220}, {115, 220}, {10, 325}};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(CardPlace(i, columns, 0, 0), expected[i]) << "card " << i;
}

TEST(CardGrid, ColumnsAndScrolledPlaces)
{
    struct Case {
        int width, columns;
    } widths[] = {{0, 1}, {104, 1}, {105, 1}, {209, 1}, {210, 2}, {233, 2}, {1280, 12}};
    for (const Case& c : widths)
        EXPECT_EQ(CardColumns(c.width), c.columns) << "width " << c.width;

    // Scrolled down by 200: the third row (top 220 on the surface) is 20 below the view's top.
    EXPECT_EQ(CardPlace(4, 2, 0, 200), QPoint(10, 20));
    EXPECT_EQ(CardPlace(5, 2, 30, 200), QPoint(85, 20));
    EXPECT_EQ(CardPlace(0, 2, 0, 200), QPoint(10, -190));
}

TEST(CardAfterMove, KeysMoveThroughTheGridAndStopAtItsEdges)
{
    using M = CardMove;
    struct Case {
        int current;
        CardMove move;
        int count, columns, expected;
    };
    // Seven cards in three columns: rows 0 1 2 / 3 4 5 / 6.
    const Case cases[] = {
        {-1, M::Down, 7, 3, 0},                          // no current card yet: the first
        {-1, M::Last, 0, 3, -1},                         // no cards
        {0, M::Right, 7, 3, 1},  {2, M::Right, 7, 3, 3}, // on into the next row
        {6, M::Right, 7, 3, 6},  {0, M::Left, 7, 3, 0},  {3, M::Left, 7, 3, 2},
        {1, M::Down, 7, 3, 4},   {4, M::Down, 7, 3, 6}, // above the short last row: its last card
        {6, M::Down, 7, 3, 6},   {3, M::Down, 7, 3, 6},  {4, M::Up, 7, 3, 1},
        {1, M::Up, 7, 3, 1},     {4, M::First, 7, 3, 0}, {1, M::Last, 7, 3, 6},
        {9, M::Left, 7, 3, 0}, // a current card past the end (the folder shrank): the first
        {2, M::Down, 3, 0, 2}, // no columns counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.current << " move " << int(c.move) << " in "
                                        << c.count << "/" << c.columns);
        EXPECT_EQ(CardAfterMove(c.current, c.move, c.count, c.columns), c.expected);
    }
}

// The scrolled surface reaches to the farthest card: the widest row and the last row.
TEST(CardSurfaceSize, ReachesTheFarthestCard)
{
    struct Case {
        int count, columns;
        QSize size;
    } cases[] = {
        {0, 2, {1, 1}},     {1, 2, {110, 110}}, {2, 2, {215, 110}},
        {7, 2, {215, 425}}, {3, 5, {320, 110}}, {100000, 2, {215, 10 + 105 * 49999 + 100}},
        {5, 0, {110, 530}}, // no column counts as one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " cards in " << c.columns);
        EXPECT_EQ(CardSurfaceSize(c.count, c.columns), c.size);
    }
    EXPECT_EQ(CardBounds(6, 2), QRect(10, 325, 100, 100));
}

// The cache holds the cards near the view, and more only as far as its bytes go.
TEST(CardCacheCards, NearCardsAndTheBytesOfTheRest)
{
    const int byBytes = int(kCardCacheBytes / (96 * 96 * 4));
    EXPECT_EQ(CardCacheCards(16), byBytes);
    EXPECT_EQ(CardCacheCards(byBytes + 40), byBytes + 40);
    EXPECT_LE(CardCacheCards(0) * 96LL * 96 * 4, kCardCacheBytes);
}

} // namespace
