/*
 * Draws a height field over a sky picture, one column at a time. RenderTerrain loads a column,
 * lets MarchColumn paint ground into it from near to far and mark the water rows, and writes it
 * back. Water is coloured in a second pass, once all columns are done, because its ripples and
 * blur read neighbouring columns.
 */
#include "Terrain.h"

#include <algorithm>
#include <cmath>

namespace photo
{

namespace
{

// One march along a column, from the camera outward.
void MarchColumn(int column, const Camera& cam, const HeightField& height,
                 const GroundColour& colour, bool water, int rows, int width, std::vector<Rgb>& out,
                 std::vector<char>& isWater)
{
    const float focal = cam.focal * width;
    const float horizonY = cam.horizon * rows;
    // Sideways slope of this column's ray, taken at the pixel's middle: column 0 of 100 with focal
    // 1 gives -0.495.
    const float across = (column + 0.5f - width / 2.0f) / focal;
    float lowest = float(rows); // rows at and below this one are already drawn
    float z = cam.nearest;
    while (z < cam.farthest && lowest > 0) {
        const float x = cam.x + across * z;
        float h = height(x, z);
        const bool wet = water && h < 0;
        if (wet)
            h = 0;
        // Perspective divides by z, so the nearest distance must be above zero. With the camera 50
        // up and a focal length of 1000 pixels, level ground at 100 lies 500 rows below the
        // horizon, at 1000 only 50.
        const float y = horizonY + (cam.height - h) * focal / z;
        if (y < lowest) {
            Ground g{x, z, h, z, 0, 1, 0};
            if (!wet) {
                // The slope is measured over a wider span far away, 2.5 at distance 1000, so that
                // detail finer than the march does not speckle.
                const float e = std::max(0.5f, z * 0.0025f);
                const float dx = (height(x + e, z) - height(x - e, z)) / (2 * e);
                const float dz = (height(x, z + e) - height(x, z - e)) / (2 * e);
                const float len = std::sqrt(dx * dx + 1 + dz * dz);
                g.nx = -dx / len;
                g.ny = 1 / len;
                g.nz = -dz / len;
            }
            // Water gets a placeholder colour, replaced in the second pass.
            const Rgb c = wet ? Rgb{} : colour(g);
            const int from = std::max(0, int(std::ceil(y)));
            for (int row = from; row < int(lowest) && row < rows; ++row) {
                out[row] = c;
                isWater[row] = wet;
            }
            // The top pixel of a run is covered only in part: blend it, for a smooth skyline.
            if (!wet && from > 0 && from - 1 < int(lowest)) {
                // For y = 41.3, from is 42 and row 41 takes 70% ground. Row 41 stays open, so
                // farther ground can still cover it.
                const float cover = from - y;
                out[from - 1] = Mix(out[from - 1], c, std::clamp(cover, 0.f, 1.f));
            }
            lowest = std::min(lowest, float(from));
        }
        // Steps grow with distance, about 0.02 at 1 and 3.5 at 1000.
        z += z * 0.0035f + 0.02f;
    }
}

} // namespace

void RenderTerrain(QImage& image, const Camera& camera, const HeightField& height,
                   const GroundColour& colour, bool water, Rgb waterTint, float ripple)
{
    const int W = image.width();
    const int H = image.height();
    const float horizonY = camera.horizon * H;
    // Starts as the sky, which remains wherever no ground is met.
    std::vector<Rgb> column(H);
    std::vector<char> wet(H);
    std::vector<std::vector<char>> wetMask(W);
    for (int x = 0; x < W; ++x) {
        for (int y = 0; y < H; ++y) {
            const QRgb s = image.pixel(x, y);
            column[y] = {float(qRed(s)), float(qGreen(s)), float(qBlue(s))};
        }
        std::fill(wet.begin(), wet.end(), 0);
        MarchColumn(x, camera, height, colour, water, H, W, column, wet);
        wetMask[x] = wet;
        for (int y = 0; y < H; ++y)
            reinterpret_cast<QRgb*>(image.scanLine(y))[x] = ToQRgb(column[y]);
    }
    if (!water)
        return;
    // The water mirrors each column about its shore, the first water row from the top: with
    // the camera close to the water, that is where the land it mirrors stands.
    const QImage land = image.copy();
    // Reads a copy, so water already painted is not mirrored again.
    auto at = [&](int x, int y) {
        const QRgb s = land.pixel(std::clamp(x, 0, W - 1), std::clamp(y, 0, H - 1));
        return Rgb{float(qRed(s)), float(qGreen(s)), float(qBlue(s))};
    };
    // Columns without water keep H.
    std::vector<int> shore(W, H);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y)
            if (wetMask[x][y]) {
                shore[x] = y;
                break;
            }
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const float below = std::max(1.0f, y - horizonY);
        for (int x = 0; x < W; ++x) {
            if (!wetMask[x][y])
                continue;
            const float n = Fbm(x / float(H) * 5, y / float(H) * 9000 / below, 3, 977) - 0.5f;
            const int sx = x + int(n * ripple * W);
            // With the shore at row 200, row 230 mirrors row 170 before rippling.
            const int sy = 2 * shore[std::clamp(sx, 0, W - 1)] - y + int(n * ripple * 0.5f * below);
            // Ripples blur what the water mirrors, mostly sideways.
            Rgb c{};
            // Seven columns by two rows make 14 equal weights.
            for (int k = -3; k <= 3; ++k)
                c = c + (at(sx + k, sy) + at(sx + k, sy - 1)) * (1.0f / 14);
            const float depth = (y - horizonY) / (H - horizonY);
            c = Mix(c, waterTint, 0.15f + 0.35f * depth);
            line[x] = ToQRgb(c * (0.94f + 0.12f * (n + 0.5f)));
        }
    }
}

} // namespace photo
