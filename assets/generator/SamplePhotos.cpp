/*
 * Paints eleven landscapes from noise, colour ramps and drawn shapes, and saves each as a JPEG
 * with a size limit. WriteSamplePhotos walks a table of names, sizes and painter functions and
 * hands each painter's image to SaveJpeg. A painter shades a background, then may lay terrain,
 * QPainter shapes or a mirrored water surface over it. Later layers cover earlier ones, so the
 * steps inside a painter run from far to near. Positions are mostly measured in picture heights: v
 * runs from 0 at the top to 1 at the bottom, and u from 0 to W/H, which keeps round things round.
 * Painters share helpers but no state, and their noise and random seeds are fixed numbers.
 */
#include "SamplePhotos.h"

#include "Noise.h"
#include "Terrain.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace photo;

namespace
{

// The limit is 409600 bytes, and a file of exactly that size still passes.
constexpr qint64 MaxJpegBytes = 400 * 1024;

// The painters pass both points in picture heights, with horizontal positions scaled by W / H, so
// equal distances form a true circle whatever the picture's shape.
float Distance(float ax, float ay, float bx, float by)
{
    return std::hypot(ax - bx, ay - by);
}

// Darkens the corners a little, as a lens does.
Rgb Vignette(Rgb c, float u, float v, float strength = 0.35f)
{
    // Here u and v are fractions of the width and of the height, unlike the u of the painters,
    // which can exceed 1. Dividing by 0.7071 makes d equal 1 in a corner. With strength 0.35 a
    // corner keeps 65% of its light and the middle of an edge, where d squared is 0.5, keeps
    // 82.5%.
    const float d = std::hypot(u - 0.5f, v - 0.5f) / 0.7071f;
    return c * (1.0f - strength * d * d);
}

// A line of heights across the picture: one value per column, as fractions of the height.
std::vector<float> Ridge(int width, int height, float base, float amplitude, float scale, int seed,
                         bool sharp)
{
    // Callers index the result by pixel column, so the width given here must be the width of the
    // picture being shaded.
    std::vector<float> line(width);
    for (int x = 0; x < width; ++x) {
        // Dividing by the height ties the scale to picture heights: at 1600 x 1200 with scale 9, s
        // runs from 0 to almost 12.
        const float s = float(x) / height * scale;
        // The second coordinate stays fixed along the line, so the heights are one slice through
        // the noise, chosen by the seed.
        const float n = sharp ? Ridged(s, seed * 0.37f, 6, seed) : Fbm(s, seed * 0.37f, 6, seed);
        // Heights count downward from the top, so subtracting the noise lifts the line above base;
        // amplitude is the lift for a noise value of 1.
        line[x] = base - amplitude * n;
    }
    return line;
}

// Takes its numbers from the caller's generator, so changing the count also changes whatever the
// caller draws from it afterwards. The painter ends on return, which leaves the image free for the
// next painter or for direct pixel access.
void Stars(QImage& image, Random& random, int count, float lowest)
{
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < count; ++i) {
        const float x = random.Range(0, image.width());
        // The second random factor pulls the stars toward the top, thinning them out as they near
        // the lowest permitted height.
        const float y = random.Range(0, image.height() * lowest) * random.Next();
        // A few stars get a radius of up to 2 pixels; the rest stay near or below one pixel and
        // show as faint points.
        const float r = random.Next() < 0.06f ? random.Range(1.2f, 2.0f) : random.Range(0.4f, 1.0f);
        const int a = int(random.Range(90, 255));
        p.setBrush(QColor(255, 250, 235, a));
        p.drawEllipse(QPointF(x, y), r, r);
    }
}

// Water below `waterline`: the picture above, mirrored, rippled and darkened toward `tint`.
void Reflect(QImage& image, int waterline, Rgb tint, float darken, float ripple, int seed)
{
    // The waterline must be at least 1, because the clamp of the source row needs an upper bound
    // that is not below 0. Source rows stop at waterline - 1, so no reflected pixel is reflected
    // again.
    const QImage above = image.copy();
    const int w = image.width();
    const int h = image.height();
    for (int y = waterline; y < h; ++y) {
        const float depth = float(y - waterline) / std::max(1, h - waterline);
        // Treating a row as QRgb values needs a 32-bit image; both callers create theirs as
        // Format_RGB32.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < w; ++x) {
            // The divisor grows with depth, so ripples are fine near the waterline and broad
            // toward the viewer. Subtracting 0.5 centres the noise, letting it push pixels both
            // ways.
            const float n =
                Fbm(x / float(h) * 6, y / float(h) * 140 / (0.2f + depth), 3, seed) - 0.5f;
            // The sideways shift grows toward the viewer. With h = 1536, ripple = 0.02 and n = 0.1
            // it is about 3.7 pixels at the bottom but only 0.6 at the waterline. The clamp
            // repeats the edge column where the shift would leave the picture.
            const int sx = std::clamp(int(x + n * ripple * h * (0.2f + depth)), 0, w - 1);
            // Mirrors the row about the waterline: without ripple, the row 10 below it reads the
            // row 10 above it. The waterline row itself would read its own position, and the clamp
            // moves that one row up.
            const int sy =
                std::clamp(2 * waterline - y + int(n * ripple * h * 0.6f), 0, waterline - 1);
            const QRgb s = above.pixel(sx, sy);
            Rgb c{float(qRed(s)), float(qGreen(s)), float(qBlue(s))};
            // The tint starts at 40% of darken at the waterline and nears the full value at the
            // bottom: for darken = 0.45, from 0.18 to almost 0.45.
            c = Mix(c, tint, darken * (0.4f + 0.6f * depth));
            // Adding 0.5 back restores the raw noise, so the ripples that bend the image also vary
            // its brightness, from 0.92 to 1.08 for noise between 0 and 1.
            c = c * (0.92f + 0.16f * (n + 0.5f));
            line[x] = ToQRgb(c);
        }
    }
}

