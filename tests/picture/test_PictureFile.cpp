// The picture library's one way of reading a file, as card and render both use it: the decoder
// chosen by the extension, plain files only, one size limit for every format, and data that
// must cover the picture its header declares.
#include "CanvasRender.h"
#include "JpegDecode.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "PictureLimits.h"
#include "PictureTestSupport.h"
#include "QtPictures.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <thread>
#include <vector>

namespace
{

class PictureFileTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp(); // Qt's GIF and icon readers are plugins
        CopyPictureFixtures(folder_);
    }
    std::string Win(const std::string& name) const { return folder_.Win(name); }
    std::string Host(const std::string& name) const { return folder_.Host(name).string(); }

    TestFolder folder_{"Pictures"};
};

// The limit is the memory a decode holds: a JPEG's bitmap at one eighth plus the coefficients
// a multi-scan file keeps; any other picture held whole.
TEST(PictureLimits, TheLimitIsTheMemoryTheDecodeHolds)
{
    const struct {
        const char* what;
        long long bytes;
        bool allowed;
    } cases[] = {
        {"12 MP photo", JpegEighthBytes(4032, 3024, 0), true},
        {"200 MP photo", JpegEighthBytes(16320, 12240, 0), true},
        {"panorama", JpegEighthBytes(30000, 6000, 0), true},
        {"largest baseline header", JpegEighthBytes(65535, 65535, 0), false},
        {"progressive 12 MP, 4:2:0", JpegEighthBytes(4032, 3024, 4032LL * 3024 * 3), true},
        {"progressive 200 MP, 4:2:0", JpegEighthBytes(16320, 12240, 16320LL * 12240 * 3), false},
        {"bitmap of 8192 x 4096", WholePictureBytes(8192, 4096), true},
        {"bitmap of 8192 x 4097", WholePictureBytes(8192, 4097), false},
        {"negative size", WholePictureBytes(-1, 5), false},
        {"empty", WholePictureBytes(0, 0), true},
    };
    EXPECT_EQ(kMaxDecodeBytes, 128LL << 20);
    for (const auto& c : cases)
        EXPECT_EQ(DecodeBytesAllowed(c.bytes), c.allowed) << c.what;
}

// A progressive file's header counts the coefficients its decoder keeps; a baseline file's
// does not.
TEST_F(PictureFileTest, AProgressiveHeaderCountsItsCoefficients)
{
    WriteJpeg(folder_.Host("camera.jpg"), 4032, 3024, 1, 60);
    ASSERT_TRUE(RunTool("jpegtran -progressive -outfile '" + Host("camera-p.jpg") + "' '" +
                        Host("camera.jpg") + "'"));
    const PictureHeader baseline = ReadPictureHeader(Win("camera.jpg"));
    const PictureHeader progressive = ReadPictureHeader(Win("camera-p.jpg"));
    EXPECT_EQ(baseline.DecodeBytes, JpegEighthBytes(4032, 3024, 0));
    EXPECT_GT(progressive.DecodeBytes, baseline.DecodeBytes + 4032LL * 3024 * 2);
    EXPECT_TRUE(PictureSizeAllowed(baseline));
    EXPECT_TRUE(PictureSizeAllowed(progressive));
    EXPECT_EQ(RenderRaises(Win("camera-p.jpg")), "");
}

