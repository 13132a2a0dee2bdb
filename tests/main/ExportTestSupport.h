#pragma once
// Shared set-up of the wizard's export and delivery tests: the application (ready for the
// embedded browser) and the wizard's four windows with their seams on. The picture makers and
// the fixture servers they use come from tests/support.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <optional>
#include <string>

#include "WallpaperFit.h"

#include "FixtureServer.h"
#include "HostFiles.h"
#include "TestPictures.h"

class InstallationSettings;
class TForm1;

QApplication& ExportApp();

// The wizard's four windows made in the program's order, in a program folder of the test's
// own, with message windows and message boxes recorded instead of shown.
class DeliveryFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Makes the windows; the installation settings are read now, as at program start.
    TForm1& OpenWizard();
    // Puts the main window at step 5 for `picture` on a phone of width x height, as the steps
    // before would, and paints it once, which starts the render and export beside the GUI thread.
    void StartPreview(const std::string& picture, int width, int height);
    // StartPreview, then waits for the wallpaper and paints it again: Painted is what the user
    // then sees.
    void ShowPreview(const std::string& picture, int width, int height);
    // Saves the installation settings, makes a picture of that name in Pictures, shows it at
    // step 5 with a fresh export and presses Send it!.
    // With `changeTo`, that fit is chosen at step 5 and Send it! is pressed at once, while its
    // wallpaper is still being made.
    void SendItAtStep5(const InstallationSettings& settings, const std::string& pictureName,
                       std::optional<WallpaperFit> changeTo = std::nullopt);
    // Runs PaintBox1's paint handler once into a picture of the paint area.
    QImage PaintPreview();

    std::string Folder;   // the program's folder, Windows path with a trailing backslash
    std::string Pictures; // a folder of pictures, Windows path with a trailing backslash
    TForm1* form = nullptr;
    QImage Painted; // the first paint of the last ShowPreview
};