// Shades everything in one pass, choosing sky or water by the row. At 1600 x 1200 the sun's centre
// lies on row 564 and the horizon on row 672; the radius of 54 pixels keeps the disc clear of the
// water.
QImage SunsetOverSea(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    const float horizon = 0.56f;
    const float aspect = float(W) / H;
    const float sunX = 0.62f * aspect;
    const float sunY = 0.47f;
    const float sunR = 0.045f;
    // The parameter is 0 at the top of the sky and 1 at the horizon. The water uses the same ramp
    // backwards, so a change of colour here shows in both.
    auto sky = [](float t) {
        return Ramp({{0.f, {38, 28, 86}},
                     {0.45f, {150, 64, 116}},
                     {0.78f, {244, 118, 78}},
                     {1.f, {255, 196, 118}}},
                    t);
    };
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c;
        if (v < horizon) {
            c = sky(v / horizon);
            const float d = Distance(u, v, sunX, sunY);
            // Two glows are added, a wide one and a tight one around the disc. At the centre they
            // sum to 1.05; at a distance of 0.10 the wide one still gives 0.20 and the tight one
            // under 0.01.
            c = c +
                Rgb{255, 200, 140} * (0.55f * std::exp(-d / 0.10f) + 0.5f * std::exp(-d / 0.025f));
            // Noise runs about four times faster down than across, which stretches the clouds into
            // flat streaks.
            const float n = Fbm(u * 2.2f, v * 9.0f, 6, 3);
            // Fades the clouds out near the top edge and again just above the horizon, where the
            // second pair of edges is given high to low.
            const float band =
                SmoothStep(0.05f, 0.2f, v) * SmoothStep(horizon - 0.02f, horizon - 0.16f, v);
            const float dens = SmoothStep(0.5f, 0.72f, n) * band;
            const Rgb lit = Mix(Rgb{96, 44, 92}, Rgb{255, 150, 96}, std::exp(-d / 0.32f));
            // The bright lining belongs to the thin margin of a cloud: it is zero at noise 0.5,
            // full at 0.56 and gone again at 0.66, where the cloud is already thick.
            const Rgb rim = Rgb{255, 214, 160} * (std::exp(-d / 0.2f) * SmoothStep(0.5f, 0.56f, n) *
                                                  (1 - SmoothStep(0.56f, 0.66f, n)));
            c = Mix(c, lit * (0.8f + 0.4f * Fbm(u * 9, v * 30, 3, 5)), dens * 0.9f) +
                rim * band * 0.5f;
            // The disc comes after the clouds but yields to them: at density 1 only 30% of its
            // weight remains. Its rim softens over 0.004 of the height, about 5 pixels at 1200.
            if (d < sunR)
                c = Mix(c, Rgb{255, 250, 222},
                        SmoothStep(sunR, sunR - 0.004f, d) * (1 - dens * 0.7f));
        } else {
            const float depth = (v - horizon) / (1 - horizon);
            // Foreshortens the waves: the factor on u is 5 at the horizon, where depth is 0, and
            // about 1.12 at the bottom, so they look finer far away.
            const float n = Fbm(u * 10 * (1 + 1 / (depth * 8 + 0.25f)), v * 190, 4, 7);
            // Reads the sky upside down: the horizon colour at depth 0, and position 0.15, near
            // the top of the sky, at depth 1.
            c = sky(1 - depth * 0.85f) * (0.48f + 0.22f * n);
            c = Mix(c, Rgb{22, 20, 54}, depth * 0.55f);
            const float dx = std::fabs(u - sunX);
            // The sun's path on the water widens toward the viewer, from 0.012 at the horizon to
            // 0.172 at the bottom edge; the noise below breaks it into sparks.
            const float width = 0.012f + depth * 0.16f;
            const float glitter =
                std::exp(-dx / width) * SmoothStep(0.48f, 0.78f, Fbm(u * 34, v * 420, 3, 9));
            c = c + Rgb{255, 214, 150} * glitter * (1.1f - depth * 0.6f);
        }
        return Vignette(c, float(x) / W, float(y) / H, 0.4f);
    });
    return image;
}

// The sky is shaded over the whole image first, since RenderTerrain then works on that same image.
// The two lambdas divide the work: one gives the ground height at a point, the other its colour.
QImage MountainLake(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c =
            Ramp({{0.f, {46, 104, 190}}, {0.45f, {140, 186, 232}}, {0.56f, {200, 220, 238}}}, v);
        const float cloud =
            SmoothStep(0.55f, 0.8f, Fbm(u * 1.6f, v * 4.5f, 6, 2)) * SmoothStep(0.42f, 0.08f, v);
        return Mix(c, Rgb{250, 250, 252} * (0.84f + 0.2f * Fbm(u * 6, v * 12, 3, 4)),
                   cloud * 0.92f);
    });
    Camera cam;
    cam.height = 12;
    cam.horizon = 0.52f;
    cam.focal = 0.9f;
    cam.x = 300;
    cam.nearest = 5;
    cam.farthest = 40000;
    // The shore wavers around z = 2600. In front of it the ground lies at -30; over the next 700
    // units it climbs to the hills. The peaks fade in between z = 4000 and 8000, which keeps lower
    // hills in front of the high range.
    const auto height = [](float x, float z) {
        const float shore = 2600 + 500 * (Fbm(x / 2500, 0.3f, 3, 5) - 0.5f);
        const float land = SmoothStep(shore, shore + 700, z);
        const float ridges = Ridged(x / 4200, z / 4200, 8, 3);
        const float peaks = 3600 * std::pow(ridges, 1.15f) * SmoothStep(4000, 8000, z);
        const float hills = 140 * Fbm(x / 900, z / 900, 6, 7);
        return land * (hills + peaks + 10) - (1 - land) * 30;
    };
    // The direction is close to unit length (0.9996), so its product with a unit normal acts as
    // the cosine of the light's angle. Keep that length when moving the sun, or the brightness
    // changes too.
    const float sun[3] = {-0.62f, 0.62f, -0.48f};
    RenderTerrain(
        image, cam, height,
        [&](const Ground& g) {
            const float n = Fbm(g.x / 300, g.z / 300, 5, 9);
            // Slopes turned away from the sun would give a negative value; cut to 0, they keep
            // only the ambient 0.34 below.
            const float light = std::max(0.f, g.nx * sun[0] + g.ny * sun[1] + g.nz * sun[2]);
            Rgb albedo = Mix(Rgb{104, 96, 90}, Rgb{150, 140, 128}, n);
            const float snowLine = 1500 + 400 * (n - 0.5f);
            // Snow needs both height and a slope that is not too steep, so cliffs stay bare above
            // the snow line, which the noise moves between 1300 and 1700. Forest stops at 800 at
            // most, leaving rock between the two. Its noise cell grows with distance, from 20
            // units close by to 120 at 10000, so the far pattern does not become finer than the
            // pixels.
            if (g.height > snowLine && g.ny > 0.32f)
                albedo = Rgb{246, 248, 255};
            else if (g.height < 700 + 200 * (n - 0.5f) && g.ny > 0.6f)
                albedo = Mix(
                    Rgb{28, 60, 34}, Rgb{56, 92, 48},
                    Fbm(g.x / (20 + g.distance * 0.01f), g.z / (20 + g.distance * 0.01f), 3, 11));
            const Rgb c = albedo * (0.34f + 0.85f * light) + Rgb{8, 14, 26};
            // Distance haze: at 30000 units the ground has taken on 63% of the haze colour.
            return Mix(c, Rgb{186, 206, 230}, 1 - std::exp(-g.distance / 30000));
        },
        true, Rgb{26, 58, 76}, 0.004f);
    return image;
}

