#pragma once
// Helpers for the browser tests: the application object, folders on drive C of the test's
// prefix, picture files made on the spot, and letting pending paints run.
#include "Prefix.h"
#include "WinPath.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QImage>
#include <QWidget>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <jpeglib.h>
#include <libexif/exif-data.h>

// The picture library's tests share these helpers without the browser and its decode pool.
#if __has_include("CardDecodePool.h")
#include "CardDecodePool.h"
#define TROVIK_CARD_DECODE_POOL 1
#endif

namespace fs = std::filesystem;

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "trovik_browser_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        return new QApplication(argc, argv);
    }();
    return *app;
}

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

inline void WriteBytes(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string ReadBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// An APP1 segment body ("Exif\0\0" and a TIFF block) holding only an orientation tag.
inline std::vector<unsigned char> ExifWithOrientation(int orientation)
{
    ExifData* exif = exif_data_new();
    exif_data_set_byte_order(exif, EXIF_BYTE_ORDER_INTEL);
    ExifEntry* entry = exif_entry_new();
    exif_content_add_entry(exif->ifd[EXIF_IFD_0], entry);
    exif_entry_initialize(entry, EXIF_TAG_ORIENTATION);
    exif_set_short(entry->data, EXIF_BYTE_ORDER_INTEL, static_cast<ExifShort>(orientation));
    unsigned char* data = nullptr;
    unsigned int size = 0;
    exif_data_save_data(exif, &data, &size);
    std::vector<unsigned char> out(data, data + size);
    free(data);
    exif_entry_unref(entry);
    exif_data_unref(exif);
    return out;
}

// A JPEG of w x h: a colour gradient with a black left half in the top quarter, so that the
// way up can be seen; EXIF orientation when not 1.
inline void WriteJpeg(const fs::path& file, int w, int h, int orientation = 1, int quality = 75)
{
    std::FILE* out = std::fopen(file.c_str(), "wb");
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, out);
    cinfo.image_width = static_cast<JDIMENSION>(w);
    cinfo.image_height = static_cast<JDIMENSION>(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    if (orientation != 1) {
        const auto exif = ExifWithOrientation(orientation);
        jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif.data(), static_cast<unsigned>(exif.size()));
    }
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const int y = static_cast<int>(cinfo.next_scanline);
        for (int x = 0; x < w; ++x) {
            const bool mark = y < h / 4 && x < w / 2;
            row[size_t(x) * 3 + 0] = mark ? 0 : static_cast<JSAMPLE>(255 * x / std::max(1, w));
            row[size_t(x) * 3 + 1] = mark ? 0 : static_cast<JSAMPLE>(255 * y / std::max(1, h));
            row[size_t(x) * 3 + 2] = mark ? 0 : 160;
        }
        JSAMPROW p = row.data();
        jpeg_write_scanlines(&cinfo, &p, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(out);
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
