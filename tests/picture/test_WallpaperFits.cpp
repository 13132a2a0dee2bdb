// The three fits through the real render, on photos of every shape and on tall and small
// screens: "Fit on white" is the classic canvas, "Fill the screen" leaves no white and shows the
// part chosen, "Blurred background" keeps the sharp picture exactly where "Fit on white" puts it.
#include <gtest/gtest.h>

#include <QColor>

#include <cmath>

#include "CanvasRender.h"
#include "FillGeometry.h"
#include "HostFiles.h"
#include "JpegDecode.h"
#include "PictureCompare.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "TestApp.h"
#include "TestPictures.h"
#include "WallpaperRender.h"

namespace
{

// A photo-like picture with no white in it: a colour wash across, quarters of a different tone.
QImage Wash(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgb(40 + 160 * x / width, 40 + 160 * y / height,
                                  (x < width / 2) == (y < height / 2) ? 60 : 180));
    return picture;
}

int WhitePixels(const QImage& canvas, const QRect& outside = {})
{
    int count = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            if (outside.contains(x, y))
                continue;
            const QRgb p = canvas.pixel(x, y);
            count += qRed(p) > 235 && qGreen(p) > 235 && qBlue(p) > 235;
        }
    return count;
}

struct ShapeCase {
    const char* what;
    int pictureW, pictureH;
    const char* extension;
    int canvasW, canvasH;
};

class WallpaperFitsTest : public ::testing::TestWithParam<ShapeCase>
{
protected:
    void SetUp() override
    {
        TestApp();
        const ShapeCase& c = GetParam();
        file_ = NewWinFolder("fits") + "photo" + c.extension;
        SavePicture(Wash(c.pictureW, c.pictureH), file_);
    }
    std::string file_;
};

TEST_P(WallpaperFitsTest, EachFitOnEveryShape)
{
    const ShapeCase& c = GetParam();
    const QImage white = RenderWallpaper(file_, c.canvasW, c.canvasH, WallpaperFit::OnWhite);
    EXPECT_EQ(white, RenderPictureCanvas(file_, c.canvasW, c.canvasH)) << c.what;

    const QImage fill = RenderWallpaper(file_, c.canvasW, c.canvasH, WallpaperFit::FillScreen);
    ASSERT_EQ(fill.size(), QSize(c.canvasW, c.canvasH)) << c.what;
    EXPECT_EQ(WhitePixels(fill), 0) << c.what;

    const QImage blur =
        RenderWallpaper(file_, c.canvasW, c.canvasH, WallpaperFit::BlurredBackground);
    ASSERT_EQ(blur.size(), QSize(c.canvasW, c.canvasH)) << c.what;
    const PixelRect r = PlaceBlurred(c.canvasW, c.canvasH, c.pictureW, c.pictureH)->Picture;
    const QRect sharp(r.Left, r.Top, r.Width, r.Height);
    EXPECT_EQ(blur.copy(sharp), white.copy(sharp)) << c.what;
    EXPECT_EQ(WhitePixels(blur, sharp), 0) << c.what;
    // The copy is blurred: next to the sharp picture's middle edge the quarters' step is gone.
    if (sharp.top() > 8) {
        const QRgb left = blur.pixel(c.canvasW / 2 - 3, sharp.top() / 2);
        const QRgb right = blur.pixel(c.canvasW / 2 + 3, sharp.top() / 2);
        EXPECT_LT(std::abs(qBlue(left) - qBlue(right)), 40) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, WallpaperFitsTest,
    ::testing::Values(ShapeCase{"landscape on tall", 1600, 1200, ".jpg", 1080, 2400},
                      ShapeCase{"portrait on tall", 1200, 1600, ".jpg", 1080, 2400},
                      ShapeCase{"square on tall", 900, 900, ".png", 1080, 2400},
                      ShapeCase{"panorama on tall", 3000, 600, ".jpg", 1080, 2400},
                      ShapeCase{"landscape on small", 640, 480, ".bmp", 128, 160},
                      ShapeCase{"portrait on small", 480, 640, ".jpg", 128, 160},
                      ShapeCase{"square on square", 300, 300, ".jpg", 128, 128},
                      ShapeCase{"panorama on small", 1800, 300, ".png", 176, 208},
                      ShapeCase{"smaller than the screen", 60, 40, ".jpg", 176, 208}));

class FillScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        folder_ = NewWinFolder("fill");
    }
    std::string folder_;
};

TEST_F(FillScreenTest, TheRowByRowDecodeShowsWhatTheWholeDecodeShows)
{
    // A landscape photo, upright and turned by its EXIF orientation, moved and zoomed.
    for (int orientation : {1, 3, 6, 8}) {
        const std::string file = folder_ + "o" + std::to_string(orientation) + ".jpg";
        SavePicture(Wash(2400, 1800), file, orientation);
        const PictureHeader header = ReadPictureHeader(file);
        for (const FillView view : {FillView{}, FillView{0.1, 0.9, 1.0}, FillView{0.8, 0.2, 1.7}}) {
            const QImage rows = RenderWallpaper(file, 360, 800, WallpaperFit::FillScreen, view);
            const QImage whole =
                RenderFillCanvas(LoadPicture(file), header.Width, header.Height, 360, 800, view);
            // The whole decode is at full size, the row-by-row one at a DCT scale: near alike.
            EXPECT_TRUE(LooksLike(rows, whole, 24)) << "orientation " << orientation;
            // At the DCT scale it takes, decoding only the part shown changes no pixel.
            const SourceRect crop = FillCrop(view, 360, 800, header.Width, header.Height);
            const double scale = 360 / crop.Width;
            const int denom = CoveringJpegScaleDenom(header.Width, header.Height,
                                                     int(std::ceil(header.Width * scale)),
                                                     int(std::ceil(header.Height * scale)));
            EXPECT_EQ(rows, RenderFillCanvas(DecodeJpegScaled(file, denom, false), header.Width,
                                             header.Height, 360, 800, view))
                << "orientation " << orientation << ", 1/" << denom;
        }
    }
}

TEST_F(FillScreenTest, AMoveToTheRightShowsThePicturesLeftPart)
{
    // Left half dark blue, right half orange: moved fully right, only the left half shows.
    QImage picture(1600, 1200, QImage::Format_RGB32);
    picture.fill(QColor(20, 30, 140));
    for (int y = 0; y < 1200; ++y)
        for (int x = 800; x < 1600; ++x)
            picture.setPixel(x, y, qRgb(240, 140, 20));
    const std::string file = folder_ + "halves.jpg";
    SavePicture(picture, file);
    const FillView right = MoveFillView({}, 1e6, 0, 540, 1200, 1600, 1200);
    const QImage canvas = RenderWallpaper(file, 540, 1200, WallpaperFit::FillScreen, right);
    EXPECT_TRUE(LooksLike(
        canvas.copy(0, 0, 540, 1200),
        [] {
            QImage blue(540, 1200, QImage::Format_RGB32);
            blue.fill(QColor(20, 30, 140));
            return blue;
        }(),
        12));
}

TEST_F(FillScreenTest, RefusesWhatOnWhiteRefuses)
{
    const std::string file = folder_ + "a.jpg";
    SavePicture(Wash(400, 300), file);
    EXPECT_THROW(RenderWallpaper(file, 0, 100, WallpaperFit::FillScreen), PictureError);
    EXPECT_THROW(RenderWallpaper(file, 100, -1, WallpaperFit::BlurredBackground), PictureError);
    EXPECT_THROW(RenderWallpaper(folder_ + "missing.jpg", 100, 100, WallpaperFit::FillScreen),
                 PictureError);
}

} // namespace