// Shades sky, trees and grass in one pass, then paints 9000 flowers over them with QPainter.
QImage FlowerMeadow(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    const float horizon = 0.40f;
    // The base lies slightly below the horizon, so even a tree line of zero height leaves no strip
    // of sky above the grass.
    const auto treeLine = Ridge(W, H, horizon + 0.005f, 0.07f, 9.0f, 61, false);
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c = Ramp({{0.f, {60, 128, 214}}, {0.40f, {176, 212, 240}}}, v);
        const float cloud =
            SmoothStep(0.52f, 0.78f, Fbm(u * 2.0f, v * 5.0f, 6, 62)) * SmoothStep(0.36f, 0.05f, v);
        c = Mix(c, Rgb{252, 252, 250} * (0.88f + 0.18f * Fbm(u * 7, v * 14, 3, 63)), cloud);
        if (v > treeLine[x])
            c = Mix(Rgb{40, 78, 46}, Rgb{70, 110, 60}, Fbm(u * 40, v * 40, 4, 64));
        // Grass replaces everything below the horizon, so the trees survive only between their own
        // line and the horizon.
        if (v > horizon) {
            const float depth = (v - horizon) / (1 - horizon);
            // The frequency across falls from 200 at the horizon to 50 at the bottom, so the
            // blades broaden toward the viewer.
            const float grass = Fbm(u * (200 - 150 * depth), v * 30 / (depth + 0.1f), 4, 65);
            c = Mix(Rgb{120, 160, 70}, Rgb{60, 120, 40}, depth) * (0.7f + 0.55f * grass);
        }
        return c;
    });
    // Flowers, smaller and denser toward the horizon, drawn far to near.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    Random random(67);
    struct Flower {
        float x, y, r;
        QColor colour;
    };
    std::vector<Flower> flowers;
    const QColor colours[] = {
        {226, 36, 30}, {244, 210, 40}, {250, 250, 245}, {150, 80, 200}, {240, 120, 170}};
    for (int i = 0; i < 9000; ++i) {
        // The exponent below 1 raises the depth, moving flowers toward the viewer: a draw of 0.25
        // becomes about 0.47.
        const float depth = std::pow(random.Next(), 0.55f);
        const float y = (horizon + 0.004f + depth * (1 - horizon)) * H;
        // The radius grows with the square of the depth: 0.6 pixels at the horizon, 3.35 halfway
        // and 11.6 at the bottom, each varied by up to 30%.
        const float r = (0.6f + depth * depth * 11) * random.Range(0.7f, 1.3f);
        // Poppies gather in drifts; other colours are spread.
        const float x = random.Range(-10, W + 10);
        const float drift = Fbm(x / H * 3, y / H * 6, 3, 69);
        // The index stays within the five colours only while the random number is below 1; the
        // factor must follow the length of the array.
        int kind = int(random.Next() * 5);
        // Where the drift noise is high, most flowers switch to entry 0, the red one; elsewhere
        // the colour just drawn stands.
        if (drift > 0.55f && random.Next() < 0.7f)
            kind = 0;
        flowers.push_back({x, y, r, colours[kind]});
    }
    // Lower in the picture means nearer, so ascending y lets near flowers cover far ones.
    std::sort(flowers.begin(), flowers.end(),
              [](const Flower& a, const Flower& b) { return a.y < b.y; });
    for (const Flower& f : flowers) {
        // Small, distant flowers get no stem. It is drawn before the petals, which hide its upper
        // end: at radius 10 it is 1.2 wide and reaches 22 below the centre.
        if (f.r > 3) {
            p.setBrush(QColor(40, 100, 30));
            p.drawRect(QRectF(f.x - 0.5, f.y, std::max(1.0f, f.r * 0.12f), f.r * 2.2f));
        }
        // The centre of the gradient sits up and to the left, giving each flower a lit side and a
        // shaded one.
        QRadialGradient petal(QPointF(f.x - f.r * 0.3, f.y - f.r * 0.3), f.r * 1.3);
        petal.setColorAt(0, f.colour.lighter(125));
        petal.setColorAt(1, f.colour.darker(120));
        p.setBrush(petal);
        p.drawEllipse(QPointF(f.x, f.y), f.r, f.r * 0.8);
        if (f.r > 2.5) {
            // The dark heart is chosen by comparing with the red of entry 0 above, so both places
            // must change together.
            p.setBrush(f.colour == QColor(226, 36, 30) ? QColor(30, 20, 20) : QColor(230, 170, 30));
            p.drawEllipse(QPointF(f.x, f.y), f.r * 0.28, f.r * 0.24);
        }
    }
    return image;
}

// Builds the scene above the waterline, sky, stars, moon, towers and lamps, and mirrors it last,
// so the water shows all of it.
QImage CityAtNight(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    const float waterline = 0.72f;
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c = Ramp({{0.f, {6, 8, 26}}, {0.45f, {22, 22, 58}}, {0.72f, {96, 56, 80}}}, v);
        const float haze = SmoothStep(0.3f, 0.72f, v) * Fbm(u * 3, v * 8, 4, 71);
        return c + Rgb{80, 40, 30} * haze * 0.6f;
    });
    // Stars and towers share this generator; another number of stars also gives another skyline.
    Random random(73);
    Stars(image, random, 500, 0.45f);
    {
        // The enclosing block ends this painter before Reflect reads and writes the pixels
        // directly.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The moon, with its glow.
        const QPointF moon(W * 0.78, H * 0.16);
        QRadialGradient glow(moon, H * 0.12);
        glow.setColorAt(0, QColor(255, 250, 230, 110));
        glow.setColorAt(1, QColor(255, 250, 230, 0));
        // The square just encloses the glow, which is fully transparent from its radius outward,
        // so no edges show.
        p.fillRect(QRectF(moon.x() - H * 0.12, moon.y() - H * 0.12, H * 0.24, H * 0.24), glow);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 246, 226));
        p.drawEllipse(moon, H * 0.03, H * 0.03);
        // Three rows of towers, far to near, with lit windows.
        const float base = waterline * H;
        for (int layer = 0; layer < 3; ++layer) {
            const QColor body = layer == 0   ? QColor(34, 34, 62)
                                : layer == 1 ? QColor(20, 20, 40)
                                             : QColor(10, 10, 22);
            // Starting left of the picture keeps the first tower from leaving a gap at the edge.
            float x = random.Range(-60, 0);
            while (x < W) {
                const float bw = random.Range(40, 150) * (1 + layer * 0.3f);
                // The middle row is taller, and an occasional tower taller still. The extreme is
                // 0.32 * 1.25 * 1.6 = 0.64 of the height, which fits above the waterline at 0.72.
                const float bh = random.Range(0.08f, 0.32f) * H * (layer == 1 ? 1.25f : 1.0f) *
                                 (random.Next() < 0.12f ? 1.6f : 1.0f);
                const QRectF tower(x, base - bh, bw, bh);
                // Set again for each tower because the red light on a mast changes the brush.
                p.setBrush(body);
                p.drawRect(tower);
                if (random.Next() < 0.3f) {
                    p.fillRect(QRectF(x + bw * 0.45, base - bh - bh * 0.12, 3, bh * 0.12), body);
                    p.setBrush(QColor(255, 40, 40));
                    p.drawEllipse(QPointF(x + bw * 0.45 + 1.5, base - bh - bh * 0.12), 2.5, 2.5);
                }
                // Windows grow with nearness, from 4 x 6 in the far row to 7 x 10 in the near one.
                const float ww = 4 + layer * 1.5f;
                const float wh = 6 + layer * 2;
                // One share of lit windows is drawn for the whole tower, so some towers look busy
                // and others almost dark.
                const float lit = random.Range(0.15f, 0.55f);
                // The step of 1.9 window heights leaves a gap of 0.9 between storeys, and the
                // limits keep a margin of wall at the roof, foot and sides.
                for (float wy = tower.top() + 8; wy + wh < base - 4; wy += wh * 1.9f) {
                    for (float wx = tower.left() + 6; wx + ww < tower.right() - 4;
                         wx += ww * 2.1f) {
                        if (random.Next() > lit)
                            continue;
                        const bool warm = random.Next() < 0.75f;
                        const int a = int(random.Range(120, 255) * (0.55f + 0.15f * layer));
                        p.fillRect(QRectF(wx, wy, ww, wh),
                                   warm ? QColor(255, 206, 120, a) : QColor(190, 220, 255, a));
                    }
                }
                // A negative gap lets towers overlap. Towers are at least 40 wide, so x still
                // advances by 30 or more and the loop ends.
                x += bw + random.Range(-10, 20);
            }
        }
        // The embankment, with its lamps.
        p.fillRect(QRectF(0, base - 6, W, 8), QColor(8, 8, 14));
        for (float lx = 20; lx < W; lx += 70) {
            QRadialGradient lamp(QPointF(lx, base - 8), 18);
            lamp.setColorAt(0, QColor(255, 220, 150, 230));
            lamp.setColorAt(1, QColor(255, 220, 150, 0));
            p.setBrush(lamp);
            p.drawEllipse(QPointF(lx, base - 8), 18, 18);
        }
    }
    Reflect(image, int(waterline * H) + 2, Rgb{8, 10, 28}, 0.45f, 0.02f, 79);
    return image;
}

