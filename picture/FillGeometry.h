#pragma once
// The geometry of "Fill the screen" and "Blurred background": how far a picture is scaled to
// cover the canvas, which part of it the canvas shows after the user moved and zoomed it, and
// where the blurred copy lies. Plain arithmetic on the upright picture's size, checked case by
// case.
#include "FitToScreen.h"

#include <optional>
#include <vector>

// Where the user has put the picture in "Fill the screen": the middle of the part shown, as a
// share of the picture's width and height (0.5, 0.5 is the middle), and the zoom over the scale
// that just covers the canvas (1 covers it exactly).
struct FillView {
    double CentreX = 0.5;
    double CentreY = 0.5;
    double Zoom = 1.0;
    bool operator==(const FillView&) const = default;
};

// The part of the picture that the canvas shows, in picture pixels (fractions kept).
struct SourceRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

// The scale, in equal proportion, at which the picture just covers the canvas: the larger of
// canvasWidth / pictureWidth and canvasHeight / pictureHeight. 0 without a canvas or picture.
double CoveringScale(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight);

// The largest zoom over the covering scale: until one picture pixel covers one canvas pixel, or
// four times the covering scale, whichever comes first; never below 1 (a picture smaller than
// the canvas is enlarged to cover it, and zooms no further).
double MaxFillZoom(int canvasWidth, int canvasHeight, int pictureWidth, int pictureHeight);

// The view with its zoom inside [1, MaxFillZoom] and its middle placed so that the part shown
// lies inside the picture: no white is ever shown.
FillView ClampFillView(const FillView& view, int canvasWidth, int canvasHeight, int pictureWidth,
                       int pictureHeight);

// The part of the picture that the canvas shows for a view (clamped first).
SourceRect FillCrop(const FillView& view, int canvasWidth, int canvasHeight, int pictureWidth,
                    int pictureHeight);

// The view after the picture was moved by dx, dy canvas pixels (a move to the right shows more
// of the picture's left), clamped.
FillView MoveFillView(const FillView& view, double dx, double dy, int canvasWidth, int canvasHeight,
                      int pictureWidth, int pictureHeight);

// The view with its zoom multiplied by `factor`, the middle kept, clamped.
FillView ZoomFillView(const FillView& view, double factor, int canvasWidth, int canvasHeight,
                      int pictureWidth, int pictureHeight);

// "Blurred background": where the sharp picture lies (exactly where "Fit on white" puts it) and
// where its blurred copy lies (scaled to cover the canvas and centred; it may reach past the
// canvas on two sides). Nothing without a canvas or picture.
struct BlurredPlacement {
    PixelRect Picture;
    PixelRect Backdrop;
};
std::optional<BlurredPlacement> PlaceBlurred(int canvasWidth, int canvasHeight, int pictureWidth,
                                             int pictureHeight);

// Which of `source` pixels each of `count` destination pixels takes when the span [start,
// start + span) of a picture `pictureSize` long, decoded `source` pixels long, is stretched
// over them: the one under each destination pixel's centre, kept inside the source.
std::vector<int> SpanSamples(int count, double start, double span, int pictureSize, int source);
