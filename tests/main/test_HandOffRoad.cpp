// Send it! with no FTP server set up takes the hand-off road: the wallpaper is served on the
// local network while the hand-off window is open. The window itself is replaced by a recorder
// that may open the phone's page and take the picture on it as a phone would; the window's page
// has a test of its own under X.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "Dialogs.h"
#include "ExportTestSupport.h"
#include "HandOffServer.h"
#include "HandOffTestSupport.h"
#include "InstallationSettings.h"
#include "UDialog.h"
#include "UMain.h"
#include "UShareWireIE.h"
#include "WinString.h"
#include "WizardTestSupport.h"

class HandOffRoadTest : public DeliveryFixture
{
protected:
    void SetUp() override
    {
        DeliveryFixture::SetUp();
        Settings.HandOffHost = "127.0.0.1";
        TfrmShareWireIE::SetShowHandlerForTests([this](const std::string& url) {
            Urls.push_back(url);
            if (!Download)
                return;
            Replies.push_back(FetchLikeAPhone(url));
        });
    }
    void TearDown() override
    {
        TfrmShareWireIE::SetShowHandlerForTests(nullptr);
        DeliveryFixture::TearDown();
    }

    std::string Jpeg() const { return platform::ChangeFileExt(form->FExportBmp, ".jpg"); }

    InstallationSettings Settings;
    bool Download = true;
    std::vector<std::string> Urls;
    std::vector<HttpReply> Replies;
};

TEST_F(HandOffRoadTest, ADownloadDuringTheWindowMovesOnToStep6AndThePortCloses)
{
    SendItAtStep5(Settings, "my holiday #1.bmp");
    EXPECT_EQ(form->FStep, 6);
    EXPECT_TRUE(MessageWindowSeam::Shown().empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    ASSERT_EQ(Urls.size(), 1u);
    const std::string remote = platform::ExtractFileName(Jpeg());
    // The window shows the page's address; the page shows the picture under the same token.
    EXPECT_EQ(Urls[0].rfind("http://127.0.0.1:", 0), 0u) << Urls[0];
    EXPECT_EQ(Urls[0].back(), '/') << Urls[0];
    ASSERT_EQ(Replies.size(), 1u);
    EXPECT_EQ(Replies[0].Status, 200);
    EXPECT_EQ(Replies[0].Body, ReadHostBytes(Host(Jpeg())));
    EXPECT_EQ(Replies[0].Headers.at("content-disposition").rfind("inline; filename=\"" + remote, 0),
              0u);
    EXPECT_EQ(Fetch(Urls[0]).Status, 0); // the window closed: nothing listens any more
}

TEST_F(HandOffRoadTest, ThePhoneGetsTheWallpaperOfTheFitShown)
{
    SendItAtStep5(Settings, "my holiday #1.bmp", WallpaperFit::BlurredBackground);
    EXPECT_EQ(form->FStep, 6);
    ASSERT_EQ(Replies.size(), 1u);
    EXPECT_EQ(Replies[0].Body, ReadHostBytes(Host(Jpeg())));
    // Over the blurred copy: no white band above the picture.
    QImage got;
    ASSERT_TRUE(got.loadFromData(QByteArray::fromStdString(Replies[0].Body), "JPG"));
    EXPECT_LT(qBlue(got.pixel(88, 4)) + qGreen(got.pixel(88, 4)), 400);
}

TEST_F(HandOffRoadTest, ClosingTheWindowBeforeAnyDownloadStaysAtStep5WithoutAMessage)
{
    Download = false;
    SendItAtStep5(Settings, "my holiday #1.bmp");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_TRUE(MessageWindowSeam::Shown().empty());
    ASSERT_EQ(Urls.size(), 1u);
    EXPECT_EQ(Fetch(Urls[0]).Status, 0);

    // Sent again: a fresh address, and this time the phone takes it.
    Download = true;
    form->GoToStep(6);
    EXPECT_EQ(form->FStep, 6);
    ASSERT_EQ(Urls.size(), 2u);
    EXPECT_NE(Urls[0], Urls[1]);
}

TEST_F(HandOffRoadTest, AServerThatCannotListenSaysWhereAndWhyAndStaysAtStep5)
{
    const std::string lead = "Your phone cannot get the wallpaper from this computer. ";
    Settings.HandOffHost = "192.0.2.123"; // not this machine's
    SendItAtStep5(Settings, "my holiday #1.bmp");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_EQ(platform::DialogSeam::Shown(),
              std::vector<std::string>{lead + "The hand-off cannot listen on 192.0.2.123: that "
                                              "address is not one of this machine's."});
    EXPECT_TRUE(MessageWindowSeam::Shown().empty()); // not the internet's message

    // A port that another program holds.
    HandOffServer other;
    other.Start("127.0.0.1", 0, "x.jpg", "x");
    Settings.HandOffHost = "127.0.0.1";
    Settings.HandOffPort = other.Port();
    Settings.Save();
    platform::DialogSeam::Shown().clear();
    form->GoToStep(6);
    EXPECT_EQ(form->FStep, 5);
    EXPECT_EQ(platform::DialogSeam::Shown(),
              std::vector<std::string>{lead + "The hand-off cannot listen on 127.0.0.1 port " +
                                       std::to_string(other.Port()) +
                                       ": another program already uses that port."});
    EXPECT_TRUE(MessageWindowSeam::Shown().empty());
    EXPECT_TRUE(Urls.empty());
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