// Shades sky, sea and sand by row, then draws the palm over the finished picture: trunk, fronds,
// coconuts.
QImage Beach(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    const float horizon = 0.42f;
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        // The shoreline differs from column to column but stays between about 0.61 and 0.73, well
        // below the horizon, which keeps the divisor of the water's depth positive.
        const float shore =
            0.66f + 0.05f * std::sin(u * 3.2f + 0.8f) + 0.02f * Fbm(u * 4, 0.5f, 3, 81);
        Rgb c;
        if (v < horizon) {
            c = Ramp({{0.f, {30, 110, 210}}, {0.42f, {170, 218, 246}}}, v);
            const float cloud =
                SmoothStep(0.55f, 0.8f, Fbm(u * 2.4f, v * 7, 6, 82)) * SmoothStep(0.4f, 0.2f, v);
            c = Mix(c, Rgb{255, 255, 255} * (0.9f + 0.12f * Fbm(u * 8, v * 16, 3, 83)), cloud);
        } else if (v < shore) {
            const float depth = (v - horizon) / (shore - horizon);
            c = Ramp({{0.f, {18, 70, 140}},
                      {0.55f, {20, 150, 180}},
                      {0.9f, {70, 210, 200}},
                      {1.f, {150, 226, 210}}},
                     depth);
            const float waves = Fbm(u * 12 / (depth + 0.1f), v * 120, 4, 84);
            c = c * (0.85f + 0.3f * waves);
            // Foam where the waves break, in a few bands toward the sand.
            for (int band = 0; band < 3; ++band) {
                // The bands follow the curve of the shore at 0.012, 0.047 and 0.082 above it, with
                // a small wobble; their strength drops from 1 to 0.75 and 0.5 away from the sand.
                const float at =
                    shore - 0.012f - band * 0.035f + 0.006f * std::sin(u * 14 + band * 2.1f);
                const float foam =
                    std::exp(-std::fabs(v - at) / 0.003f) *
                    SmoothStep(0.35f, 0.7f, Fbm(u * 30, v * 60 + band, 3, 85 + band));
                c = Mix(c, Rgb{250, 252, 250}, Clamp01(foam * (1.0f - band * 0.25f)));
            }
        } else {
            // The edges run high to low: the sand is fully wet at the waterline and dry 0.05 of
            // the height further down, 60 pixels at 1200.
            const float wet = SmoothStep(shore + 0.05f, shore, v);
            const float grain = Fbm(u * 220, v * 220, 2, 86);
            c = Mix(Rgb{238, 216, 172}, Rgb{196, 170, 130}, wet * 0.8f) *
                (0.9f + 0.14f * grain + 0.08f * Fbm(u * 10, v * 30, 3, 87));
        }
        return Vignette(c, float(x) / W, float(y) / H, 0.25f);
    });
    // A palm leaning in from the left.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The foot lies below the lower edge, so the cut end of the trunk is out of sight.
    const QPointF foot(W * 0.10, H * 1.02);
    const QPointF crown(W * 0.24, H * 0.14);
    QPainterPath trunk;
    // The outline climbs the left side to the crown, crosses it and returns down the right,
    // tapering from 46 pixels at the foot to 10 at the top.
    trunk.moveTo(foot + QPointF(-22, 0));
    trunk.cubicTo(foot + QPointF(-10, -H * 0.4), crown + QPointF(-60, H * 0.25),
                  crown + QPointF(-4, 0));
    trunk.lineTo(crown + QPointF(6, 4));
    trunk.cubicTo(crown + QPointF(-44, H * 0.26), foot + QPointF(20, -H * 0.4),
                  foot + QPointF(24, 0));
    trunk.closeSubpath();
    QLinearGradient bark(foot + QPointF(-22, 0), foot + QPointF(24, 0));
    bark.setColorAt(0, QColor(70, 52, 34));
    bark.setColorAt(0.5, QColor(130, 100, 66));
    bark.setColorAt(1, QColor(60, 44, 28));
    p.fillPath(trunk, bark);
    // Fronds: a bending rib, with leaflets hanging from both sides of it.
    Random random(89);
    for (int i = 0; i < 11; ++i) {
        // Eleven steps of 32 degrees cover 352, almost a full turn, and the random shift breaks
        // the regular fan.
        const qreal angle = qDegreesToRadians(-178 + i * 32 + random.Range(-8, 8));
        const qreal length = H * random.Range(0.20f, 0.29f);
        // The sine is negated because y grows downward; the factor 0.55 flattens the fan, as if
        // the crown were seen from the side.
        const QPointF out(std::cos(angle), -std::sin(angle) * 0.55);
        // The tip sags by 0.62 of the length while the control point below is lifted by 0.12, so a
        // frond leaves the crown rising and then bends over.
        const QPointF tip = crown + out * length + QPointF(0, length * 0.62);
        const QPointF bend = crown + out * length * 0.55 + QPointF(0, -length * 0.12);
        QPainterPath rib;
        rib.moveTo(crown);
        rib.quadTo(bend, tip);
        for (int k = 2; k <= 20; ++k) {
            const qreal t = k / 20.0;
            const QPointF at = rib.pointAtPercent(t);
            // Qt measures path angles counter-clockwise; the sign change turns them to image
            // coordinates, where y points down.
            const qreal a = qDegreesToRadians(-rib.angleAtPercent(t));
            const QPointF along(std::cos(a), std::sin(a));
            // Leaflets are longest halfway along the rib and shrink to 3 pixels at the tip: for a
            // length of 300 they reach 63 in the middle.
            const qreal leaflet = length * 0.20 * std::sin(t * 3.1416) + 3;
            for (const qreal side : {1.0, -1.0}) {
                const QPointF normal(-along.y() * side, along.x() * side);
                // The end point mixes sideways, forward and a fixed downward pull, so leaflets on
                // both sides hang.
                const QPointF end = at + (normal * 0.6 + along * 0.35 + QPointF(0, 0.8)) * leaflet;
                const QColor green =
                    QColor::fromRgbF(0.10 + 0.12 * t, 0.30 + 0.16 * t, 0.10 + 0.06 * t);
                p.setPen(QPen(green, std::max(1.5, leaflet * 0.09), Qt::SolidLine, Qt::RoundCap));
                p.drawLine(at, end);
            }
        }
        // The rib goes on last to cover the inner ends of its leaflets.
        p.strokePath(rib, QPen(QColor(60, 80, 30), 3, Qt::SolidLine, Qt::RoundCap));
    }
    // Coconuts under the crown.
    p.setPen(Qt::NoPen);
    for (const QPointF d : {QPointF(-8, 10), QPointF(8, 12), QPointF(0, 20)}) {
        QRadialGradient nut(crown + d - QPointF(3, 3), 12);
        nut.setColorAt(0, QColor(120, 96, 40));
        nut.setColorAt(1, QColor(50, 38, 16));
        p.setBrush(nut);
        p.drawEllipse(crown + d, 10, 10);
    }
    return image;
}

