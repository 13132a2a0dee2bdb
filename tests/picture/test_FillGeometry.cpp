// The arithmetic of "Fill the screen" and "Blurred background": the covering scale, the zoom
// limits, the part of the picture shown after a move or a zoom (always inside the picture), and
// where the sharp picture and its blurred copy lie.
#include <gtest/gtest.h>

#include "FillGeometry.h"

#include <cmath>

namespace
{

struct CoverCase {
    int canvasW, canvasH, pictureW, pictureH;
    double cover, maxZoom;
};

class CoverTest : public ::testing::TestWithParam<CoverCase>
{
};

TEST_P(CoverTest, ScaleAndZoomLimit)
{
    const CoverCase& c = GetParam();
    EXPECT_DOUBLE_EQ(CoveringScale(c.canvasW, c.canvasH, c.pictureW, c.pictureH), c.cover);
    EXPECT_DOUBLE_EQ(MaxFillZoom(c.canvasW, c.canvasH, c.pictureW, c.pictureH), c.maxZoom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CoverTest,
    ::testing::Values(
        // A 12 MP photo taken sideways on a 20:9 phone: the height decides; zoom stops at 4x.
        CoverCase{1080, 2400, 4000, 3000, 0.8, 1.25},
        // Taken upright: the height decides again; one picture pixel per canvas pixel at 1/0.8.
        CoverCase{1080, 2400, 3000, 4000, 0.6, 1.0 / 0.6},
        // A 48 MP photo: four times the covering scale comes first.
        CoverCase{1080, 2400, 8000, 6000, 0.4, 2.5}, CoverCase{1080, 2400, 16000, 12000, 0.2, 4.0},
        // A picture smaller than the canvas is enlarged to cover it and zooms no further.
        CoverCase{1080, 2400, 640, 480, 5.0, 1.0},
        // A square picture on a square screen.
        CoverCase{128, 128, 512, 512, 0.25, 4.0},
        // No canvas or no picture: no scale, no zoom.
        CoverCase{0, 2400, 4000, 3000, 0.0, 1.0}, CoverCase{1080, 2400, 4000, 0, 0.0, 1.0}));

struct CropCase {
    const char* what;
    FillView view;
    double left, top, width, height;
};

class FillCropTest : public ::testing::TestWithParam<CropCase>
{
};

// A 4000 x 3000 photo on a 1080 x 2400 canvas: covered at 0.8, the part shown 1350 x 3000.
TEST_P(FillCropTest, ThePartShownStaysInsideThePicture)
{
    const CropCase& c = GetParam();
    const SourceRect crop = FillCrop(c.view, 1080, 2400, 4000, 3000);
    EXPECT_NEAR(crop.Left, c.left, 1e-6) << c.what;
    EXPECT_NEAR(crop.Top, c.top, 1e-6) << c.what;
    EXPECT_NEAR(crop.Width, c.width, 1e-6) << c.what;
    EXPECT_NEAR(crop.Height, c.height, 1e-6) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillCropTest,
    ::testing::Values(CropCase{"middle", {}, 1325, 0, 1350, 3000},
                      CropCase{"far left", {-3, 0.5, 1}, 0, 0, 1350, 3000},
                      CropCase{"far right", {7, 0.5, 1}, 2650, 0, 1350, 3000},
                      CropCase{"up and down are full", {0.5, 0.0, 1}, 1325, 0, 1350, 3000},
                      // Zoomed to its limit (1.25): 1080 x 2400 picture pixels shown.
                      CropCase{"zoomed", {0.5, 0.5, 1.25}, 1460, 300, 1080, 2400},
                      CropCase{"zoomed past the limit", {0.5, 0.5, 9}, 1460, 300, 1080, 2400},
                      CropCase{"zoomed, top left", {0, 0, 1.25}, 0, 0, 1080, 2400},
                      CropCase{"zoomed out past 1", {0.5, 0.5, 0.2}, 1325, 0, 1350, 3000},
                      CropCase{"not a number", {NAN, NAN, NAN}, 1325, 0, 1350, 3000}));

TEST(FillView, AMoveToTheRightShowsThePicturesLeftAndStopsAtItsEdge)
{
    // 200 canvas pixels at a scale of 0.8 are 250 picture pixels.
    const FillView moved = MoveFillView({}, 200, 0, 1080, 2400, 4000, 3000);
    EXPECT_NEAR(FillCrop(moved, 1080, 2400, 4000, 3000).Left, 1325 - 250, 1e-6);
    const FillView far = MoveFillView(moved, 1e6, 1e6, 1080, 2400, 4000, 3000);
    EXPECT_NEAR(FillCrop(far, 1080, 2400, 4000, 3000).Left, 0, 1e-9);
    EXPECT_NEAR(FillCrop(far, 1080, 2400, 4000, 3000).Top, 0, 1e-9);
    // Back the other way it stops at the right edge.
    const FillView back = MoveFillView(far, -1e6, 0, 1080, 2400, 4000, 3000);
    EXPECT_NEAR(FillCrop(back, 1080, 2400, 4000, 3000).Left, 4000 - 1350, 1e-6);
}

TEST(FillView, ZoomKeepsTheMiddleAndItsLimits)
{
    FillView view = MoveFillView({}, 300, 0, 1080, 2400, 4000, 3000);
    const double middle = view.CentreX;
    view = ZoomFillView(view, 1.1, 1080, 2400, 4000, 3000);
    EXPECT_DOUBLE_EQ(view.Zoom, 1.1);
    EXPECT_DOUBLE_EQ(view.CentreX, middle);
    view = ZoomFillView(view, 100, 1080, 2400, 4000, 3000);
    EXPECT_DOUBLE_EQ(view.Zoom, 1.25);
    view = ZoomFillView(view, 0.01, 1080, 2400, 4000, 3000);
    EXPECT_DOUBLE_EQ(view.Zoom, 1.0);
    EXPECT_EQ(ZoomFillView(view, -2, 1080, 2400, 4000, 3000).Zoom, 1.0);
}

struct BlurCase {
    int canvasW, canvasH, pictureW, pictureH;
    PixelRect backdrop;
};

class PlaceBlurredTest : public ::testing::TestWithParam<BlurCase>
{
};

TEST_P(PlaceBlurredTest, SharpWhereOnWhiteAndTheCopyCoversTheCanvas)
{
    const BlurCase& c = GetParam();
    const auto place = PlaceBlurred(c.canvasW, c.canvasH, c.pictureW, c.pictureH);
    ASSERT_TRUE(place);
    EXPECT_EQ(place->Picture,
              FitPictureToCanvas(c.canvasW, c.canvasH, c.pictureW, c.pictureH)->Rect);
    EXPECT_EQ(place->Backdrop, c.backdrop);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlaceBlurredTest,
                         ::testing::Values(BlurCase{1080, 2400, 4000, 3000, {-1060, 0, 3200, 2400}},
                                           BlurCase{1080, 2400, 3000, 4000, {-360, 0, 1800, 2400}},
                                           BlurCase{1080, 2400, 2000, 400, {-5460, 0, 12000, 2400}},
                                           BlurCase{176, 208, 500, 500, {-16, 0, 208, 208}},
                                           BlurCase{1440, 3120, 3120, 1440, {-2660, 0, 6760, 3120}},
                                           BlurCase{240, 120, 100, 100, {0, -60, 240, 240}}));

TEST(PlaceBlurred, NoPlaceWithoutACanvasOrPicture)
{
    EXPECT_FALSE(PlaceBlurred(0, 2400, 4000, 3000));
    EXPECT_FALSE(PlaceBlurred(1080, 2400, 0, 3000));
}

TEST(SpanSamples, CentresOfTheSpanKeptInsideTheSource)
{
    // Four pixels over [2, 6) of a picture 8 long, decoded 8 long: 2.5, 3.5, 4.5, 5.5.
    EXPECT_EQ(SpanSamples(4, 2, 4, 8, 8), (std::vector<int>{2, 3, 4, 5}));
    // The same, decoded at half size.
    EXPECT_EQ(SpanSamples(4, 2, 4, 8, 4), (std::vector<int>{1, 1, 2, 2}));
    // Enlarged: each source pixel repeated.
    EXPECT_EQ(SpanSamples(4, 0, 2, 2, 2), (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(SpanSamples(3, 0, 100, 0, 1), (std::vector<int>{0, 0, 0}));
}

} // namespace
