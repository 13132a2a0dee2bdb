// A picture that went through Qt passes when it differs only by rounding; a wrong, blank or
// differently sized picture fails.
#include "PictureCompare.h"

#include <gtest/gtest.h>

namespace
{

QImage Icon()
{
    QImage icon(8, 8, QImage::Format_ARGB32);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            icon.setPixel(x, y, qRgba(13, 24, 131, 32 * x));
    return icon;
}

QImage With(QImage picture, QPoint at, QRgb pixel)
{
    picture.setPixel(at, pixel);
    return picture;
}

TEST(PictureCompare, PassesRoundingAndFailsOtherPictures)
{
    const QImage icon = Icon();
    QImage blank(8, 8, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    struct Case {
        const char* what;
        QImage seen;
        bool passes;
    };
    const Case cases[] = {
        {"the same picture", icon, true},
        {"one level off in a half-transparent pixel", With(icon, {4, 4}, qRgba(14, 24, 131, 128)),
         true},
        {"another colour under a fully transparent pixel", With(icon, {0, 3}, qRgba(255, 0, 0, 0)),
         true},
        {"a pixel of another colour", With(icon, {7, 7}, qRgba(200, 24, 131, 224)), false},
        {"a blank picture", blank, false},
        {"another size", icon.scaled(16, 16), false},
        {"no picture", QImage(), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<bool>(LooksLike(c.seen, icon)), c.passes) << c.what;
}

} // namespace
