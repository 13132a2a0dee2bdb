// JPEG headers, the one-eighth decode and the EXIF orientation of photos.
#include "BrowserTestSupport.h"
#include "ExifOrientation.h"
#include "JpegDecode.h"
#include "PictureErrors.h"

#include <gtest/gtest.h>

namespace
{

// A 3 x 2 picture with a red top-left and a green top-middle pixel.
QImage Marked()
{
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(0, 0, qRgb(255, 0, 0));
    image.setPixel(1, 0, qRgb(0, 255, 0));
    return image;
}

TEST(ExifOrientation, TurnsStoredPixelsUpright)
{
    struct Case {
        int orientation;
        QSize size;
        QPoint red, green; // where the stored top-left and top-middle pixels end up
    } cases[] = {
        {1, {3, 2}, {0, 0}, {1, 0}}, {2, {3, 2}, {2, 0}, {1, 0}}, {3, {3, 2}, {2, 1}, {1, 1}},
        {4, {3, 2}, {0, 1}, {1, 1}}, {5, {2, 3}, {0, 0}, {0, 1}}, {6, {2, 3}, {1, 0}, {1, 1}},
        {7, {2, 3}, {1, 2}, {1, 1}}, {8, {2, 3}, {0, 2}, {0, 1}}, {0, {3, 2}, {0, 0}, {1, 0}},
        {9, {3, 2}, {0, 0}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.orientation);
        const QImage upright = ApplyExifOrientation(Marked(), c.orientation);
        ASSERT_EQ(upright.size(), c.size);
        EXPECT_EQ(upright.pixel(c.red), qRgb(255, 0, 0));
        EXPECT_EQ(upright.pixel(c.green), qRgb(0, 255, 0));
        EXPECT_EQ(UprightSize(QSize(3, 2), c.orientation), c.size);
    }
}

TEST(ExifOrientation, ReadsTheTagAndIgnoresWhatIsNotExif)
{
    for (int o = 1; o <= 8; ++o) {
        const auto app1 = ExifWithOrientation(o);
        EXPECT_EQ(ExifOrientationFromApp1(app1.data(), app1.size()), o);
    }
    const auto bad = ExifWithOrientation(12);
    EXPECT_EQ(ExifOrientationFromApp1(bad.data(), bad.size()), 1);
    const unsigned char xmp[] = "http://ns.adobe.com/xap/1.0/";
    EXPECT_EQ(ExifOrientationFromApp1(xmp, sizeof xmp), 1);
    const unsigned char cut[] = {'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42};
    EXPECT_EQ(ExifOrientationFromApp1(cut, sizeof cut), 1);
    EXPECT_EQ(ExifOrientationFromApp1(nullptr, 0), 1);
}

class JpegFiles : public testing::Test
{
protected:
    TestFolder folder_{"Jpeg"};
};

// The eighth decode rounds up, and a turned picture is sized and drawn upright. Each file has a
// black top-left quarter (as stored) and is light elsewhere.
TEST_F(JpegFiles, EighthDecodeRoundsUpKeepsColoursAndTurnsUpright)
{
    const struct {
        const char* name;
        int width, height, orientation; // as stored
        QSize upright;                  // the size its header reports
        QSize eighth;
        QPoint dark, light; // in the eighth
    } cases[] = {
        {"p.jpg", 641, 479, 1, {641, 479}, {81, 60}, {2, 2}, {78, 57}},
        // The stored black top-left corner is now the top-right corner.
        {"turned.jpg", 640, 480, 6, {480, 640}, {60, 80}, {57, 2}, {2, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder_.Win(c.name);
        WriteJpeg(folder_.Host(c.name), c.width, c.height, c.orientation);
        const JpegHeaderInfo info = ReadJpegHeader(file);
        EXPECT_EQ(info.Orientation, c.orientation);
        EXPECT_EQ(QSize(info.Width, info.Height), c.upright);
        const QImage eighth = DecodeJpegScaled(file, 8, true);
        ASSERT_EQ(eighth.size(), c.eighth);
        EXPECT_LT(qGray(eighth.pixel(c.dark)), 40);
        EXPECT_GT(qGray(eighth.pixel(c.light)), 80);
    }
}

TEST_F(JpegFiles, DamagedFilesRaiseInsteadOfEndingTheProgram)
{
    WriteJpeg(folder_.Host("good.jpg"), 320, 240);
    const std::string bytes = ReadHostBytes(folder_.Host("good.jpg"));
    struct Case {
        const char* name;
        std::string content;
        bool headerReadable;
    } cases[] = {
        {"empty.jpg", "", false},
        {"noise.jpg", std::string(3000, '\x5a'), false},
        {"header-only.jpg", bytes.substr(0, 700), true},
        {"cut-in-half.jpg", bytes.substr(0, bytes.size() / 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = folder_.Win(c.name);
        WriteHostFile(folder_.Host(c.name), c.content);
        if (c.headerReadable)
            EXPECT_NO_THROW(ReadJpegHeader(file));
        else
            EXPECT_THROW(ReadJpegHeader(file), PictureDamaged);
        EXPECT_THROW(DecodeJpegScaled(file, 8, true), PictureDamaged);
    }
    EXPECT_THROW(ReadJpegHeader(folder_.Win("missing.jpg")), PictureError);
    EXPECT_THROW(ReadJpegHeader(folder_.Win()), PictureError); // a folder
}

} // namespace
