#include "PictureCompare.h"

#include <algorithm>
#include <cstdlib>

PictureDifference ComparePictures(const QImage& seen, const QImage& expected)
{
    if (seen.size() != expected.size())
        return {-1, {}};
    const QImage a = seen.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = expected.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    PictureDifference difference;
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x], q = rowB[x];
            const int worst =
                std::max({std::abs(qAlpha(p) - qAlpha(q)), std::abs(qRed(p) - qRed(q)),
                          std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
            if (worst > difference.worst)
                difference = {worst, {x, y}};
        }
    }
    return difference;
}

::testing::AssertionResult LooksLike(const QImage& seen, const QImage& expected, int tolerance)
{
    if (expected.isNull())
        return ::testing::AssertionFailure() << "nothing to compare with";
    const PictureDifference difference = ComparePictures(seen, expected);
    if (difference.worst < 0)
        return ::testing::AssertionFailure()
               << "the picture is " << seen.width() << " x " << seen.height() << ", not "
               << expected.width() << " x " << expected.height();
    if (difference.worst > tolerance)
        return ::testing::AssertionFailure()
               << "a channel differs by " << difference.worst << " levels at "
               << difference.where.x() << "," << difference.where.y() << " (at most " << tolerance
               << " allowed)";
    return ::testing::AssertionSuccess();
}
