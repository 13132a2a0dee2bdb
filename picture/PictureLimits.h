#pragma once
// The one size limit of the programs, the same for the card and the render: the memory that
// decoding a picture really takes, not the number of pixels its file declares.
#include <string>

// The most one picture's decode may hold: 128 MiB, which is also the most that Qt's image
// readers allocate by default. A JPEG is decoded at a reduced scale (the card at one eighth,
// the render at no more than it draws), so every camera photo fits, up to 200 megapixels and
// wide panoramas; bitmaps and GIF pictures have no reduced decode and are held whole.
constexpr long long kMaxDecodeBytes = 128LL * 1024 * 1024;

// Bytes of a picture of width x height held whole at 32 bits a pixel (negative sizes count as
// more than any limit).
constexpr long long WholePictureBytes(long long width, long long height)
{
    return width < 0 || height < 0 ? kMaxDecodeBytes + 1 : width * height * 4;
}

// Bytes of a JPEG decode at one eighth, the smallest scale and the card's: the bitmap at that
// scale, and `coefficientBytes` of the whole picture's coefficients, which the decoder keeps
// for a progressive or multi-scan file (0 for a single-scan file, decoded row by row).
constexpr long long JpegEighthBytes(long long width, long long height, long long coefficientBytes)
{
    return WholePictureBytes((width + 7) / 8, (height + 7) / 8) + coefficientBytes;
}

// True when a decode of `bytes` is within the limit.
constexpr bool DecodeBytesAllowed(long long bytes)
{
    return bytes >= 0 && bytes <= kMaxDecodeBytes;
}

// Raises PictureTooLarge naming the picture and its size when a decode of `bytes` is above the
// limit.
void CheckDecodeBytes(const std::string& winPath, int width, int height, long long bytes);
