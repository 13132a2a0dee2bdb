#pragma once
// The QR code of the download address, drawn so that a phone camera reads it off the screen.
#include <QImage>

#include <string>

// The code of text (libqrencode, 8-bit mode, error correction M, or L when M would not fit),
// black modules on white with the standard quiet zone of 4 modules, at the largest whole
// number of pixels a module (at least 4) that keeps the picture within maxSide. Null when
// the text cannot be encoded.
QImage HandOffQrCode(const std::string& text, int maxSide);

inline constexpr int kQrQuietModules = 4;
inline constexpr int kQrMinModulePixels = 4;