// Works in three stages: a misty glow, trunks and ferns drawn with QPainter, then a pass over
// every pixel that adds rays, texture, canopy and the darkened corners.
QImage Forest(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        const float light = std::exp(-Distance(u, v, 0.46f * W / H, 0.20f) / 0.30f);
        return Mix(Rgb{120, 146, 110}, Rgb{244, 244, 214}, light);
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Random random(93);
    // Trunks in five depths: thin and misty far away, thick and dark near.
    const int counts[] = {34, 24, 14, 6, 3};
    for (int layer = 0; layer < 5; ++layer) {
        // Runs from 1 for the farthest depth to 0 for the nearest; 4 is the last layer index and
        // must follow the number of layers.
        const float fog = 1.0f - layer / 4.0f;
        const qreal groundY = H * (0.64 + layer * 0.055);
        for (int i = 0; i < counts[layer]; ++i) {
            qreal x = random.Range(-0.05f, 1.05f) * W;
            if (layer >= 3) // the nearest trees stand aside, framing the view
                x = random.Next() < 0.5f ? random.Range(-0.05f, 0.2f) * W
                                         : random.Range(0.8f, 1.05f) * W;
            // Before the random variation the widths are 4, 11, 32, 67 and 116 pixels from far to
            // near.
            const qreal w = (4 + layer * layer * 7) * random.Range(0.7f, 1.3f);
            QLinearGradient bark(QPointF(x - w / 2, 0), QPointF(x + w / 2, 0));
            const QColor tone =
                QColor::fromRgbF(0.12 + 0.50 * fog, 0.10 + 0.54 * fog, 0.08 + 0.44 * fog);
            bark.setColorAt(0, tone.darker(135));
            bark.setColorAt(0.35, tone.lighter(118));
            bark.setColorAt(1, tone.darker(170));
            QPainterPath trunk;
            // Trunks begin above the upper edge, so no tops are visible.
            trunk.moveTo(x - w * 0.42, -10);
            trunk.lineTo(x + w * 0.42, -10);
            trunk.lineTo(x + w * 0.5, groundY + 4);
            trunk.quadTo(x, groundY - 2, x - w * 0.5, groundY + 4);
            trunk.closeSubpath();
            p.fillPath(trunk, bark);
        }
        // The forest floor in front of this depth.
        const QColor moss =
            QColor::fromRgbF(0.22 + 0.44 * fog, 0.32 + 0.42 * fog, 0.12 + 0.38 * fog);
        // Each depth's floor is painted after its trunks to bury their feet, and before the next
        // depth, whose trunks stand in front of it.
        QLinearGradient floor(QPointF(0, groundY), QPointF(0, H));
        floor.setColorAt(0, moss);
        floor.setColorAt(1, moss.darker(140));
        QPainterPath ground;
        ground.moveTo(0, groundY);
        for (int k = 0; k <= 24; ++k)
            ground.lineTo(W * k / 24.0, groundY - Fbm(k * 0.5f, layer, 3, 95) * H * 0.02);
        ground.lineTo(W, H);
        ground.lineTo(0, H);
        ground.closeSubpath();
        p.fillPath(ground, floor);
    }
    // Ferns on the nearest ground.
    for (int i = 0; i < 70; ++i) {
        const QPointF root(random.Range(-0.05f, 1.05f) * W, H * random.Range(0.90f, 1.02f));
        const qreal length = H * random.Range(0.04f, 0.09f);
        // With y pointing down, angles from 200 to 340 degrees have a negative sine, so the ferns
        // grow upward.
        const qreal angle = qDegreesToRadians(random.Range(200, 340));
        const QPointF tip = root + QPointF(std::cos(angle) * length, std::sin(angle) * length);
        QPainterPath frond;
        frond.moveTo(root);
        frond.quadTo((root + tip) / 2 + QPointF(0, -length * 0.3), tip);
        p.strokePath(frond, QPen(QColor(40, 86, 36), length * 0.09, Qt::SolidLine, Qt::RoundCap));
        // A thinner, lighter stroke over the dark one leaves a dark border along the frond.
        p.strokePath(frond,
                     QPen(QColor(70, 130, 52, 200), length * 0.05, Qt::SolidLine, Qt::RoundCap));
    }
    // The painter must finish before the loop below edits the pixels through scanLine.
    p.end();
    // Light falling through the mist in slanted rays, and some texture everywhere.
    const float angle = 0.32f;
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const float u = float(x) / H;
            const float v = float(y) / H;
            // Projects the pixel onto an axis tilted by 0.32 radians, about 18 degrees. Pixels
            // with the same value lie on one slanted line and get the same noise, which forms a
            // ray.
            const float across = u * std::cos(angle) + v * std::sin(angle);
            const float ray =
                SmoothStep(0.6f, 0.85f, Noise(across * 16, 0.5f, 97)) * (1 - v) * 0.45f;
            Rgb c{float(qRed(line[x])), float(qGreen(line[x])), float(qBlue(line[x]))};
            c = c * (0.93f + 0.14f * Fbm(u * 40, v * 40, 3, 99)) + Rgb{255, 244, 200} * ray * 0.5f;
            // The canopy: leaves thick at the top, thinning out into the light below.
            const float leaves = Fbm(u * 22, v * 22, 5, 101);
            // The bias favours leaves at the top and opposes them lower down: +0.40 at v = 0, none
            // at 0.22. Below about 0.54 even a noise value of 1 stays under the 0.42 threshold, so
            // no leaves appear.
            const float canopy = SmoothStep(0.42f, 0.58f, leaves + (0.22f - v) * 1.8f);
            // The mixing weight turns negative below v = 0.67, but the canopy has already reached
            // zero there, so it does not show.
            const Rgb leaf = Mix(Rgb{30, 62, 28}, Rgb{120, 168, 70},
                                 Fbm(u * 90, v * 90, 3, 103) * (1 - v * 1.5f));
            c = Mix(c, leaf, canopy);
            line[x] = ToQRgb(Vignette(c, float(x) / W, float(y) / H, 0.4f));
        }
    }
    return image;
}