// Baseline, progressive and with restart markers: a file that lacks only its end marker is
// the whole picture; a file cut inside its picture data is damaged, in the card's decode at one
// eighth, the full decode and the render alike.
TEST_F(PictureFileTest, JpegWithoutItsEndMarkerDecodesOneCutInItsDataDoesNot)
{
    WriteJpeg(folder_.Host("baseline.jpg"), 320, 240, 1, 90);
    ASSERT_TRUE(RunTool("jpegtran -progressive -outfile '" + Host("progressive.jpg") + "' '" +
                        Host("baseline.jpg") + "'"));
    ASSERT_TRUE(RunTool("jpegtran -restart 1 -outfile '" + Host("restart.jpg") + "' '" +
                        Host("baseline.jpg") + "'"));
    for (const std::string kind : {"baseline", "progressive", "restart"}) {
        SCOPED_TRACE(kind);
        const std::string whole = Win(kind + ".jpg");
        const std::string bytes = ReadHostBytes(folder_.Host(kind + ".jpg"));
        ASSERT_EQ(bytes.substr(bytes.size() - 2), "\xFF\xD9");
        WriteHostFile(folder_.Host(kind + "-no-end.jpg"), bytes.substr(0, bytes.size() - 2));
        WriteHostFile(folder_.Host(kind + "-cut.jpg"), bytes.substr(0, bytes.size() * 3 / 5));

        const std::string noEnd = Win(kind + "-no-end.jpg");
        EXPECT_EQ(DecodeJpegScaled(noEnd, 8, true), DecodeJpegScaled(whole, 8, true));
        EXPECT_EQ(LoadPicture(noEnd), LoadPicture(whole));
        EXPECT_EQ(RenderPictureCanvas(noEnd, 176, 208), RenderPictureCanvas(whole, 176, 208));

        const std::string cut = Win(kind + "-cut.jpg");
        EXPECT_EQ(Raised([&] { DecodeJpegScaled(cut, 8, true); }), "damaged");
        EXPECT_EQ(Raised([&] { LoadPicture(cut); }), "damaged");
        EXPECT_EQ(RenderRaises(cut), "damaged");
    }
}

// The arithmetic decoder gives no sign of made-up data: such a file must be whole.
TEST_F(PictureFileTest, ArithmeticJpegThatEndsEarlyIsDamaged)
{
    WriteJpeg(folder_.Host("baseline.jpg"), 320, 240, 1, 90);
    ASSERT_TRUE(RunTool("jpegtran -arithmetic -outfile '" + Host("arith.jpg") + "' '" +
                        Host("baseline.jpg") + "'"));
    const std::string bytes = ReadHostBytes(folder_.Host("arith.jpg"));
    WriteHostFile(folder_.Host("arith-cut.jpg"), bytes.substr(0, bytes.size() * 3 / 5));
    EXPECT_EQ(RenderRaises(Win("arith.jpg")), "");
    EXPECT_EQ(RenderRaises(Win("arith-cut.jpg")), "damaged");
    EXPECT_EQ(Raised([&] { DecodeJpegScaled(Win("arith-cut.jpg"), 8, true); }), "damaged");
}

