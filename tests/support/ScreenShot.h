#pragma once
// What a window looks like on a real X server: the screen's pixels under the window, saved to
// $TROVIK_SCREENSHOT_DIR/<name>.png when that is set.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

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

// The opaque pixels of the picture show unchanged in the shot, where the window puts the
// picture's origin at `offset`; the pixels inside `covered` (drawn over by a control) are passed.
inline void ExpectPictureOnScreen(const QImage& shot, const QPixmap& picture, QPoint offset = {},
                                  QRect covered = {})
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    int compared = 0;
    for (int y = 20; y < 380; y += 7)
        for (int x = 20; x < 380; x += 7) {
            if (qAlpha(image.pixel(x, y)) != 255 || covered.contains(x, y))
                continue;
            ++compared;
            ASSERT_EQ(QColor(shot.pixel(x + offset.x(), y + offset.y())), QColor(image.pixel(x, y)))
                << x << "," << y;
        }
    EXPECT_GT(compared, 1000);
}

} // namespace fixture
