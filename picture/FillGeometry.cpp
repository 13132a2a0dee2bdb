#include "FillGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{

constexpr double kMostZoomOverCover = 4.0;

bool Empty(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight)
{
    return canvasWidth <= 0 || canvasHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0;
}

// One direction of the part shown: its middle kept where the span fits inside the picture.
double ClampCentre(double centre, double span, double size)
{
    if (span >= size)
        return 0.5;
    const double half = span / 2 / size;
    return std::clamp(centre, half, 1.0 - half);
}

} // namespace

double CoveringScale(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight)
{
    if (Empty(canvasWidth, canvasHeight, pictureWidth, pictureHeight))
        return 0;
    return std::max(double(canvasWidth) / pictureWidth, double(canvasHeight) / pictureHeight);
}

double MaxFillZoom(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight)
{
    const double cover = CoveringScale(canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    if (cover <= 0)
        return 1;
    return std::max(1.0, std::min(kMostZoomOverCover, 1.0 / cover));
}

FillView ClampFillView(const FillView& view, int canvasWidth, int canvasHeight, int pictureWidth,
                       int pictureHeight)
{
    if (Empty(canvasWidth, canvasHeight, pictureWidth, pictureHeight))
        return {};
    FillView clamped;
    const double most = MaxFillZoom(canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    clamped.Zoom = std::isfinite(view.Zoom) ? std::clamp(view.Zoom, 1.0, most) : 1.0;
    const double scale =
        CoveringScale(canvasWidth, canvasHeight, pictureWidth, pictureHeight) * clamped.Zoom;
    const double x = std::isfinite(view.CentreX) ? view.CentreX : 0.5;
    const double y = std::isfinite(view.CentreY) ? view.CentreY : 0.5;
    clamped.CentreX = ClampCentre(x, canvasWidth / scale, pictureWidth);
    clamped.CentreY = ClampCentre(y, canvasHeight / scale, pictureHeight);
    return clamped;
}

SourceRect FillCrop(const FillView& view, int canvasWidth, int canvasHeight, int pictureWidth,
                    int pictureHeight)
{
    if (Empty(canvasWidth, canvasHeight, pictureWidth, pictureHeight))
        return {};
    const FillView v = ClampFillView(view, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    const double scale =
        CoveringScale(canvasWidth, canvasHeight, pictureWidth, pictureHeight) * v.Zoom;
    SourceRect crop;
    crop.Width = std::min(double(pictureWidth), canvasWidth / scale);
    crop.Height = std::min(double(pictureHeight), canvasHeight / scale);
    crop.Left =
        std::clamp(v.CentreX * pictureWidth - crop.Width / 2, 0.0, pictureWidth - crop.Width);
    crop.Top =
        std::clamp(v.CentreY * pictureHeight - crop.Height / 2, 0.0, pictureHeight - crop.Height);
    return crop;
}

FillView MoveFillView(const FillView& view, double dx, double dy, int canvasWidth, int canvasHeight,
                      int pictureWidth, int pictureHeight)
{
    if (Empty(canvasWidth, canvasHeight, pictureWidth, pictureHeight))
        return {};
    FillView moved = ClampFillView(view, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    const double scale =
        CoveringScale(canvasWidth, canvasHeight, pictureWidth, pictureHeight) * moved.Zoom;
    // The picture follows the pointer: the part shown moves the other way.
    moved.CentreX -= dx / scale / pictureWidth;
    moved.CentreY -= dy / scale / pictureHeight;
    return ClampFillView(moved, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
}

FillView ZoomFillView(const FillView& view, double factor, int canvasWidth, int canvasHeight,
                      int pictureWidth, int pictureHeight)
{
    FillView zoomed = ClampFillView(view, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    if (std::isfinite(factor) && factor > 0)
        zoomed.Zoom *= factor;
    return ClampFillView(zoomed, canvasWidth, canvasHeight, pictureWidth, pictureHeight);
}

std::optional<BlurredPlacement> PlaceBlurred(int canvasWidth, int canvasHeight, int pictureWidth,
                                             int pictureHeight)
{
    const auto fit = FitPictureToCanvas(canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    if (!fit)
        return std::nullopt;
    const double cover = CoveringScale(canvasWidth, canvasHeight, pictureWidth, pictureHeight);
    BlurredPlacement place;
    place.Picture = fit->Rect;
    // Rounded up, so that the copy never falls a pixel short of an edge.
    place.Backdrop.Width = std::max(canvasWidth, int(std::ceil(pictureWidth * cover - 1e-9)));
    place.Backdrop.Height = std::max(canvasHeight, int(std::ceil(pictureHeight * cover - 1e-9)));
    place.Backdrop.Left = (canvasWidth - place.Backdrop.Width) / 2;
    place.Backdrop.Top = (canvasHeight - place.Backdrop.Height) / 2;
    return place;
}

std::vector<int> SpanSamples(int count, double start, double span, int pictureSize, int source)
{
    std::vector<int> index(static_cast<std::size_t>(std::max(count, 0)));
    if (count <= 0 || pictureSize <= 0 || source <= 0)
        return index;
    const double toSource = double(source) / pictureSize;
    for (int i = 0; i < count; ++i) {
        const double at = (start + (i + 0.5) * span / count) * toSource;
        index[std::size_t(i)] = std::clamp(int(std::floor(at)), 0, source - 1);
    }
    return index;
}
