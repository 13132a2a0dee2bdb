#pragma once
// Helpers for the browser tests: folders on drive C of the test's prefix, picture files made on
// the spot, and letting pending paints run.
#include "HostFiles.h"
#include "Prefix.h"
#include "TestApp.h"
#include "TestPictures.h"
#include "WinPath.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

// The picture library's tests share these helpers without the browser and its decode pool.
#if __has_include("CardDecodePool.h")
#include "CardDecodePool.h"
#define TROVIK_CARD_DECODE_POOL 1
#endif

namespace fs = std::filesystem;

// A fresh folder on drive C, known by its Windows and host paths.
class TestFolder
{
public:
    explicit TestFolder(const std::string& name)
    {
        static int counter = 0;
        win_ = "C:\\" + name + std::to_string(++counter);
        host_ = *platform::HostPath(win_);
        fs::remove_all(host_);
        fs::create_directories(host_);
    }
    ~TestFolder()
    {
        std::error_code ec;
        fs::remove_all(host_, ec);
    }
    const std::string& Win() const { return win_; }
    const fs::path& Host() const { return host_; }
    std::string Win(const std::string& name) const { return win_ + "\\" + name; }
    fs::path Host(const std::string& name) const { return host_ / name; }

private:
    std::string win_;
    fs::path host_;
};

// A JPEG of w x h: a colour gradient with a black left half in the top quarter, so that the
// way up can be seen; EXIF orientation when not 1.
inline void WriteJpeg(const fs::path& file, int w, int h, int orientation = 1, int quality = 75)
{
    QImage picture(w, h, QImage::Format_RGB888);
    for (int y = 0; y < h; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = 0; x < w; ++x) {
            const bool mark = y < h / 4 && x < w / 2;
            row[x * 3 + 0] = mark ? 0 : uchar(255 * x / std::max(1, w));
            row[x * 3 + 1] = mark ? 0 : uchar(255 * y / std::max(1, h));
            row[x * 3 + 2] = mark ? 0 : 160;
        }
    }
    WriteJpeg(file, picture, orientation, quality);
}

inline void WriteImage(const fs::path& file, int w, int h, const char* format,
                       QColor color = QColor(200, 120, 40))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    image.save(QString::fromStdString(file.string()), format);
}

// Lets every pending event run, the paints of shown widgets included, and waits for the cards'
// decodes on the worker pool as for a paint.
// A shown 400 x 300 window in the explore pane's blue, for cards to live in.
inline std::unique_ptr<QWidget> ShownPaneHost()
{
    auto host = std::make_unique<QWidget>();
    QPalette palette = host->palette();
    palette.setColor(QPalette::Window, QColor(13, 24, 131));
    host->setPalette(palette);
    host->resize(400, 300);
    host->show();
    return host;
}

inline void Settle(int rounds = 4)
{
    for (int i = 0; i < rounds; ++i) {
        QApplication::processEvents();
#ifdef TROVIK_CARD_DECODE_POOL
        const QDeadlineTimer deadline(std::chrono::seconds(30));
        while (CardDecodePool::Shared().Unfinished() > 0 && !deadline.hasExpired()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            QApplication::processEvents();
        }
#endif
    }
}
