#include "HandOffQrCode.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace
{

struct QrDeleter {
    void operator()(QRcode* code) const { QRcode_free(code); }
};
using QrPointer = std::unique_ptr<QRcode, QrDeleter>;

QrPointer Encode(const std::string& text, QRecLevel level)
{
    return QrPointer(QRcode_encodeString8bit(text.c_str(), 0, level));
}

int Side(const QRcode& code, int modulePixels)
{
    return (code.width + 2 * kQrQuietModules) * modulePixels;
}

} // namespace

QImage HandOffQrCode(const std::string& text, int maxSide)
{
    QrPointer code = Encode(text, QR_ECLEVEL_M);
    if (code && Side(*code, kQrMinModulePixels) > maxSide) {
        if (QrPointer smaller = Encode(text, QR_ECLEVEL_L))
            code = std::move(smaller);
    }
    if (!code)
        return {};
    const int modules = code->width + 2 * kQrQuietModules;
    const int scale = std::max(kQrMinModulePixels, maxSide / modules);
    QImage image(modules * scale, modules * scale, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < code->width; ++y) {
        for (int x = 0; x < code->width; ++x) {
            if ((code->data[y * code->width + x] & 1) == 0)
                continue;
            const int left = (x + kQrQuietModules) * scale;
            const int top = (y + kQrQuietModules) * scale;
            for (int row = top; row < top + scale; ++row)
                std::fill_n(image.scanLine(row) + left, scale, uchar(0));
        }
    }
    return image;
}
