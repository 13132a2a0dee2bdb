#include "CardFit.h"

#include <algorithm>
#include <cmath>

std::optional<QRect> FitPictureRect(int pw, int ph, int W, int H)
{
    if (ph == 0)
        return std::nullopt;
    const double percent = ph < pw ? double(W) / pw * 100.0 : double(H) / ph * 100.0;
    // Saturate instead of overflowing for absurd sizes; the shrink loop then brings it down.
    auto toInt = [](double v) {
        return static_cast<int>(std::trunc(std::clamp(v, -1.0e9, 1.0e9)));
    };
    int nw = toInt(pw / 100.0 * percent);
    int nh = toInt(ph / 100.0 * percent);
    // A panel of no size can never be undercut; stop once the picture has shrunk to nothing.
    while ((nh >= H || nw >= W) && (nw != 0 || nh != 0)) {
        nw = toInt(nw * 0.99);
        nh = toInt(nh * 0.99);
    }
    return QRect(W / 2 - nw / 2, H / 2 - nh / 2, nw, nh);
}
