// The picture of a thumbnail card on arbitrary bytes: the same file opened as a JPEG, a bitmap
// and a GIF, as the card opens it (header first, size check) and draws it (JPEG at one eighth
// with the fast settings) and as the wallpaper render reads it, plus the EXIF orientation
// reader on the bytes themselves.
#include "CanvasRender.h"
#include "CardPicture.h"
#include "ExifOrientation.h"
#include "WinPath.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace
{

struct Scratch {
    std::filesystem::path jpeg; // the bytes under test, written once per input
    std::string winPaths[3];    // the same file as .jpg, .bmp and .gif
};

Scratch& TheScratch()
{
    static Scratch s;
    return s;
}

void DrawLikeCard(const std::string& winPath)
{
    try {
        auto picture = TCardPicture::Open(winPath);
        // The card refuses larger pictures before decoding them.
        if (!picture->SizeAllowed())
            return;
        picture->SetFastJpeg(true);
        QImage card(96, 72, QImage::Format_ARGB32_Premultiplied);
        card.fill(Qt::white);
        QPainter painter(&card);
        TCardPixels pixels = picture->DecodeJob(QSize(88, 64), true)();
        if (pixels.Failed)
            return;
        picture->Accept(std::move(pixels));
        picture->Draw(painter, QRect(4, 4, 88, 64));
    } catch (const std::runtime_error&) {
        // A damaged picture shows as an error card, never a crash.
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Qt takes out the arguments it knows; libFuzzer's own stay untouched.
    (void)argc;
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(qtArgc, qtArgv);

    // One folder with one file and two hard links to it: rewriting the file in place changes all
    // three, and each name picks its decoder by its extension.
    char dirTemplate[] = "/tmp/trovik-fuzz-card.XXXXXX";
    const char* dir = mkdtemp(dirTemplate);
    if (!dir)
        std::abort();
    if (!std::getenv("KORVEL_PREFIX"))
        setenv("KORVEL_PREFIX", (std::string(dir) + "/prefix").c_str(), 1);
    Scratch& s = TheScratch();
    s.jpeg = std::filesystem::path(dir) / "card.jpg";
    std::fclose(std::fopen(s.jpeg.c_str(), "wb"));
    static const std::filesystem::path folder = dir;
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    });
    const char* names[] = {"card.jpg", "card.bmp", "card.gif"};
    for (int i = 0; i < 3; ++i) {
        const auto host = std::filesystem::path(dir) / names[i];
        if (i > 0)
            std::filesystem::create_hard_link(s.jpeg, host);
        s.winPaths[i] = platform::WinPathFromHost(host);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)ExifOrientationFromApp1(data, size);

    Scratch& s = TheScratch();
    std::FILE* f = std::fopen(s.jpeg.c_str(), "r+b");
    if (!f || ftruncate(fileno(f), 0) != 0 || std::fwrite(data, 1, size, f) != size)
        std::abort();
    std::fclose(f);
    for (const auto& winPath : s.winPaths) {
        DrawLikeCard(winPath);
        try {
            RenderPictureCanvas(winPath, 48, 64);
        } catch (const std::runtime_error&) {
            // Refused with a message, never a crash or a hang.
        }
    }
    return 0;
}
