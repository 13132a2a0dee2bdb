// The push page window under a real X server: the embedded browser loads the page from a
// server on 127.0.0.1, which must see exactly the address the product sends.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSizeGrip>
#include <QTemporaryDir>
#include <QTimer>

#include <filesystem>
#include <fstream>

#include "ExportTestSupport.h"
#include "HandOffServer.h"
#include "UShareWireIE.h"

namespace fs = std::filesystem;

TEST(PushPage, LoadsThePageForTheUploadedNameInACentredWindow)
{
    ExportApp();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path root = fs::path(dir.path().toStdString()) / "root";
    const fs::path log = fs::path(dir.path().toStdString()) / "requests.log";
    fs::create_directory(root);
    const std::string name = "050312143005my holiday #1&2+3%.jpg";
    QuarterPicture(176, 208).save(QString::fromStdString((root / name).string()), "JPG", 90);
    FixtureServer server("pushpage_server.py", {"--ftp-root", QString::fromStdString(root.string()),
                                                "--log", QString::fromStdString(log.string())});

    bool loaded = false;
    QSize clientSize, windowClient;
    QRect outer;
    QString title, description;
    bool sizeGrip = true;
    QImage shot;
    TfrmShareWireIE::SetLoadedHandlerForTests([&](TfrmShareWireIE& window, bool ok) {
        loaded = ok;
        // Let the page paint before looking at it.
        QTimer::singleShot(800, &window, [&] {
            title = window.windowTitle();
            description = window.accessibleDescription();
            sizeGrip = window.findChild<QSizeGrip*>() != nullptr;
            clientSize = window.WebBrowser1->size();
            windowClient = window.size();
            outer = window.frameGeometry();
            shot = window.screen()->grabWindow(window.winId()).toImage();
            window.accept();
        });
    });
    {
        TfrmShareWireIE window("127.0.0.1:" + std::to_string(server.Port()), "42");
        window.ShowPushPage(name); // returns when the window closes
    }
    TfrmShareWireIE::SetLoadedHandlerForTests(nullptr);

    ASSERT_TRUE(loaded);
    std::ifstream in(log);
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(
        first,
        "/buy/?prodID=42&pushproduct=1&picName=050312143005my%20holiday%20%231%262%2B3%25.jpg");
    std::string second;
    std::getline(in, second);
    EXPECT_EQ(second.rfind("/wallpaper/", 0), 0u) << "the page did not show the wallpaper";

    EXPECT_EQ(title, "Get my mobile wallpaper");
    // What the screen reader hears of the window itself; no size grip of unknown role.
    EXPECT_TRUE(description.startsWith(
        "The page that sends your wallpaper to your mobile: http://127.0.0.1:"))
        << description.toStdString();
    EXPECT_FALSE(sizeGrip);
    EXPECT_EQ(outer.size(), QSize(311, 530));
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(std::abs(outer.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(outer.center().y() - screen.center().y()), 1);
    EXPECT_EQ(clientSize, windowClient); // the browser fills the window

    // The uploaded wallpaper shows on the page: its red quarter is somewhere in the window.
    ASSERT_FALSE(shot.isNull());
    bool red = false;
    for (int y = 0; y < shot.height() && !red; y += 2)
        for (int x = 0; x < shot.width() && !red; x += 2) {
            const QColor c = shot.pixelColor(x, y);
            red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    EXPECT_TRUE(red);
    if (const char* out = std::getenv("TROVIK_SCREENSHOT_DIR"))
        shot.save(QString::fromUtf8(out) + QStringLiteral("/export-pushpage.png"));
}

// Without the web engine's libraries the wizard still starts; its push page window then says
// why there is no page instead of failing, and the hand-off gives its address as text. Checked in a
// child run of this test whose library path holds a damaged web engine.
TEST(PushPage, WithoutTheWebEngineTheWindowSaysWhy)
{
    ExportApp();
    if (std::getenv("TROVIK_DAMAGED_WEB_ENGINE")) {
        TfrmShareWireIE window;
        EXPECT_EQ(window.Browser(), nullptr);
        auto* note = qobject_cast<QLabel*>(window.WebBrowser1);
        ASSERT_NE(note, nullptr);
        EXPECT_EQ(note->objectName(), QStringLiteral("WebBrowser1"));
        EXPECT_TRUE(note->text().startsWith(
            QStringLiteral("The page cannot be shown: the web browser could not be loaded (")))
            << note->text().toStdString();
        EXPECT_TRUE(note->text().contains(QStringLiteral("libQt6WebEngineCore.so.6")));
        // The hand-off, with no page to show its QR code, gives its address as text.
        HandOffServer server;
        server.Start("127.0.0.1", 0, "050312143005x.jpg", "x");
        ASSERT_TRUE(server.AlsoListenOn("127.0.0.2")); // and the computer's other network's
        QString shown;
        QTimer::singleShot(0, &window, [&] {
            shown = note->text();
            window.accept();
        });
        window.ShowHandOff("<html></html>", server);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("Open this address on your phone:\n") +
                                   QString::fromStdString(server.Url()) +
                                   QStringLiteral("\n\nOr, on another of this computer's "
                                                  "networks:\n") +
                                   QString::fromStdString(server.Urls().at(1))))
            << shown.toStdString();
        return;
    }
    if (!TROVIK_CARRIED_MODULES)
        GTEST_SKIP() << "the browser is linked into the program: without the web engine the "
                        "program does not start at all";
    QTemporaryDir libraries;
    ASSERT_TRUE(libraries.isValid());
    std::ofstream(libraries.filePath(QStringLiteral("libQt6WebEngineCore.so.6")).toStdString())
        << "not a library";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TROVIK_DAMAGED_WEB_ENGINE"), QStringLiteral("1"));
    env.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries.path());
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=PushPage.WithoutTheWebEngineTheWindowSaysWhy")});
    ASSERT_TRUE(child.waitForFinished(60000));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}
