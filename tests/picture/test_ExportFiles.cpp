// Decoding the chosen picture, building the canvas and writing the BMP and JPEG files, checked
// pixel by pixel and with ImageMagick's reading of the files.
#include <gtest/gtest.h>

#include <QColor>
#include <QPainter>

#include <cstdint>
#include <cstdlib>
#include <filesystem>

#include "CanvasRender.h"
#include "Errors.h"
#include "ExportFiles.h"
#include "HostFiles.h"
#include "JpegDecode.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "TestApp.h"
#include "TestPictures.h"

namespace
{

class ExportFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        Folder = NewWinFolder("export");
    }
    std::string Folder;
};

// Colour distance that JPEG's loss stays well inside on flat areas.
bool Near(QRgb a, QColor b, int tolerance = 40)
{
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

std::uint32_t Le32(const std::string& bytes, std::size_t at)
{
    return std::uint32_t(std::uint8_t(bytes[at])) |
           std::uint32_t(std::uint8_t(bytes[at + 1])) << 8 |
           std::uint32_t(std::uint8_t(bytes[at + 2])) << 16 |
           std::uint32_t(std::uint8_t(bytes[at + 3])) << 24;
}

} // namespace

TEST_F(ExportFilesTest, JpegIsTurnedUprightByItsExifOrientation)
{
    // Stored as 80 x 40 with red, green over blue, yellow; the camera was turned right.
    SavePicture(QuarterPicture(80, 40), Folder + "turned.jpg", 6);
    const QImage upright = LoadPicture(Folder + "turned.jpg");
    ASSERT_EQ(upright.size(), QSize(40, 80));
    EXPECT_TRUE(Near(upright.pixel(5, 5), Qt::blue));
    EXPECT_TRUE(Near(upright.pixel(34, 5), Qt::red));
    EXPECT_TRUE(Near(upright.pixel(5, 74), Qt::yellow));
    EXPECT_TRUE(Near(upright.pixel(34, 74), Qt::green));
}

TEST_F(ExportFilesTest, TransparentGifPixelsComeOutWhite)
{
    QImage picture(20, 10, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    QPainter(&picture).fillRect(0, 0, 10, 10, Qt::blue);
    picture.save(QString::fromStdString(Host(Folder + "plain.png").string()));
    ASSERT_EQ(std::system(("/usr/bin/convert '" + Host(Folder + "plain.png").string() + "' '" +
                           Host(Folder + "clip.gif").string() + "'")
                              .c_str()),
              0);
    const QImage loaded = LoadPicture(Folder + "clip.gif");
    ASSERT_EQ(loaded.size(), QSize(20, 10));
    EXPECT_EQ(loaded.format(), QImage::Format_RGB32);
    EXPECT_EQ(QColor(loaded.pixel(2, 2)), QColor(Qt::blue));
    EXPECT_EQ(QColor(loaded.pixel(15, 2)), QColor(Qt::white));
}

TEST_F(ExportFilesTest, UnreadablePicturesNameTheFileAndTheCause)
{
    WriteWinFile(Folder + "broken.jpg", "this is not a picture");
    WriteWinFile(Folder + "broken.bmp", "BM but nothing after it");
    for (const std::string name : {"broken.jpg", "broken.bmp", "missing.jpg", "missing.gif"}) {
        try {
            LoadPicture(Folder + name);
            ADD_FAILURE() << name << " was decoded";
        } catch (const platform::Error& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find("\"" + Folder + name + "\": "), std::string::npos) << text;
            EXPECT_GT(text.size(), text.find("\": ") + 4) << "no cause in: " << text;
        }
    }
}

// A picture whose every pixel differs from its neighbours, so that a pixel taken from the
// wrong place shows.
QImage DetailPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgb(x * 255 / width, y * 255 / height, (x * 37 + y * 91) & 255));
    return picture;
}

