// A 200-megapixel phone photo through the real wizard: chosen at step 4, exported at step 5 for
// a 1440 x 3120 phone, with the peak memory of the whole process (VmHWM) under 200 MB.
#include "CameraPhotos.h"
#include "PeakMemory.h"
#include "WinString.h"
#include "WizardFixture.h"

#include <QElapsedTimer>
#include <QImageReader>

namespace
{

class WizardPeakMemory : public WizardFixture
{
};

TEST_F(WizardPeakMemory, TwoHundredMegapixelPhotoExportsInUnderTwoHundredMegabytes)
{
    WriteCatalogue(
        {"[START BRAND]", "Pixel", "[END BRAND]", "Format=1440*3120", "Pixel > - Ultra"});
    Pictures = NewWinFolder("pictures");
    ASSERT_TRUE(MakeCameraPhoto(*platform::HostPath(Pictures + "huge.jpg"), 16320, 12240));
    WriteSettings("[image]\r\npath=" + Pictures + "\r\n");

    OpenForms();
    GoToModelStep("Pixel");
    ClickEntry("ListBox2", RowOf("ListBox2", "Ultra"));
    Click("S2Next");
    ASSERT_EQ(form->FStep, 4);
    TImageCard* card = FirstPaintedCard();
    ASSERT_NE(card, nullptr);
    ClickAt(form, card->mapTo(form, card->rect().center()));
    QApplication::processEvents();
    ASSERT_TRUE(card->Selected());
    EXPECT_FALSE(card->Failed()); // the card shows the photo, no "Too large"
    Click("S2Next");
    ASSERT_EQ(form->FStep, 5);
    QElapsedTimer clock;
    clock.start();
    while (form->FExportBmp.empty() && clock.elapsed() < 120000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(form->FExportBmp.empty()) << "no export";
    EXPECT_TRUE(Reports().empty());

    const QString jpeg = QString::fromStdString(
        platform::HostPath(platform::ChangeFileExt(form->FExportBmp, ".jpg"))->string());
    EXPECT_EQ(QImageReader(jpeg).size(), QSize(1440, 3120));
    const double peak = PeakResidentMb();
    RecordProperty("peak_rss_mb", std::to_string(peak));
    std::printf("peak resident memory of the process: %.1f MB\n", peak);
    EXPECT_LT(peak, 200.0);
}

} // namespace
