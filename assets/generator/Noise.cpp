#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace photo
{

Rgb Mix(Rgb a, Rgb b, float t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Rgb Ramp(std::initializer_list<std::pair<float, Rgb>> stops, float t)
{
    const auto* prev = stops.begin();
    if (t <= prev->first)
        return prev->second;
    for (const auto* it = stops.begin() + 1; it != stops.end(); ++it) {
        if (t <= it->first)
            return Mix(prev->second, it->second,
                       (t - prev->first) / std::max(1e-6f, it->first - prev->first));
        prev = it;
    }
    return prev->second;
}

Rgb FromQColor(const QColor& c)
{
    return {float(c.red()), float(c.green()), float(c.blue())};
}

QRgb ToQRgb(Rgb c)
{
    auto channel = [](float v) { return int(std::clamp(v, 0.f, 255.f) + 0.5f); };
    return qRgb(channel(c.r), channel(c.g), channel(c.b));
}

float Clamp01(float v)
{
    return std::clamp(v, 0.f, 1.f);
}

float SmoothStep(float edge0, float edge1, float v)
{
    const float t = Clamp01((v - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

namespace
{

float Lattice(int x, int y, int seed)
{
    unsigned h = unsigned(x) * 374761393u + unsigned(y) * 668265263u + unsigned(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return float(h & 0xffffff) / float(0xffffff);
}

} // namespace

float Noise(float x, float y, int seed)
{
    const float fx = std::floor(x);
    const float fy = std::floor(y);
    const int ix = int(fx);
    const int iy = int(fy);
    float tx = x - fx;
    float ty = y - fy;
    tx = tx * tx * tx * (tx * (tx * 6 - 15) + 10);
    ty = ty * ty * ty * (ty * (ty * 6 - 15) + 10);
    const float a = Lattice(ix, iy, seed);
    const float b = Lattice(ix + 1, iy, seed);
    const float c = Lattice(ix, iy + 1, seed);
    const float d = Lattice(ix + 1, iy + 1, seed);
    return a + (b - a) * tx + (c - a) * ty + (a - b - c + d) * tx * ty;
}

float Fbm(float x, float y, int octaves, int seed, float gain)
{
    float sum = 0;
    float amplitude = 0.5f;
    float total = 0;
    for (int i = 0; i < octaves; ++i) {
        // Each octave is turned a little, so that the lattice never lines up into stripes.
        const float rx = x * 0.8f - y * 0.6f;
        const float ry = x * 0.6f + y * 0.8f;
        sum += amplitude * Noise(rx, ry, seed + i * 17);
        total += amplitude;
        x = rx * 2.02f + 3.1f;
        y = ry * 2.02f + 1.7f;
        amplitude *= gain;
    }
    return sum / total;
}

float Ridged(float x, float y, int octaves, int seed)
{
    float sum = 0;
    float amplitude = 0.5f;
    float total = 0;
    float weight = 1;
    for (int i = 0; i < octaves; ++i) {
        float n = 1 - std::fabs(Noise(x, y, seed + i * 31) * 2 - 1);
        n *= n * weight;
        weight = Clamp01(n * 1.6f);
        sum += n * amplitude;
        total += amplitude;
        x = x * 2.03f + 5.2f;
        y = y * 2.03f + 1.3f;
        amplitude *= 0.5f;
    }
    return sum / total;
}

void ShadePixels(QImage& image, const std::function<Rgb(int x, int y)>& shade)
{
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] = ToQRgb(shade(x, y));
    }
}

float Random::Next()
{
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ & 0xffffff) / float(0x1000000);
}

} // namespace photo
