#pragma once
// Where a picture lands on the phone's canvas, and where the canvas lands in the step-5 window:
// plain arithmetic, kept apart from the widgets so that it can be checked case by case.
#include <optional>

// A rectangle in pixels: left, top, width and height.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The result of fitting a picture onto a canvas: the rectangle it is stretched into and the
// number of 2 % shrink steps it took.
struct CanvasFit {
    PixelRect Rect;
    int Passes = 0;
};

// Fits a picture of pictureWidth x pictureHeight onto a canvas of canvasWidth x canvasHeight:
// shrinks it by 2 % at a time until it is smaller than the canvas in both directions (never
// enlarging it), centres it, and widens a picture that came out one pixel short of the canvas
// to the canvas's full width or height. No fit exists for an empty canvas or picture.
std::optional<CanvasFit> FitPictureToCanvas(int canvasWidth, int canvasHeight, int pictureWidth,
                                            int pictureHeight);

// The free middle of the step-5 picture, in the main window's client coordinates: the area
// that the preview may cover without hiding the drawn buttons.
constexpr PixelRect kPreviewArea{180, 172, 300, 340};

// Where the preview of a canvas is drawn inside a paint area of paintWidth x paintHeight: a
// canvas that fits the free middle area is drawn unscaled at the middle of the paint area; a
// larger one is scaled down, keeping its proportions, to fit the free area, centred on it.
PixelRect PreviewPlacement(int canvasWidth, int canvasHeight, int paintWidth, int paintHeight,
                           const PixelRect& area = kPreviewArea);