// Paints sky and stars, adds the light curtains, covers them with hills in the same pass, and then
// mirrors the result below the hills.
QImage Aurora(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    ShadePixels(image, [&](int, int y) {
        const float v = float(y) / H;
        return Ramp({{0.f, {4, 6, 20}}, {0.6f, {10, 26, 48}}, {0.74f, {20, 44, 60}}}, v);
    });
    Random random(101);
    Stars(image, random, 900, 0.75f);
    // The base of 0.765 is also the waterline given to Reflect; change both together, so that the
    // hills meet the water.
    const auto hills = Ridge(W, H, 0.765f, 0.12f, 2.4f, 103, true);
    for (int y = 0; y < H; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < W; ++x) {
            const float u = float(x) / H;
            const float v = float(y) / H;
            Rgb c{float(qRed(line[x])), float(qGreen(line[x])), float(qBlue(line[x]))};
            // Curtains: a wavering lower edge, light streaming upward from it in fine rays.
            for (int curtain = 0; curtain < 2; ++curtain) {
                // The two curtains hang around 0.52 and 0.37 of the height, each wavering by up to
                // 0.12.
                const float edge =
                    0.52f - curtain * 0.15f +
                    0.12f * (Fbm(u * 1.3f + curtain * 7, 0.5f, 4, 105 + curtain) - 0.5f) * 2;
                const float above = edge - v;
                // Further than 0.02 below the edge a curtain adds nothing; the fade there has
                // dropped to 37% when it is cut off.
                if (above < -0.02f)
                    continue;
                // Above the edge the light dies away slowly, over 0.18 for the first curtain and
                // 0.12 for the second; below it the same kind of fade is much shorter.
                const float fall = above > 0 ? std::exp(-above / (0.18f - curtain * 0.06f))
                                             : std::exp(above / 0.02f);
                // The noise changes far faster across than down, which draws it out into nearly
                // upright rays.
                const float rays = 0.45f + 0.75f * Fbm(u * 60 + v * 3, v * 2, 3, 107 + curtain);
                const float strength =
                    fall * rays * (0.55f + 0.6f * Fbm(u * 2.5f, curtain, 3, 109 + curtain));
                const Rgb colour =
                    Mix(Rgb{70, 255, 150}, Rgb{190, 80, 210}, Clamp01(above / 0.28f));
                // Light is added, not mixed, so the sky and stars shine through and overlapping
                // curtains brighten each other.
                c = c + colour * strength * (curtain ? 0.55f : 0.8f);
            }
            // The hills replace the colour after the curtains are added, which puts them in front.
            if (v > hills[x])
                c = Rgb{3, 6, 10} + Rgb{10, 20, 24} * Fbm(u * 30, v * 30, 3, 111);
            line[x] = ToQRgb(c);
        }
    }
    Reflect(image, int(H * 0.765f), Rgb{2, 6, 12}, 0.3f, 0.006f, 113);
    return image;
}

// Shades a sky with a glow near the left edge, then renders the dunes on the same image from a
// height function and a colour function.
QImage DesertDunes(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c =
            Ramp({{0.f, {64, 120, 196}}, {0.30f, {150, 186, 224}}, {0.40f, {236, 218, 196}}}, v);
        return c + Rgb{255, 226, 170} *
                       (0.4f * std::exp(-Distance(u, v, 0.05f * W / H, 0.34f) / 0.22f));
    });
    Camera cam;
    cam.height = 70;
    cam.horizon = 0.36f;
    cam.focal = 0.85f;
    cam.nearest = 4;
    cam.farthest = 16000;
    // Dunes: long ridges across the wind, each a gentle windward slope and a steep lee face.
    const auto dune = [](float along, float wave) {
        // Taking floor keeps the fraction in 0 to 1 for negative positions as well, so pow never
        // gets a negative base. The profile climbs over 78% of the wave and falls over 22%; both
        // parts give 1 at the crest, and it returns to 0 at the end, so waves join without a step.
        // For example, f = 0.39 gives 0.38 and f = 0.89 gives 0.62.
        const float f = along / wave - std::floor(along / wave);
        return f < 0.78f ? std::pow(f / 0.78f, 1.4f) : std::pow((1 - f) / 0.22f, 0.7f);
    };
    const auto height = [&](float x, float z) {
        // A slow noise shifts the position along the wave, bending the crests that would otherwise
        // be straight and parallel.
        const float warp = 160 * Fbm(x / 900, z / 900, 4, 21);
        const float big = 150 * dune(x * 0.8f - z * 0.6f + warp * 2, 1500) *
                          (0.6f + 0.8f * Fbm(x / 3000, z / 3000, 3, 23));
        const float small =
            36 * dune(x * 0.9f - z * 0.44f + warp, 320) * (0.5f + Fbm(x / 1500, z / 1500, 3, 25));
        // The camera stands on the flat floor of a pan; the dunes rise beyond it.
        return (big + small) * SmoothStep(60, 700, z) +
               1.2f * std::sin((x * 0.3f + z) / 7 + warp * 0.05f);
    };
    const float sun[3] = {-0.88f, 0.40f, -0.25f};
    RenderTerrain(image, cam, height, [&](const Ground& g) {
        const float light = std::max(0.f, g.nx * sun[0] + g.ny * sun[1] + g.nz * sun[2]);
        const Rgb albedo =
            Mix(Rgb{226, 160, 96}, Rgb{244, 186, 118}, Fbm(g.x / 200, g.z / 200, 3, 27));
        const Rgb c = albedo * (0.22f + 1.05f * light) + Rgb{40, 40, 70} * 0.5f;
        return Mix(c, Rgb{236, 212, 186}, 1 - std::exp(-g.distance / 7000));
    });
    return image;
}