// The whole JPEG decoded at the reduction the render takes for its place on a W x H canvas,
// and stretched into that place.
QImage WholeAtRenderScale(const std::string& file, int canvasWidth, int canvasHeight)
{
    const PictureHeader header = ReadPictureHeader(file);
    const auto fit = FitPictureToCanvas(canvasWidth, canvasHeight, header.Width, header.Height);
    const int denom =
        CoveringJpegScaleDenom(header.Width, header.Height, fit->Rect.Width, fit->Rect.Height);
    QImage canvas(canvasWidth, canvasHeight, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    StretchNearest(DecodeJpegScaled(file, denom, false), canvas, fit->Rect);
    return canvas;
}

TEST_F(ExportFilesTest, CoveringScaleIsTheSmallestDecodeNoSmallerThanThePlace)
{
    const struct {
        int width, height, placeWidth, placeHeight, denom;
    } cases[] = {
        {16320, 12240, 1411, 1058, 8}, // 200 MP on a 1440 x 3120 phone: 2040 x 1530
        {4032, 3024, 1058, 793, 2},    // 12 MP on a 1080 x 2400 phone: 1008 is too narrow
        {4032, 3024, 504, 378, 8},     // exactly one eighth
        {4032, 3024, 505, 378, 4},     {97, 61, 97, 61, 1}, {100, 50, 100, 50, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CoveringJpegScaleDenom(c.width, c.height, c.placeWidth, c.placeHeight), c.denom)
            << c.width << " x " << c.height << " for " << c.placeWidth << " x " << c.placeHeight;
}

TEST_F(ExportFilesTest, JpegDrawnRowByRowEqualsTheWholePictureStretched)
{
    const QSize canvases[] = {{40, 50}, {176, 208}, {30, 20}, {98, 62}, {62, 98}, {300, 300}};
    for (int orientation = 1; orientation <= 8; ++orientation) {
        const std::string file = Folder + "o" + std::to_string(orientation) + ".jpg";
        SavePicture(DetailPicture(97, 61), file, orientation);
        for (const QSize& c : canvases) {
            const QImage whole = WholeAtRenderScale(file, c.width(), c.height());
            EXPECT_EQ(RenderPictureCanvas(file, c.width(), c.height()), whole)
                << "orientation " << orientation << " on " << c.width() << " x " << c.height();
        }
    }
    // A tall photo on a small screen: most rows are skipped, whole row groups at a time.
    for (const int orientation : {1, 3, 6, 8}) {
        const std::string file = Folder + "tall" + std::to_string(orientation) + ".jpg";
        SavePicture(DetailPicture(120, 900), file, orientation);
        EXPECT_EQ(RenderPictureCanvas(file, 24, 30), WholeAtRenderScale(file, 24, 30))
            << "orientation " << orientation;
    }
    // A progressive file takes the same way.
    SavePicture(DetailPicture(97, 61), Folder + "plain.jpg");
    ASSERT_EQ(std::system(("/usr/bin/convert '" + Host(Folder + "plain.jpg").string() +
                           "' -interlace plane '" + Host(Folder + "progressive.jpg").string() + "'")
                              .c_str()),
              0);
    EXPECT_EQ(RenderPictureCanvas(Folder + "progressive.jpg", 50, 40),
              WholeAtRenderScale(Folder + "progressive.jpg", 50, 40));
}

TEST_F(ExportFilesTest, CutOffJpegIsRefusedNotPaddedWithGrey)
{
    SavePicture(DetailPicture(200, 150), Folder + "whole.jpg");
    const std::string bytes = ReadHostBytes(Host(Folder + "whole.jpg"));
    WriteWinFile(Folder + "cut.jpg", bytes.substr(0, bytes.size() / 2));
    try {
        RenderPictureCanvas(Folder + "cut.jpg", 176, 208);
        ADD_FAILURE() << "a cut-off picture was drawn";
    } catch (const platform::Error& e) {
        EXPECT_NE(std::string(e.what()).find(Folder + "cut.jpg"), std::string::npos) << e.what();
    }
}

struct CanvasCase {
    QSize picture;
    PixelRect rect; // where the picture must land on a 176 x 208 canvas
};

class CanvasTest : public ExportFilesTest, public ::testing::WithParamInterface<CanvasCase>
{
};

TEST_P(CanvasTest, PictureFillsItsRectangleAndWhiteTheRest)
{
    const auto& [size, r] = GetParam();
    SavePicture(QuarterPicture(size.width(), size.height()), Folder + "quarters.bmp");
    const QImage canvas = RenderCanvas(LoadPicture(Folder + "quarters.bmp"), 176, 208);
    ASSERT_EQ(canvas.size(), QSize(176, 208));
    const int right = r.Left + r.Width - 1, bottom = r.Top + r.Height - 1;
    EXPECT_EQ(QColor(canvas.pixel(r.Left, r.Top)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(right, r.Top)), QColor(Qt::green));
    EXPECT_EQ(QColor(canvas.pixel(r.Left, bottom)), QColor(Qt::blue));
    EXPECT_EQ(QColor(canvas.pixel(right, bottom)), QColor(Qt::yellow));
    const QColor white(Qt::white);
    if (r.Top > 0) {
        EXPECT_EQ(QColor(canvas.pixel(r.Left, r.Top - 1)), white);
    }
    if (bottom < 207) {
        EXPECT_EQ(QColor(canvas.pixel(right, bottom + 1)), white);
    }
    if (r.Left > 0) {
        EXPECT_EQ(QColor(canvas.pixel(r.Left - 1, r.Top)), white);
    }
    if (right < 175) {
        EXPECT_EQ(QColor(canvas.pixel(right + 1, bottom)), white);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CanvasTest,
                         ::testing::Values(CanvasCase{{640, 480}, {0, 39, 176, 131}},
                                           CanvasCase{{176, 100}, {2, 55, 172, 98}},
                                           CanvasCase{{100, 50}, {38, 79, 100, 50}},
                                           CanvasCase{{60, 400}, {73, 2, 30, 205}}));

TEST_F(ExportFilesTest, BmpIsA24BitBottomUpWindowsBitmap)
{
    SavePicture(QuarterPicture(640, 480), Folder + "quarters.bmp");
    const QImage canvas = RenderCanvas(LoadPicture(Folder + "quarters.bmp"), 175, 208);
    SaveBmp(canvas, Folder + "out.bmp");

    const std::string bytes = ReadHostBytes(Host(Folder + "out.bmp"));
    const std::size_t stride = (175 * 3 + 3) / 4 * 4; // rows padded to 4 bytes
    ASSERT_EQ(bytes.size(), 54 + stride * 208);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(Le32(bytes, 2), bytes.size());
    EXPECT_EQ(Le32(bytes, 10), 54u); // pixels right after the two headers
    EXPECT_EQ(Le32(bytes, 14), 40u); // BITMAPINFOHEADER
    EXPECT_EQ(Le32(bytes, 18), 175u);
    EXPECT_EQ(Le32(bytes, 22), 208u);           // positive: bottom-up
    EXPECT_EQ(Le32(bytes, 26), 1u | 24u << 16); // one plane, 24 bits
    EXPECT_EQ(Le32(bytes, 30), 0u);             // uncompressed
    // Canvas row 60 (red at the left) is file row 208 - 1 - 60, stored blue, green, red.
    const std::size_t at = 54 + stride * (207 - 60) + 20 * 3;
    EXPECT_EQ(bytes.substr(at, 3), std::string("\x00\x00\xff", 3));

    EXPECT_EQ(Identify("%m %w %h %[channels]", Host(Folder + "out.bmp")), "BMP3 175 208 srgb");
}

TEST_F(ExportFilesTest, JpegIsBaselineQuality90ColourOfTheSamePixels)
{
    SavePicture(QuarterPicture(1024, 768), Folder + "quarters.bmp");
    const QImage canvas = RenderCanvas(LoadPicture(Folder + "quarters.bmp"), 176, 208);
    SaveBmp(canvas, Folder + "out.bmp");
    ConvertBmpToJpeg(Folder + "out.bmp");

    const auto jpeg = Host(Folder + "out.jpg");
    EXPECT_EQ(Identify("%m %w %h %Q %[interlace] %[channels] %[jpeg:sampling-factor]", jpeg),
              "JPEG 176 208 90 None srgb 2x2,1x1,1x1");
    const QImage written(QString::fromStdString(jpeg.string()));
    ASSERT_EQ(written.size(), canvas.size());
    long long difference = 0;
    for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x) {
            const QRgb a = canvas.pixel(x, y), b = written.pixel(x, y);
            difference += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                          std::abs(qBlue(a) - qBlue(b));
        }
    EXPECT_LT(double(difference) / (canvas.width() * canvas.height() * 3), 4.0);
    EXPECT_TRUE(Near(written.pixel(20, 60), Qt::red));
}

// The JPEG made from the exported bitmap is byte for byte the JPEG of the canvas itself, whether
// the bitmap's rows are taken as they lie in the file (the export's own 24-bit bitmaps, rows
// padded or not) or read by the bitmap reader first (any other bitmap).
TEST_F(ExportFilesTest, JpegOfTheBitmapIsTheJpegOfTheCanvas)
{
    for (const int width : {176, 175, 1}) {
        SCOPED_TRACE(width);
        QImage canvas(width, 37, QImage::Format_RGB32);
        for (int y = 0; y < canvas.height(); ++y)
            for (int x = 0; x < canvas.width(); ++x)
                canvas.setPixel(x, y, qRgb((x * 7 + y) & 255, (y * 13) & 255, (x * y) & 255));
        SaveBmp(canvas, Folder + "own.bmp");
        ConvertBmpToJpeg(Folder + "own.bmp");
        const QByteArray expected = EncodeJpeg(canvas);
        EXPECT_EQ(ReadHostBytes(Host(Folder + "own.jpg")),
                  std::string(expected.constData(), std::size_t(expected.size())));
        // The export writes its JPEG from the canvas in memory: the same file.
        SaveJpeg(canvas, Folder + "direct.jpg");
        EXPECT_EQ(ReadHostBytes(Host(Folder + "direct.jpg")),
                  ReadHostBytes(Host(Folder + "own.jpg")));

        // A bitmap with a colour table goes through the bitmap reader.
        const QImage indexed = canvas.convertToFormat(QImage::Format_Indexed8);
        ASSERT_TRUE(indexed.save(QString::fromStdString(Host(Folder + "table.bmp").string())));
        ASSERT_EQ(ReadHostBytes(Host(Folder + "table.bmp"))[28], 8);
        ConvertBmpToJpeg(Folder + "table.bmp");
        const QByteArray fromTable = EncodeJpeg(indexed.convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(ReadHostBytes(Host(Folder + "table.jpg")),
                  std::string(fromTable.constData(), std::size_t(fromTable.size())));
    }
    // A photo's canvas as step 5 renders it, white margins and padded bitmap rows included.
    SavePicture(DetailPicture(300, 200), Folder + "photo.jpg");
    const QImage photo = RenderPictureCanvas(Folder + "photo.jpg", 175, 208);
    SaveBmp(photo, Folder + "photo.bmp");
    ConvertBmpToJpeg(Folder + "photo.bmp");
    SaveJpeg(photo, Folder + "photo-direct.jpg");
    EXPECT_EQ(ReadHostBytes(Host(Folder + "photo-direct.jpg")),
              ReadHostBytes(Host(Folder + "photo.jpg")));
    // Step 5's conversion, from the canvas still in memory: the same file again.
    const std::string fromFile = ReadHostBytes(Host(Folder + "photo.jpg"));
    ConvertBmpToJpeg(Folder + "photo.bmp", photo);
    EXPECT_EQ(ReadHostBytes(Host(Folder + "photo.jpg")), fromFile);
    // Rows cut short: damaged, and no JPEG.
    std::string cut = ReadHostBytes(Host(Folder + "own.bmp"));
    cut.resize(cut.size() - 3);
    WriteHostFile(Host(Folder + "cut.bmp"), cut);
    EXPECT_THROW(ConvertBmpToJpeg(Folder + "cut.bmp"), PictureDamaged);
    EXPECT_FALSE(std::filesystem::exists(Host(Folder + "cut.jpg")));
}

TEST_F(ExportFilesTest, WriteFailuresNameTheFileAndLeaveNothingBehind)
{
    const QImage canvas(10, 10, QImage::Format_RGB32);
    const std::string bmp = Folder + "no such folder\\x.bmp";
    EXPECT_THROW(
        try { SaveBmp(canvas, bmp); } catch (const platform::Error& e) {
            EXPECT_NE(std::string(e.what()).find(bmp), std::string::npos);
            throw;
        },
        platform::Error);
    EXPECT_THROW(ConvertBmpToJpeg(Folder + "missing.bmp"), platform::Error);
    EXPECT_TRUE(std::filesystem::is_empty(Host(Folder)));
}
