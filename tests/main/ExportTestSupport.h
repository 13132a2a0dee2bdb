#pragma once
// Shared set-up of the export and delivery tests: the application (ready for the embedded
// browser), picture files made on the spot, ImageMagick's view of a file, the test servers of
// tests/fixtures started on 127.0.0.1, and the wizard's four windows with their seams on.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProcess>
#include <QStringList>

#include <filesystem>
#include <string>

#include "HostFiles.h"

class TForm1;

QApplication& ExportApp();

// A picture of four coloured quarters (red, green / blue, yellow), easy to find on a canvas.
QImage QuarterPicture(int width, int height);

// Saves a picture at a Windows path in the format of its extension; an orientation other than
// 1 makes a JPEG that carries it as its EXIF orientation.
void SavePicture(const QImage& picture, const std::string& winPath, int orientation = 1);

// What ImageMagick's identify prints for a file with the given format string.
std::string Identify(const std::string& format, const std::filesystem::path& file);

// One of the servers of tests/fixtures, run with the system's Python and ended with the test.
class FixtureServer
{
public:
    FixtureServer(const std::string& script, const QStringList& arguments);
    ~FixtureServer();
    int Port() const { return port_; }

private:
    QProcess process_;
    int port_ = 0;
};

// A port on 127.0.0.1 where nothing listens.
int ClosedPort();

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
    // before would, and paints it once (which renders and exports).
    void ShowPreview(const std::string& picture, int width, int height);
    // Runs PaintBox1's paint handler once into a picture of the paint area.
    QImage PaintPreview();

    std::string Folder;   // the program's folder, Windows path with a trailing backslash
    std::string Pictures; // a folder of pictures, Windows path with a trailing backslash
    TForm1* form = nullptr;
    QImage Painted; // the first paint of the last ShowPreview
};
