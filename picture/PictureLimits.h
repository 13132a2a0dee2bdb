#pragma once
// The largest pictures the programs take, each the same for every format.
#include <string>

// 11520000 is 4000 x 2880 pixels: above it a card shows "Too large" instead of its thumbnail.
// Such a card can still be chosen, and the render makes its wallpaper.
constexpr long long kMaxPicturePixels = 11520000;

// The largest picture the render holds: 8192 x 8192 pixels, 256 MiB at 32 bits a pixel, which
// is also as much as Qt's image readers allocate by default. A camera photo of 12, 24 or 48
// megapixels fits; a damaged header that claims gigabytes is refused before any pixel memory is
// taken.
constexpr long long kMaxRenderPixels = 8192LL * 8192;

// True when a picture of width x height is within the card's limit (negative sizes never are).
constexpr bool PictureSizeAllowed(long long width, long long height)
{
    return width >= 0 && height >= 0 && width * height <= kMaxPicturePixels;
}

// True when the render can hold a picture of width x height (negative sizes never are).
constexpr bool RenderSizeAllowed(long long width, long long height)
{
    return width >= 0 && height >= 0 && width * height <= kMaxRenderPixels;
}

// Raises PictureTooLarge naming the picture when the render cannot hold width x height.
void CheckPictureSize(const std::string& winPath, int width, int height);
