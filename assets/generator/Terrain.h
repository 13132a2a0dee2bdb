#pragma once
// A height-field renderer for landscape photos: each column of the picture marches away from
// the camera, drawing the ground it meets from the bottom up, nearer ground hiding farther.
#include "Noise.h"

#include <QImage>
#include <functional>
#include <vector>

namespace photo
{

struct Camera {
    float height = 50;    // above the water plane (height 0)
    float horizon = 0.5f; // screen row of the horizon, as a fraction of the picture height
    float focal = 1.0f;   // focal length, as a fraction of the picture width
    float x = 0;          // the camera's ground position across
    float nearest = 1;    // the first and last distances marched
    float farthest = 10000;
};

struct Ground {
    float x, z, height, distance;
    float nx, ny, nz; // unit normal, y up
};

using HeightField = std::function<float(float x, float z)>;
using GroundColour = std::function<Rgb(const Ground&)>;

// Draws the ground over the sky already in `image`. Ground below height 0 is water when
// `water` is set: it is drawn as the mirror of the land and sky above it, tinted and rippled.
void RenderTerrain(QImage& image, const Camera& camera, const HeightField& height,
                   const GroundColour& colour, bool water = false, Rgb waterTint = {},
                   float ripple = 0);

} // namespace photo