// A scan without data, and scans over far more blocks than the file's bytes can fill, are
// damaged in any coding, before the decode spends seconds on them; flat pictures that an
// arithmetic coder really makes in a hundred bytes still decode.
TEST_F(PictureFileTest, FilesThatClaimMoreThanTheirDataCanHoldAreDamaged)
{
    const std::string flatPgm = Host("flat.pgm");
    {
        std::string pgm = "P5 4000 3000 255\n";
        pgm.append(4000 * 3000, char(200));
        WriteHostFile(flatPgm, pgm);
    }
    ASSERT_TRUE(RunTool("cjpeg -quality 90 '" + flatPgm + "' > '" + Host("flat.jpg") + "'"));
    ASSERT_TRUE(RunTool("jpegtran -arithmetic -outfile '" + Host("flat-a.jpg") + "' '" +
                        Host("flat.jpg") + "'"));
    ASSERT_TRUE(RunTool("jpegtran -arithmetic -progressive -outfile '" + Host("flat-ap.jpg") +
                        "' '" + Host("flat.jpg") + "'"));
    ASSERT_LT(fs::file_size(Host("flat-a.jpg")), 300u);
    WriteHostFile(Host("huge-seq.jpg"), ClaimsHugeSequential());
    WriteHostFile(Host("empty-scans.jpg"), EmptyScansProgressive());
    std::vector<HandScan> fewBytes = {{0, 0, 0, 0, 40}};
    fewBytes.insert(fewBytes.end(), 499, HandScan{1, 63, 0, 0, 1});
    WriteHostFile(Host("few-bytes.jpg"), ArithmeticJpeg(8000, 8000, true, fewBytes));
    EXPECT_EQ(fs::file_size(Host("huge-seq.jpg")), 106u);
    EXPECT_LT(fs::file_size(Host("empty-scans.jpg")), 5500u);

    const struct {
        const char* name;
        const char* header; // what reading the header alone gives
        const char* decode; // the card's decode and the render
    } cases[] = {
        {"flat-a.jpg", "", ""},
        {"flat-ap.jpg", "", ""},
        {"huge-seq.jpg", "damaged", "damaged"},
        {"empty-scans.jpg", "", "damaged"},
        {"few-bytes.jpg", "", "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Raised([&] { ReadPictureHeader(Win(c.name)); }), c.header);
        EXPECT_EQ(Raised([&] { DecodePicture(Win(c.name), PictureFormat::Jpeg, 8, true); }),
                  c.decode);
        EXPECT_EQ(RenderRaises(Win(c.name)), c.decode);
    }
}

// A decode told to stop ends through its error manager, whoever tells it and whenever: before
// it starts, or from another thread while it runs.
TEST_F(PictureFileTest, ACancelledDecodeEndsWithoutAPicture)
{
    WriteHostFile(Host("slow.jpg"), SlowProgressive());
    const std::string slow = Win("slow.jpg");
    PictureCancel before;
    before.Cancel();
    EXPECT_EQ(Raised([&] { DecodePicture(slow, PictureFormat::Jpeg, 8, true, &before); }),
              "cancelled");
    EXPECT_EQ(Raised([&] { RenderPictureCanvas(slow, 176, 208, &before); }), "cancelled");

    PictureCancel during;
    std::string card, render;
    std::thread decoding([&] {
        card = Raised([&] { DecodePicture(slow, PictureFormat::Jpeg, 8, true, &during); });
        render = Raised([&] { RenderPictureCanvas(slow, 176, 208, &during); });
    });
    during.Cancel();
    decoding.join();
    EXPECT_EQ(card, "cancelled");
    EXPECT_EQ(render, "cancelled");
}

// The render decodes only the rows it draws, yet a file cut below the last of them is damaged
// there as it is on its card.
TEST_F(PictureFileTest, RenderReadsTheDataBelowItsLastRow)
{
    WriteJpeg(folder_.Host("tall.jpg"), 64, 2400, 1, 90);
    const std::string bytes = ReadHostBytes(folder_.Host("tall.jpg"));
    WriteHostFile(folder_.Host("tall-cut.jpg"), bytes.substr(0, bytes.size() - 200));
    EXPECT_EQ(RenderRaises(Win("tall.jpg")), "");
    EXPECT_EQ(Raised([&] { RenderPictureCanvas(Win("tall-cut.jpg"), 20, 30); }), "damaged");
    EXPECT_EQ(Raised([&] { DecodeJpegScaled(Win("tall-cut.jpg"), 8, true); }), "damaged");
}

TEST_F(PictureFileTest, EveryFormatIsHeldToTheSameLimitBeforeAnythingIsDecoded)
{
    // A bitmap header claiming 9000 x 9000 pixels and no pixels at all.
    std::string bmp = ReadHostBytes(folder_.Host("top-down.bmp")).substr(0, 54);
    bmp.replace(18, 8, std::string("\x28\x23\x00\x00\x28\x23\x00\x00", 8));
    WriteHostFile(folder_.Host("claims-huge.bmp"), bmp);
    for (const char* name : {"claims-huge-progressive.jpg", "claims-huge.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(RenderRaises(Win(name)), "too large");
        EXPECT_EQ(Raised([&] { LoadPicture(Win(name)); }), "too large");
        EXPECT_FALSE(PictureSizeAllowed(ReadPictureHeader(Win(name))));
    }
    try {
        RenderPictureCanvas(Win("claims-huge-progressive.jpg"), 176, 208);
    } catch (const PictureTooLarge& e) {
        const std::string text = e.what();
        EXPECT_NE(text.find("claims-huge-progressive.jpg"), std::string::npos) << text;
        EXPECT_NE(text.find("20000 x 20000"), std::string::npos) << text;
    }
}

// A JPEG header that declares more blocks than its file has bytes for is damaged at once; any
// other picture whose data stops short is damaged when it is decoded.
TEST_F(PictureFileTest, DataThatDoesNotCoverItsPictureIsDamaged)
{
    for (const char* name :
         {"huge-header.jpg", "claims-more-baseline.jpg", "claims-more-progressive.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Raised([&] { ReadPictureHeader(Win(name)); }), "damaged");
        EXPECT_EQ(RenderRaises(Win(name)), "damaged");
    }
    for (const char* name :
         {"truncated.jpg", "truncated.bmp", "truncated.gif", "frame-without-data.gif"}) {
        SCOPED_TRACE(name);
        const PictureHeader header = ReadPictureHeader(Win(name));
        EXPECT_TRUE(PictureSizeAllowed(header));
        EXPECT_EQ(Raised([&] { DecodePicture(Win(name), header.Format, 8, true); }), "damaged");
        EXPECT_EQ(RenderRaises(Win(name)), "damaged");
    }
}

TEST_F(PictureFileTest, CutPngIsDamaged)
{
    WriteImage(folder_.Host("whole.png"), 300, 200, "PNG");
    const std::string bytes = ReadHostBytes(folder_.Host("whole.png"));
    WriteHostFile(folder_.Host("cut.png"), bytes.substr(0, bytes.size() / 2));
    EXPECT_EQ(RenderRaises(Win("whole.png")), "");
    EXPECT_EQ(RenderRaises(Win("cut.png")), "damaged");
}

TEST(PictureCompleteness, GifFrameMustHaveDataForItsPixels)
{
    // 8 x 8 frame, two-bit codes: one data byte is four codes at most, ten pixels at most.
    const auto gif = [](int size, const std::string& data) {
        std::string g("GIF89a\x08\x00\x08\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff", 19);
        g += std::string("\x2c\x00\x00\x00\x00", 5);
        g += char(size) + std::string("\x00", 1) + char(size) + std::string("\x00\x00\x02", 3);
        g += char(data.size()) + data + std::string("\x00;", 2);
        return QByteArray::fromStdString(g);
    };
    EXPECT_FALSE(GifDataComplete(gif(8, "\x44")));
    EXPECT_TRUE(GifDataComplete(gif(4, std::string(8, '\x44'))));
    QByteArray noTrailer = gif(4, std::string(8, '\x44'));
    noTrailer.chop(1);
    EXPECT_FALSE(GifDataComplete(noTrailer));
}

TEST_F(PictureFileTest, DecoderIsChosenByTheExtensionAlone)
{
    fs::copy(PictureFixtures() / "holiday.JPG.txt", folder_.Host("holiday.jpe"));
    fs::copy(PictureFixtures() / "holiday.JPG.txt", folder_.Host("holiday.jfif"));
    fs::copy(PictureFixtures() / "holiday.JPG.txt", folder_.Host("holiday.JPEG"));
    for (const char* name : {"holiday.JPG.txt", "holiday.jpe", "holiday.jfif", "gif-inside.bmp"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(Raised([&] { ReadPictureHeader(Win(name)); }), "");
        EXPECT_NE(RenderRaises(Win(name)), "");
    }
    EXPECT_EQ(RenderRaises(Win("holiday.JPEG")), "");
    EXPECT_EQ(ReadPictureHeader(Win("holiday.JPEG")).Format, PictureFormat::Jpeg);
}

TEST_F(PictureFileTest, TopDownBitmapIsAPictureTheRightWayUp)
{
    const PictureHeader header = ReadPictureHeader(Win("top-down.bmp"));
    EXPECT_EQ(header.Width, 160);
    EXPECT_EQ(header.Height, 120);
    const QImage image = LoadPicture(Win("top-down.bmp"));
    ASSERT_EQ(image.size(), QSize(160, 120));
    EXPECT_GT(qRed(image.pixel(80, 0)), 200);    // orange at the top
    EXPECT_GT(qBlue(image.pixel(80, 119)), 100); // navy at the bottom
    EXPECT_LT(qRed(image.pixel(80, 119)), 40);
    EXPECT_EQ(RenderRaises(Win("top-down.bmp")), "");
}

TEST_F(PictureFileTest, PipesAndDevicesAreRefusedWithoutWaiting)
{
    for (const char* name : {"x.bmp", "x.gif", "x.jpg"})
        ASSERT_EQ(::mkfifo(folder_.Host(name).c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", folder_.Host("zero-device.bmp"));
    for (const char* name : {"x.bmp", "x.gif", "x.jpg", "zero-device.bmp"}) {
        SCOPED_TRACE(name);
        try {
            RenderPictureCanvas(Win(name), 176, 208);
            ADD_FAILURE() << "rendered";
        } catch (const PictureError& e) {
            const std::string text = e.what();
            EXPECT_NE(text.find(Win(name)), std::string::npos) << text;
            EXPECT_NE(text.find("not a file"), std::string::npos) << text;
        }
        EXPECT_EQ(Raised([&] { ReadPictureHeader(Win(name)); }), "error");
    }
}

} // namespace
