#pragma once
// The largest picture the programs take, the same for every format and for card and render.
#include <string>

// 11520000 is 4000 x 2880 pixels: above it a card shows "Too large" and the render refuses the
// picture. At 32 bits a pixel that is 46 MB, far more than a phone's wallpaper needs, while a
// damaged header could otherwise claim gigabytes before a single pixel is read.
constexpr long long kMaxPicturePixels = 11520000;

// True when a picture of width x height is within the limit (negative sizes never are).
constexpr bool PictureSizeAllowed(long long width, long long height)
{
    return width >= 0 && height >= 0 && width * height <= kMaxPicturePixels;
}

// Raises PictureTooLarge naming the picture when width x height is above the limit.
void CheckPictureSize(const std::string& winPath, int width, int height);
