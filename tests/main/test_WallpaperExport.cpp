// Step 5's wallpaper made beside the GUI thread: a run of requests makes the last one's files
// only, at most one pair lies beside the program at any time, and a cancelled or removed export
// leaves nothing behind.
#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

#include <filesystem>
#include <vector>

#include "HostFiles.h"
#include "TestApp.h"
#include "TestPictures.h"
#include "WallpaperExport.h"
#include "WinString.h"

namespace fs = std::filesystem;

namespace
{

class WallpaperExportTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        folder_ = NewWinFolder("export");
        pictures_ = NewWinFolder("pictures");
        SavePicture(QuarterPicture(1600, 1200), pictures_ + "photo.jpg");
    }

    WallpaperJob Job(WallpaperFit fit, double centreX = 0.5) const
    {
        WallpaperJob job;
        job.PictureFile = pictures_ + "photo.jpg";
        job.ProgramFolder = folder_;
        job.Width = 540;
        job.Height = 1200;
        job.Fit = fit;
        job.View.CentreX = centreX;
        return job;
    }

    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(Host(folder_)))
            names.push_back(entry.path().filename().string());
        return names;
    }

    std::string folder_, pictures_;
};

TEST_F(WallpaperExportTest, ARunOfRequestsReportsAndWritesTheLastOnly)
{
    WallpaperRenderer renderer;
    std::vector<WallpaperMade> made;
    QObject::connect(&renderer, &WallpaperRenderer::Made,
                     [&](const WallpaperMade& m) { made.push_back(m); });
    const WallpaperMade first = renderer.MakeNow(Job(WallpaperFit::OnWhite));
    ASSERT_TRUE(first.Error.empty()) << first.Error;
    EXPECT_EQ(Files().size(), 2u);

    for (double x : {0.0, 0.2, 0.4, 0.6, 0.8, 1.0})
        renderer.Start(Job(WallpaperFit::FillScreen, x));
    EXPECT_TRUE(renderer.Busy());
    renderer.WaitUntilIdle();
    EXPECT_FALSE(renderer.Busy());
    ASSERT_EQ(made.size(), 1u);
    EXPECT_TRUE(made[0].Error.empty()) << made[0].Error;
    // The last view: the right edge of the picture, all of it the right quarters' colours.
    const QRgb corner = made[0].Canvas.pixel(539, 10);
    EXPECT_GT(qGreen(corner), 200);
    EXPECT_LT(qRed(corner) + qBlue(corner), 40);
    EXPECT_EQ(renderer.ExportedBmp(), made[0].Bmp);
    EXPECT_EQ(Files().size(), 2u); // the first pair was taken away before the last was written
    EXPECT_TRUE(WinFileExists(made[0].Bmp));
    EXPECT_TRUE(WinFileExists(platform::ChangeFileExt(made[0].Bmp, ".jpg")));
}

TEST_F(WallpaperExportTest, CancelledAndRemovedExportsLeaveNothing)
{
    WallpaperRenderer renderer;
    int reports = 0;
    QObject::connect(&renderer, &WallpaperRenderer::Made, [&](const WallpaperMade&) { ++reports; });
    renderer.Start(Job(WallpaperFit::BlurredBackground));
    renderer.Cancel();
    renderer.WaitUntilIdle();
    EXPECT_EQ(reports, 0);
    EXPECT_TRUE(Files().empty());

    renderer.Start(Job(WallpaperFit::BlurredBackground));
    renderer.RemoveExport(); // waits for the make that runs, then removes what it wrote
    EXPECT_TRUE(Files().empty());
    EXPECT_EQ(renderer.ExportedBmp(), "");
}

TEST_F(WallpaperExportTest, TwoWizardsInOneFolderNeverShareAnExportName)
{
    WallpaperRenderer one, other;
    const WallpaperMade a = one.MakeNow(Job(WallpaperFit::OnWhite));
    const WallpaperMade b = other.MakeNow(Job(WallpaperFit::FillScreen));
    ASSERT_TRUE(a.Error.empty() && b.Error.empty());
    EXPECT_NE(a.Bmp, b.Bmp);
    EXPECT_EQ(Files().size(), 4u);
    // Each takes away its own pair only.
    one.RemoveExport();
    EXPECT_EQ(Files().size(), 2u);
    EXPECT_TRUE(WinFileExists(b.Bmp));
}

TEST_F(WallpaperExportTest, AFailureSaysWhyAndWritesNothing)
{
    WallpaperRenderer renderer;
    std::vector<WallpaperMade> made;
    QObject::connect(&renderer, &WallpaperRenderer::Made,
                     [&](const WallpaperMade& m) { made.push_back(m); });
    WallpaperJob missing = Job(WallpaperFit::FillScreen);
    missing.PictureFile = pictures_ + "gone.jpg";
    renderer.Start(missing);
    renderer.WaitUntilIdle();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_NE(made[0].Error.find("gone.jpg"), std::string::npos) << made[0].Error;
    EXPECT_FALSE(made[0].PairRemoved);
    EXPECT_TRUE(Files().empty());
}

} // namespace
