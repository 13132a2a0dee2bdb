// The window pictures at every pixel density: each 1x picture has its 2x twin, drawn from the
// same art at twice the pixels, and a window of any ratio gets the picture that suits it at its
// logical size, with the shape of the 1x picture.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QImage>

#include "ScreenPicture.h"
#include "ShapedForm.h"
#include "TestApp.h"

namespace
{

// Every window picture the programs embed, by its 1x resource.
QStringList WindowPictures()
{
    QStringList found;
    for (const char* folder : {":/wizard", ":/install", ":/uninstall"}) {
        QDirIterator it(QString::fromLatin1(folder), {QStringLiteral("*.png")});
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.contains(QLatin1String("@2x")))
                found << path;
        }
    }
    found.sort();
    return found;
}

} // namespace

TEST(ScreenPictures, TheFileOfARatioIsTheNextLargerOne)
{
    const struct {
        qreal ratio;
        int scale;
    } cases[] = {{0.5, 1}, {1.0, 1}, {1.01, 2}, {1.25, 2}, {1.5, 2}, {2.0, 2}, {3.0, 2}};
    for (const auto& c : cases)
        EXPECT_EQ(PictureFileScale(c.ratio), c.scale) << c.ratio;
}

TEST(ScreenPictures, TheFileAtAScaleIsNamedBesideThePicture)
{
    const struct {
        const char* path;
        int scale;
        const char* named;
    } cases[] = {
        {":/wizard/step1.png", 1, ":/wizard/step1.png"},
        {":/wizard/step1.png", 2, ":/wizard/step1@2x.png"},
        {":/wizard/sound_on.png", 2, ":/wizard/sound_on@2x.png"},
        {"/a.b/picture", 2, "/a.b/picture@2x"}, // a dot in a folder is no extension
        {"/pictures/.png", 2, "/pictures/.png@2x"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureFileAtScale(QString::fromLatin1(c.path), c.scale),
                  QString::fromLatin1(c.named))
            << c.path;
}

TEST(ScreenPictures, EveryWindowPictureHasItsTwinAtTwiceThePixels)
{
    const QStringList pictures = WindowPictures();
    // 6 steps, 4 messages, 2 sound icons, 6 fit choices, 3 + 2 setup pictures
    ASSERT_EQ(pictures.size(), 23);
    for (const QString& path : pictures) {
        const QImage once(path);
        const QImage twice(PictureFileAtScale(path, 2));
        ASSERT_FALSE(twice.isNull()) << path.toStdString();
        EXPECT_EQ(twice.size(), once.size() * 2) << path.toStdString();
        // The same art: averaged down, the twin is the picture but for its sharper edges.
        const QImage down =
            twice.convertToFormat(QImage::Format_ARGB32)
                .scaled(once.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage ref = once.convertToFormat(QImage::Format_ARGB32);
        long long difference = 0;
        for (int y = 0; y < ref.height(); ++y)
            for (int x = 0; x < ref.width(); ++x) {
                const QRgb a = ref.pixel(x, y), b = down.pixel(x, y);
                difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                              std::abs(qBlue(a) - qBlue(b)) + std::abs(qAlpha(a) - qAlpha(b));
            }
        // The small fit choices are mostly the edges of their words, where the twins differ most.
        const int allowed = ref.width() < 100 && ref.height() > 40 ? 20 : 12;
        EXPECT_LT(difference / (ref.width() * ref.height()), allowed) << path.toStdString();
    }
}

TEST(ScreenPictures, AWindowOfAnyRatioGetsItsPixelsAtTheLogicalSizeAndShape)
{
    TestApp();
    const struct {
        qreal ratio;
        QSize pixels; // of the 650 x 650 step picture
    } cases[] = {{1.0, {650, 650}},
                 {1.25, {813, 813}},
                 {1.5, {975, 975}},
                 {2.0, {1300, 1300}},
                 {3.0, {1300, 1300}}}; // above 2, the 2x file, enlarged by the painter
    const QString step = QStringLiteral(":/wizard/step3.png");
    const QRegion shape = RegionFromAlpha(QImage(step));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        const QPixmap picture = LoadScreenPicture(step, c.ratio);
        EXPECT_EQ(picture.size(), c.pixels);
        EXPECT_NEAR(picture.deviceIndependentSize().width(), 650, 0.5);
        EXPECT_NEAR(picture.deviceIndependentSize().height(), 650, 0.5);
        // The round outline in logical pixels: the same but for single pixels where the rim is
        // half covered, which the denser drawing decides a little differently.
        const QRegion outline = PictureOutline(picture);
        const QRegion changed = outline.xored(shape);
        long long pixels = 0;
        for (const QRect& r : changed)
            pixels += r.width() * r.height();
        EXPECT_LT(pixels, 650 * 650 / 500) << "pixels of the shape changed";
        const QRect bounds = outline.boundingRect(), want = shape.boundingRect();
        for (int d : {bounds.left() - want.left(), bounds.top() - want.top(),
                      bounds.right() - want.right(), bounds.bottom() - want.bottom()})
            EXPECT_LE(std::abs(d), 1);
        // Nothing changes away from the rim: every changed pixel touches the 1x outline's edge.
        const QRegion rim = shape.subtracted(shape.translated(1, 0)
                                                 .intersected(shape.translated(-1, 0))
                                                 .intersected(shape.translated(0, 1))
                                                 .intersected(shape.translated(0, -1)));
        const QRegion nearRim = rim.translated(1, 0) + rim.translated(-1, 0) +
                                rim.translated(0, 1) + rim.translated(0, -1) + rim;
        EXPECT_TRUE(changed.subtracted(nearRim).isEmpty()) << "the shape changed off its rim";
    }
    // At 1 the picture is the file itself, unchanged.
    EXPECT_EQ(LoadScreenPicture(step, 1.0).toImage(), QPixmap(step).toImage());
}

TEST(ScreenPictures, WithoutATwinThePictureIsTheOnlyFile)
{
    TestApp();
    const QString icon = QStringLiteral(":/icons/trovik-64.png"); // has no 2x file
    const QPixmap picture = LoadScreenPicture(icon, 2.0);
    EXPECT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
}
