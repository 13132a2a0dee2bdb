#pragma once
// Pictures compared as a person sees them. Qt rounds its conversions (premultiplying, scaling,
// re-encoding) differently on different processors, so a picture that went through Qt is compared
// with a small tolerance; bytes that we write ourselves are compared exactly instead.
#include <QImage>
#include <QPoint>

#include <gtest/gtest.h>

// The largest difference between two pictures in any channel of any pixel, after both are
// premultiplied (a fully transparent pixel has no colour); -1 when their sizes differ.
struct PictureDifference {
    int worst = 0;
    QPoint where;
};
PictureDifference ComparePictures(const QImage& seen, const QImage& expected);

// `seen` shows `expected`: the same size, every premultiplied channel within `tolerance` levels.
::testing::AssertionResult LooksLike(const QImage& seen, const QImage& expected, int tolerance = 2);
