#pragma once
// A JPEG photo decoded row by row straight onto the phone's canvas, at the smallest DCT scale
// that still covers the picture's place: only the rows and columns that the nearest-neighbour
// stretch picks are kept, so a 200-megapixel photo never has to sit whole in memory, and its
// decoder averages each block down instead of decoding every pixel.
#include "FitToScreen.h"
#include "PictureCancel.h"
#include "PlainFile.h"

#include <QImage>

#include <optional>
#include <string>
#include <vector>

// How a picture is laid on the canvas, for the row-by-row decode: its place and reduction, and
// which decoded pixel each destination pixel takes. Sizes are the upright picture's.
class CanvasPlanner
{
public:
    virtual ~CanvasPlanner() = default;
    // The rectangle of the canvas that the picture covers and the reduction (1, 2, 4 or 8) it
    // is decoded at; false when the picture has no place on this canvas.
    virtual bool Place(int canvasWidth, int canvasHeight, int uprightWidth, int uprightHeight,
                       PixelRect& rect, int& denom) const = 0;
    // For each destination column and row of `rect`: the upright column and row of the picture
    // decoded at decodedWidth x decodedHeight.
    virtual void Sample(const PixelRect& rect, int decodedWidth, int decodedHeight,
                        std::vector<int>& columns, std::vector<int>& rows) const = 0;
    // True when only the stored columns that the samples take need decoding.
    virtual bool CropsColumns() const { return false; }
};

// Decodes the open JPEG file, from its start, at the reduction CoveringJpegScaleDenom gives for
// its place, turned upright by its EXIF orientation, and stretches it onto a white canvas of
// canvasWidth x canvasHeight at the place FitPictureToCanvas gives for its full size: the same
// pixels as decoding the whole picture at that scale (DecodeJpegScaled, not fast) and
// stretching it. CMYK pictures are decoded whole, at that scale, from the same open file. The
// header of this very decode is held to the one size limit (PictureTooLarge) and the data its
// blocks need (PictureDamaged) before anything is decoded. Raises PictureDamaged for a damaged
// or cut file, PictureError when the canvas size is no picture size, PictureCancelled once
// `cancel` is set.
QImage RenderJpegCanvas(platform::PlainFile& file, int canvasWidth, int canvasHeight,
                        const PictureCancel* cancel = nullptr);

// The same row-by-row decode for any lay-out of the picture on the canvas. Gives nothing for a
// CMYK picture, which the caller decodes whole; `upright`, when given, receives the picture's
// upright size once its header is read. Raises as RenderJpegCanvas does.
std::optional<QImage> RenderJpegCanvasWith(platform::PlainFile& file, int canvasWidth,
                                           int canvasHeight, const CanvasPlanner& planner,
                                           const PictureCancel* cancel, QSize* upright);
