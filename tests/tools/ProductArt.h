#pragma once
// Reading the programs' pictures as the programs do, and checking that a button is drawn under a
// click area whose place is read from the real window.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QWidget>

#include <cstdlib>
#include <string>

namespace art
{

inline const QColor DarkBlue(13, 24, 131);

inline int Distance(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
           std::abs(a.blue() - b.blue());
}

inline QImage Load(const QString& resource)
{
    return QImage(resource).convertToFormat(QImage::Format_ARGB32);
}

// A control's place in the pixels of the picture that `picture` shows at its top-left corner.
inline QRect PlaceOnPicture(const QWidget* control, const QWidget* picture)
{
    return control->geometry().translated(-picture->pos());
}

// Across the middle of `area`, from a quarter in to three quarters, the button shows; just
// outside it, left and right, the scene shows again, so the button is no wider. Where the scene
// there is the ring, the same scene without the button (`bare`) tells.
inline void ExpectButtonUnder(const char* resource, const std::string& name, QRect area,
                              const char* bare = nullptr)
{
    SCOPED_TRACE(std::string(resource) + " " + name);
    const QImage image = Load(resource);
    ASSERT_FALSE(image.isNull());
    const int y = area.center().y();
    for (int x = area.left() + area.width() / 4; x <= area.right() - area.width() / 4; ++x)
        ASSERT_GT(Distance(image.pixelColor(x, y), DarkBlue), 60) << "at " << x;
    const QImage without = bare ? Load(bare) : QImage();
    for (const int x : {area.left() - 3, area.right() + 3}) {
        if (bare)
            EXPECT_EQ(image.pixel(x, y), without.pixel(x, y)) << "beside, at " << x;
        else
            EXPECT_LT(Distance(image.pixelColor(x, y), DarkBlue), 60) << "beside, at " << x;
    }
}

} // namespace art
