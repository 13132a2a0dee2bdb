#pragma once
// The wallpaper in each of the three fits: "Fit on white" is the classic canvas of
// RenderPictureCanvas, "Fill the screen" covers the canvas with the part of the picture the user
// chose, and "Blurred background" lays the picture of "Fit on white" over a blurred copy of
// itself that covers the canvas.
#include "FillGeometry.h"
#include "PictureCancel.h"
#include "WallpaperFit.h"

#include <QImage>

#include <string>

// The canvas of canvasWidth x canvasHeight (Format_RGB32) for the picture file at a Windows
// path, in `fit`; `view` is the part shown in "Fill the screen" and unused otherwise. Raises as
// RenderPictureCanvas does; once `cancel` is set, a JPEG's decode ends with PictureCancelled.
QImage RenderWallpaper(const std::string& winPath, int canvasWidth, int canvasHeight,
                       WallpaperFit fit, const FillView& view = {},
                       const PictureCancel* cancel = nullptr);

// "Fill the screen" from a picture already decoded: the part `view` shows of a picture whose
// full upright size is pictureWidth x pictureHeight, decoded as `picture` (the same picture at
// that size or smaller), stretched over the whole canvas without smoothing.
QImage RenderFillCanvas(const QImage& picture, int pictureWidth, int pictureHeight, int canvasWidth,
                        int canvasHeight, const FillView& view);

// "Blurred background" from the canvas of "Fit on white" and the picture's place on it: the
// pixels inside the place are kept as they are, the rest is the blurred copy.
QImage BlurBehind(QImage whiteCanvas, const BlurredPlacement& place);

// The picture decoded small for the preview: at least needWidth x needHeight where the picture is
// that large (a JPEG at the smallest DCT scale that covers it, another format scaled down),
// upright, on white. Raises as LoadPicture does.
QImage DecodePreviewPicture(const std::string& winPath, int needWidth, int needHeight,
                            const PictureCancel* cancel = nullptr);
