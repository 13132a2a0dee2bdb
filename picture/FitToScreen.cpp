#include "FitToScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{

// One direction of the placement: the picture's truncated size centred on the canvas, or the
// full canvas when it came out exactly one pixel short (no one-pixel white seam).
void PlaceAlong(int canvas, double& size, int& start)
{
    const int truncated = static_cast<int>(size); // fraction cut off, toward zero
    start = canvas / 2 - truncated / 2;
    if (std::abs(truncated - canvas) == 1) {
        start = 0;
        size += 1;
    }
}

} // namespace

std::optional<CanvasFit> FitPictureToCanvas(int canvasWidth, int canvasHeight, int pictureWidth,
                                            int pictureHeight)
{
    if (canvasWidth <= 0 || canvasHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return std::nullopt; // the shrink loop would never end

    double w = pictureWidth;
    double h = pictureHeight;
    CanvasFit fit;
    while (canvasWidth <= w || canvasHeight <= h) {
        w *= 0.98;
        h *= 0.98;
        ++fit.Passes;
    }
    PlaceAlong(canvasWidth, w, fit.Rect.Left);
    PlaceAlong(canvasHeight, h, fit.Rect.Top);
    fit.Rect.Width = static_cast<int>(w);
    fit.Rect.Height = static_cast<int>(h);
    return fit;
}

PixelRect PreviewPlacement(int canvasWidth, int canvasHeight, int paintWidth, int paintHeight,
                           const PixelRect& area)
{
    if (canvasWidth <= 0 || canvasHeight <= 0)
        return {};
    if (canvasWidth <= area.Width && canvasHeight <= area.Height)
        return {paintWidth / 2 - canvasWidth / 2, paintHeight / 2 - canvasHeight / 2, canvasWidth,
                canvasHeight};

    // Scale by the tighter of the two directions; the other side rounds to the nearest pixel
    // and never grows past the area.
    PixelRect r;
    if (static_cast<long long>(canvasWidth) * area.Height >=
        static_cast<long long>(canvasHeight) * area.Width) {
        r.Width = area.Width;
        r.Height = static_cast<int>(std::lround(double(canvasHeight) * area.Width / canvasWidth));
    } else {
        r.Height = area.Height;
        r.Width = static_cast<int>(std::lround(double(canvasWidth) * area.Height / canvasHeight));
    }
    r.Width = std::clamp(r.Width, 1, area.Width);
    r.Height = std::clamp(r.Height, 1, area.Height);
    r.Left = area.Left + (area.Width - r.Width) / 2;
    r.Top = area.Top + (area.Height - r.Height) / 2;
    return r;
}
