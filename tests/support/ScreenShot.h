#pragma once
// What a window looks like on a real X server: the screen's pixels under the window, saved to
// $TROVIK_SCREENSHOT_DIR/<name>.png when that is set.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <cstdlib>

namespace fixture
{

inline QImage ScreenShot(QWidget* window, const char* name)
{
    window->raise();
    for (int i = 0; i < 10; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(50);
    }
    const QRect place = window->frameGeometry();
    QImage shot = window->screen()
                      ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    if (const char* dir = std::getenv("TROVIK_SCREENSHOT_DIR")) {
        QDir().mkpath(QString::fromLocal8Bit(dir));
        shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(name) +
                  QStringLiteral(".png"));
    }
    return shot;
}

} // namespace fixture