// Shades it all in one pass; each later test overwrites the earlier layers, so sky and sun come
// first, then trees, then the field.
QImage LavenderField(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    const float horizon = 0.46f;
    const float aspect = float(W) / H;
    const auto trees = Ridge(W, H, horizon + 0.004f, 0.035f, 12.0f, 131, false);
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c =
            Ramp({{0.f, {120, 130, 200}}, {0.25f, {220, 160, 170}}, {0.46f, {255, 206, 140}}}, v);
        const float d = Distance(u, v, 0.62f * aspect, horizon - 0.06f);
        c = c + Rgb{255, 220, 160} * (0.6f * std::exp(-d / 0.12f));
        if (d < 0.035f)
            c = Mix(c, Rgb{255, 250, 226}, SmoothStep(0.035f, 0.031f, d));
        if (v > trees[x])
            c = Mix(Rgb{70, 60, 80}, Rgb{110, 90, 110}, Fbm(u * 40, v * 40, 3, 133));
        if (v > horizon) {
            // Rows running to a point on the horizon: the ground position under each pixel.
            const float z = 0.04f / (v - horizon);
            // A constant value traces a straight line to the middle of the horizon. One unit is
            // one row of plants: at a height of 1600 the rows are 40 pixels apart at v = 0.5 and
            // 540 at the bottom.
            const float across = (u - aspect / 2) * z * 40;
            const float row = 0.5f + 0.5f * std::cos(across * 6.2832f);
            const float bloom = Fbm(u * 300 * (v - horizon + 0.02f) * 6, v * 400, 3, 135);
            const Rgb lavender = Mix(Rgb{110, 70, 170}, Rgb{176, 130, 226}, bloom) *
                                 (0.7f + 0.4f * SmoothStep(horizon, 1, v));
            const Rgb soil = Rgb{110, 96, 60} * (0.8f + 0.3f * Fbm(u * 80, v * 80, 3, 137));
            // The bloom noise moves the threshold by up to 0.125, giving the rows ragged edges
            // against the soil.
            c = Mix(soil, lavender, SmoothStep(0.25f, 0.55f, row + 0.25f * (bloom - 0.5f)));
            // Haze fades in over the last 0.15 below the horizon, softening the rows where they
            // crowd together.
            c = Mix(c, Rgb{230, 180, 170}, SmoothStep(horizon + 0.15f, horizon, v) * 0.5f);
        }
        return Vignette(c, float(x) / W, float(y) / H, 0.35f);
    });
    return image;
}

// Computes the six ridge lines once, before shading, because each pixel then needs only a
// comparison with its own column.
QImage MistyHills(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    const float aspect = float(W) / H;
    std::vector<std::vector<float>> ridges;
    // Ordered far to near: each line starts 0.1 lower than the last and is taller and busier, and
    // only the first two use the sharp noise.
    for (int i = 0; i < 6; ++i)
        ridges.push_back(
            Ridge(W, H, 0.42f + i * 0.1f, 0.10f + i * 0.02f, 1.8f + i * 0.6f, 141 + i * 2, i < 2));
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c =
            Ramp({{0.f, {120, 140, 196}}, {0.3f, {244, 186, 176}}, {0.45f, {255, 222, 180}}}, v);
        const float d = Distance(u, v, 0.35f * aspect, 0.36f);
        c = c + Rgb{255, 230, 180} * (0.7f * std::exp(-d / 0.08f));
        // A pixel below several lines is repainted by each, and the nearest ridge comes last and
        // wins; the order of the ridges must stay far to near.
        for (int i = 0; i < 6; ++i) {
            if (v > ridges[i][x]) {
                const float t = i / 5.0f;
                const Rgb hill = Mix(Rgb{214, 170, 176}, Rgb{26, 40, 56}, std::pow(t, 0.8f));
                // Mist is densest at the crest of a ridge and gone 0.12 below it. It weakens with
                // nearness, from 0.6 on the farthest ridge to none on the nearest.
                const float mist =
                    SmoothStep(ridges[i][x] + 0.12f, ridges[i][x], v) * (1 - t) * 0.6f;
                c = Mix(hill * (0.94f + 0.1f * Fbm(u * 30, v * 30, 3, 151 + i)), Rgb{250, 220, 206},
                        mist);
            }
        }
        return Vignette(c, float(x) / W, float(y) / H, 0.3f);
    });
    return image;
}

