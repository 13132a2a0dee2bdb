#pragma once
// Colour arithmetic and smooth noise for the procedural sample photos.
#include <QColor>
#include <QImage>
#include <functional>
#include <initializer_list>
#include <utility>

namespace photo
{

struct Rgb {
    float r = 0, g = 0, b = 0;
};

inline Rgb operator+(Rgb a, Rgb b)
{
    return {a.r + b.r, a.g + b.g, a.b + b.b};
}
inline Rgb operator*(Rgb a, float k)
{
    return {a.r * k, a.g * k, a.b * k};
}
inline Rgb operator*(Rgb a, Rgb b)
{
    return {a.r * b.r / 255.f, a.g * b.g / 255.f, a.b * b.b / 255.f};
}
Rgb Mix(Rgb a, Rgb b, float t);
// A colour along stops given as (position 0..1, colour), in order of position.
Rgb Ramp(std::initializer_list<std::pair<float, Rgb>> stops, float t);
Rgb FromQColor(const QColor& c);
QRgb ToQRgb(Rgb c);

float Clamp01(float v);
float SmoothStep(float edge0, float edge1, float v);

// Value noise in 0..1, smooth, repeating nowhere in practice; `seed` gives another field.
float Noise(float x, float y, int seed = 0);
// Fractal sum of noise octaves, in about 0..1.
float Fbm(float x, float y, int octaves, int seed = 0, float gain = 0.5f);
// Ridged fractal noise: sharp crests, as for mountains; about 0..1.
float Ridged(float x, float y, int octaves, int seed = 0);

// Fills every pixel from `shade`; rows run in order, so a shader may keep state per row.
void ShadePixels(QImage& image, const std::function<Rgb(int x, int y)>& shade);

// A deterministic pseudo-random stream for placing things.
class Random
{
public:
    explicit Random(unsigned seed) : state_(seed * 2654435761u + 1) {}
    float Next(); // 0..1
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

private:
    unsigned state_;
};

} // namespace photo
