#pragma once
// What a window looks like on a real X server: the screen's pixels under the window, saved to
// $TROVIK_SCREENSHOT_DIR/<name>.png when that is set.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>

#include "WaitUntil.h"

namespace fixture
{

inline QImage ScreenShot(QWidget* window, const char* name)
{
    window->raise();
    const auto grab = [window] {
        const QRect place = window->frameGeometry();
        return window->screen()
            ->grabWindow(0, place.x(), place.y(), place.width(), place.height())
            .toImage()
            .convertToFormat(QImage::Format_RGB32);
    };
    // The window is drawn on screen once it is shown, has painted what it holds now (repaint
    // paints and hands the picture to the X server, which answers the grabs after it), and two
    // pictures in a row are the same.
    WaitUntil([window] {
        return window->windowHandle() != nullptr && window->windowHandle()->isExposed();
    });
    QCoreApplication::processEvents();
    window->repaint();
    QImage shot, last;
    WaitUntil([&] {
        shot = grab();
        const bool same = shot == last;
        last = shot;
        return same;
    });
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