// Layers sky, terrain, a distant forest and a row of near pines, in that order.
QImage SnowyPeak(int W, int H)
{
    QImage image(W, H, QImage::Format_RGB32);
    ShadePixels(image, [&](int x, int y) {
        const float u = float(x) / H;
        const float v = float(y) / H;
        Rgb c = Ramp({{0.f, {18, 60, 156}}, {0.62f, {150, 192, 236}}}, v);
        const float cloud =
            SmoothStep(0.6f, 0.8f, Fbm(u * 2.5f, v * 7, 6, 31)) * SmoothStep(0.5f, 0.2f, v);
        return Mix(c, Rgb{252, 252, 255}, cloud * 0.8f);
    });
    Camera cam;
    cam.height = 260;
    cam.horizon = 0.66f;
    cam.focal = 0.95f;
    cam.nearest = 10;
    cam.farthest = 30000;
    const auto height = [](float x, float z) {
        // The mountain is centred at x = -300, z = 7000 and is narrower in depth, because z counts
        // 1.2 times.
        const float r = std::hypot(x + 300, (z - 7000) * 1.2f);
        const float cone = 4200 * std::exp(-std::pow(r / 3000, 1.6f));
        const float detail = 900 * Ridged(x / 1500, z / 1500, 8, 33);
        const float range = 1200 * std::pow(Ridged(x / 3400 + 5, z / 3400, 6, 35), 1.4f) *
                            SmoothStep(3000, 8000, z);
        const float near = 180 * Fbm(x / 500, z / 500, 5, 37);
        // Dividing by 900 recovers the bare ridged noise, which scales the cone between 0.75 and
        // 1.10, so the roughness fades out with the mountain instead of covering the plain.
        return cone * (0.75f + 0.35f * detail / 900) + range + near;
    };
    const float sun[3] = {0.55f, 0.65f, -0.52f};
    RenderTerrain(image, cam, height, [&](const Ground& g) {
        const float n = Fbm(g.x / 240, g.z / 240, 5, 39);
        const float light = std::max(0.f, g.nx * sun[0] + g.ny * sun[1] + g.nz * sun[2]);
        Rgb albedo = Mix(Rgb{84, 80, 84}, Rgb{130, 124, 120}, n);
        if (g.height > 1400 + 500 * (n - 0.5f) && g.ny > 0.42f)
            albedo = Rgb{248, 250, 255};
        else if (g.height < 700 && g.ny > 0.65f)
            albedo = Mix(Rgb{30, 58, 40}, Rgb{60, 88, 56}, Fbm(g.x / 40, g.z / 40, 3, 41));
        const Rgb c = albedo * (0.36f + 0.8f * light) + Rgb{10, 16, 32};
        return Mix(c, Rgb{170, 198, 232}, 1 - std::exp(-g.distance / 30000));
    });
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    Random random(43);
    // A forest on the plain below the mountain, far to near.
    std::vector<QPointF> trees;
    // The exponent above 1 gathers the trees near the far edge of the plain: a draw of 0.5 becomes
    // 0.33 of the way down.
    for (int i = 0; i < 1400; ++i)
        trees.push_back({random.Range(-0.02f, 1.02f) * W,
                         H * (0.668f + 0.25f * std::pow(random.Next(), 1.6f))});
    std::sort(trees.begin(), trees.end(),
              [](const QPointF& a, const QPointF& b) { return a.y() < b.y(); });
    for (const QPointF& t : trees) {
        // Size follows from the position: at a height of 1600, a tree at the far edge is about 6
        // pixels tall and one at the near edge about 126, before the random variation.
        const qreal h = (t.y() - H * 0.655) * 0.30 * random.Range(0.7f, 1.3f);
        const int shade = int(random.Range(0, 26));
        QPainterPath pine;
        pine.moveTo(t.x(), t.y() - h);
        pine.lineTo(t.x() + h * 0.2, t.y());
        pine.lineTo(t.x() - h * 0.2, t.y());
        pine.closeSubpath();
        // Haze runs from 1 at 0.66 of the height to 0 at 0.78; the clamp holds nearer trees at 0.
        const float haze = Clamp01(1.0f - float(t.y() - H * 0.66) / (H * 0.12f));
        p.fillPath(pine,
                   QColor(ToQRgb(Mix(Rgb{float(20 + shade), float(50 + shade), float(34 + shade)},
                                     Rgb{110, 140, 150}, haze * 0.55f))));
    }
    // Pines along the bottom, near and dark.
    for (int i = 0; i < 46; ++i) {
        const qreal x = random.Range(-0.05f, 1.05f) * W;
        const qreal h = H * random.Range(0.10f, 0.26f) * (i % 7 == 0 ? 1.35 : 1.0);
        const qreal base = H * random.Range(0.98f, 1.04f);
        const qreal w = h * random.Range(0.30f, 0.38f);
        // One gradient spans the full width of the tree, so all tiers share the same light and
        // dark sides.
        QLinearGradient needles(QPointF(x - w / 2, 0), QPointF(x + w / 2, 0));
        needles.setColorAt(0, QColor(14, 38, 26));
        needles.setColorAt(0.6, QColor(26, 60, 38));
        needles.setColorAt(1, QColor(10, 28, 20));
        p.fillRect(QRectF(x - w * 0.04, base - h * 0.2, w * 0.08, h * 0.2), QColor(40, 28, 20));
        for (int tier = 0; tier < 6; ++tier) {
            // Tiers start 0.13 of the height apart but are about twice as tall, so each covers the
            // foot of the one above. Their widths grow from 0.35 to 1.05 of w.
            const qreal top = base - h + tier * h * 0.13;
            const qreal tw = w * (0.35 + tier * 0.14);
            QPainterPath cone;
            cone.moveTo(x, top);
            cone.lineTo(x + tw / 2, top + h * 0.26);
            cone.quadTo(x, top + h * 0.22, x - tw / 2, top + h * 0.26);
            cone.closeSubpath();
            p.fillPath(cone, needles);
        }
    }
    return image;
}

// Writes a JPEG no larger than MaxJpegBytes, lowering the quality only as far as needed.
bool SaveJpeg(const QImage& image, const QString& path)
{
    // Tries 90, 86, 82 and so on. At 54 the bytes are written whatever their size, which makes
    // that the last quality tried; the result then tells whether they fit.
    for (int quality = 90; quality >= 50; quality -= 4) {
        // Encoding goes to memory, fresh for each attempt, so the size is known before the target
        // file is opened.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        writer.setQuality(quality);
        writer.setOptimizedWrite(true);
        if (!writer.write(image))
            break;
        if (bytes.size() <= MaxJpegBytes || quality <= 54) {
            QFile file(path);
            // A failed open or a short write leaves the loop for the error message below, as a
            // failed encoding does.
            if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
                break;
            std::printf("%s: %dx%d, quality %d, %lld bytes\n",
                        qPrintable(QFileInfo(path).fileName()), image.width(), image.height(),
                        quality, static_cast<long long>(bytes.size()));
            return bytes.size() <= MaxJpegBytes;
        }
    }
    std::fprintf(stderr, "trovik_assetgen: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

// Returns true only if each picture selected was written within the size limit. A failure does not
// stop the rest.
bool WriteSamplePhotos(const QString& folder)
{
    struct Sample {
        const char* name;
        int width, height;
        QImage (*make)(int, int);
    };
    // The painters take any width and height, but their pixel-sized details, such as windows and
    // leaflets, do not scale with the picture.
    const Sample samples[] = {
        {"sunset_over_sea.jpg", 1600, 1200, SunsetOverSea},
        {"mountain_lake.jpg", 2048, 1536, MountainLake},
        {"flower_meadow.jpg", 1600, 1200, FlowerMeadow},
        {"city_at_night.jpg", 2048, 1536, CityAtNight},
        {"beach.jpg", 1600, 1200, Beach},
        {"forest.jpg", 1200, 1600, Forest},
        {"aurora.jpg", 1600, 1200, Aurora},
        {"desert_dunes.jpg", 2048, 1536, DesertDunes},
        {"lavender_field.jpg", 1200, 1600, LavenderField},
        {"misty_hills.jpg", 1600, 1200, MistyHills},
        {"snowy_peak.jpg", 1200, 1600, SnowyPeak},
    };
    QDir().mkpath(folder);
    // An optional filter from the environment: a prefix of the file name. With "mountain" only
    // mountain_lake.jpg is made; unset or empty, all are. A prefix that matches nothing writes no
    // file and still returns true.
    const QString only = qEnvironmentVariable("TROVIK_SAMPLE");
    bool ok = true;
    for (const Sample& s : samples) {
        if (!only.isEmpty() && !QString::fromLatin1(s.name).startsWith(only))
            continue;
        // SaveJpeg stands to the left of && so that it runs even after an earlier failure; the
        // other way round, the first failure would skip all later pictures.
        ok = SaveJpeg(s.make(s.width, s.height),
                      QDir(folder).filePath(QString::fromLatin1(s.name))) &&
             ok;
    }
    return ok;
}
