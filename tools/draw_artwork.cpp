// Draws the window's socket picture (baseline JPEG, also at twice the pixels for screens with a
// device pixel ratio above 1), the program icon (PNG and ICO) and the picture of the Windows
// installer's welcome and finish pages (BMP).
//
// Usage: draw_artwork <repository root>
// Writes rules/images/socket_gem.jpg, rules/images/socket_gem@2x.jpg, app/identity/gemwright.png
// and app/identity/gemwright.ico, the desktop theme's larger and smaller icons
// app/identity/hicolor/<n>x<n>/apps/gemwright.png, and app/identity/installer-welcome.bmp.
// Everything is computed from fixed seeds, so a rerun with the same Qt and libjpeg gives the same
// bytes; the files are committed and the build never runs this program.
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QConicalGradient>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <optional>
#include <vector>

namespace
{

// The picture is laid out for a 212 x 146 area that shows its middle columns only.
constexpr int kPictureWidth = 248;
constexpr int kPictureHeight = 146;
constexpr int kVisibleWidth = 212;
// The picture for screens with a device pixel ratio above 1 has this many pixels per pixel of the
// window's layout, in each direction.
constexpr int kHighDensityScale = 2;

// Near the weight the window's picture was laid out with; the quality search lands close to it.
constexpr qint64 kTargetJpegBytes = 15700;
constexpr int kLowestJpegQuality = 40;
constexpr int kHighestJpegQuality = 100;

// NSIS's modern interface shows its welcome and finish pages' picture in a 164 x 314 area at 96
// dots per inch, and stretches it to that area at other resolutions.
constexpr int kWelcomeWidth = 164;
constexpr int kWelcomeHeight = 314;
// The socket sits in the upper part, above the three items that may get one (two rings and the
// amulet), drawn as small icons in a row.
constexpr double kWelcomeSocketY = 118.0;
constexpr double kWelcomeItemsY = 246.0;
constexpr int kWelcomeItemCount = 3;
constexpr int kWelcomeItemSize = 32;
constexpr double kWelcomeItemSpacing = 44.0;
// The BMP's pixels: 24 bits, no palette, rows padded to whole 32-bit words.
constexpr int kBmpBitsPerPixel = 24;
constexpr int kBmpRowAlignBytes = 4;

constexpr int kIconSize = 64;
constexpr int kIconBitsPerPixel = 32;
// The desktop theme's sizes besides kIconSize, whose theme icon is the program file's own.
constexpr std::array<int, 3> kThemeIconSizes = {48, 128, 256};

constexpr double kFullTurn = 2.0 * std::numbers::pi;
constexpr double kDegree = std::numbers::pi / 180.0;

// Light falls from the upper left in both drawings, so socket, gem and icon agree.
constexpr double kLightAngle = 225.0 * kDegree;

constexpr std::uint32_t kStoneSeed = 0x5eedu;
constexpr std::uint32_t kVeinSeed = 0x0ea1u;
constexpr std::uint32_t kFacetSeed = 0xface7u;

// Ruby hue in Qt's 0-359 scale, shared by the picture and the icon.
constexpr int kGemHue = 350;

// --- Deterministic noise for the stone (integer hash, so no library's random engine is involved)

std::uint32_t hash3(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    auto h = static_cast<std::uint32_t>(x) * 0x8da6b343u;
    h ^= static_cast<std::uint32_t>(y) * 0xd8163841u;
    h ^= seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

double unitHash(std::int32_t x, std::int32_t y, std::uint32_t seed)
{
    constexpr double kHashRange = 4294967296.0;
    return static_cast<double>(hash3(x, y, seed)) / kHashRange;
}

double smoothStep(double t)
{
    return t * t * (3.0 - 2.0 * t);
}

double valueNoise(double x, double y, std::uint32_t seed)
{
    const double fx = std::floor(x);
    const double fy = std::floor(y);
    const auto ix = static_cast<std::int32_t>(fx);
    const auto iy = static_cast<std::int32_t>(fy);
    const double tx = smoothStep(x - fx);
    const double ty = smoothStep(y - fy);
    const double top = std::lerp(unitHash(ix, iy, seed), unitHash(ix + 1, iy, seed), tx);
    const double bottom = std::lerp(unitHash(ix, iy + 1, seed), unitHash(ix + 1, iy + 1, seed), tx);
    return std::lerp(top, bottom, ty);
}

// Sum of octaves, each half as strong and twice as fine, scaled back to 0..1.
double fractalNoise(double x, double y, std::uint32_t seed, int octaves)
{
    double sum = 0.0;
    double weight = 1.0;
    double total = 0.0;
    for (int octave = 0; octave < octaves; ++octave) {
        sum += weight * valueNoise(x, y, seed + static_cast<std::uint32_t>(octave));
        total += weight;
        weight *= 0.5;
        x *= 2.0;
        y *= 2.0;
    }
    return sum / total;
}

int clampChannel(double value)
{
    constexpr double kChannelMax = 255.0;
    return static_cast<int>(std::lround(std::clamp(value, 0.0, kChannelMax)));
}

// --- The picture

// Where the stone is lit most, in layout coordinates, and the distance from there at which the
// vignette has darkened it fully.
struct StoneLight {
    double centreX;
    double centreY;
    double reach;
};

// The window's picture: lit in the middle of the whole picture, dark at the corners of the part
// the window shows.
StoneLight windowStoneLight()
{
    return {kPictureWidth / 2.0, kPictureHeight / 2.0,
            std::hypot(kVisibleWidth / 2.0, kPictureHeight / 2.0)};
}

// Dark slate with faint veins, lit a little more at `light` so the socket stands out. `scale`
// is the image's pixels per pixel of the layout; the stone is computed at the centre of each pixel
// in layout coordinates, so a larger image shows the same stone finer.
void drawStone(QImage &image, int scale, const StoneLight &light)
{
    constexpr double kGrainScale = 1.0 / 22.0;
    constexpr int kGrainOctaves = 5;
    constexpr double kVeinScale = 1.0 / 40.0;
    constexpr int kVeinOctaves = 4;
    constexpr double kVeinWidth = 0.035;
    constexpr double kBaseRed = 46.0;
    constexpr double kBaseGreen = 44.0;
    constexpr double kBaseBlue = 50.0;
    constexpr double kGrainContrast = 1.1;
    constexpr double kVeinDarkening = 0.45;
    constexpr double kVignetteStrength = 0.55;
    constexpr double kSpeckleChance = 0.985;
    constexpr double kSpeckleLift = 1.25;
    constexpr double kPixelGrain = 0.06;

    const double centreX = light.centreX;
    const double centreY = light.centreY;
    const double reach = light.reach;

    // At scale 1 the centre of pixel x is x itself, exactly, so that picture keeps its bytes.
    const auto layoutCoordinate = [scale](int pixel) { return (pixel + 0.5) / scale - 0.5; };
    for (int row = 0; row < image.height(); ++row) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(row));
        const double y = layoutCoordinate(row);
        for (int column = 0; column < image.width(); ++column) {
            const double x = layoutCoordinate(column);
            // The per-pixel grain and speckles come from the layout pixel the centre falls in.
            const auto cellX = static_cast<std::int32_t>(std::lround(x));
            const auto cellY = static_cast<std::int32_t>(std::lround(y));
            const double grain =
                fractalNoise(x * kGrainScale, y * kGrainScale, kStoneSeed, kGrainOctaves);
            const double veinField =
                fractalNoise(x * kVeinScale, y * kVeinScale * 1.6, kVeinSeed, kVeinOctaves);
            const double veinDistance = std::abs(veinField - 0.5);
            const double vein = veinDistance < kVeinWidth ? 1.0 - veinDistance / kVeinWidth : 0.0;
            const double distance = std::hypot(x - centreX, y - centreY) / reach;
            const double vignette = 1.0 - kVignetteStrength * distance * distance;
            double shade = (0.55 + kGrainContrast * (grain - 0.5)) * vignette;
            shade *= 1.0 - kVeinDarkening * vein;
            shade += kPixelGrain * (unitHash(cellX, cellY, kStoneSeed + 1u) - 0.5);
            if (unitHash(cellX, cellY, kStoneSeed ^ kVeinSeed) > kSpeckleChance) {
                shade *= kSpeckleLift;
            }
            constexpr double kShadeScale = 1.6;
            line[column] = qRgb(clampChannel(kBaseRed * shade * kShadeScale),
                                clampChannel(kBaseGreen * shade * kShadeScale),
                                clampChannel(kBaseBlue * shade * kShadeScale));
        }
    }
}

QPointF polar(QPointF centre, double radius, double angle)
{
    return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
}

QColor gemColour(double lightness, double saturation = 0.85)
{
    constexpr float kHueTurn = 360.0f;
    return QColor::fromHslF(static_cast<float>(kGemHue) / kHueTurn,
                            static_cast<float>(std::clamp(saturation, 0.0, 1.0)),
                            static_cast<float>(std::clamp(lightness, 0.0, 1.0)));
}

// How much a facet tilted towards `angle` catches the light: 0 facing away, 1 facing it.
double facing(double angle)
{
    return 0.5 + 0.5 * std::cos(angle - kLightAngle);
}

void fillFacet(QPainter &painter, const QPolygonF &facet, double lightness)
{
    painter.setBrush(gemColour(lightness));
    painter.drawPolygon(facet);
}

// A round brilliant seen from above: octagonal table, star, bezel and upper girdle facets.
void drawBrilliant(QPainter &painter, QPointF centre, double radius)
{
    constexpr int kSymmetry = 8;
    constexpr double kTableRatio = 0.5;
    constexpr double kStarRatio = 0.78;
    constexpr double kFacetJitter = 0.12;
    const double step = kFullTurn / kSymmetry;
    const double half = step / 2.0;
    const double tableRadius = radius * kTableRatio;
    const double starRadius = radius * kStarRatio;

    painter.setPen(Qt::NoPen);
    painter.setBrush(gemColour(0.18));
    painter.drawEllipse(centre, radius, radius);

    // Each facet's brightness mixes the light it faces with light thrown back from the pavilion,
    // which alternates from facet to facet; that checkerwork is what makes a cut stone sparkle.
    auto shade = [&](double angle, double tilt, int index) {
        constexpr double kReturnedRipples = 3.0;
        const double direct = facing(angle);
        const double returned = 0.5 + 0.5 * std::cos(kReturnedRipples * angle + index);
        const double jitter = kFacetJitter * (unitHash(index, 0, kFacetSeed) - 0.5);
        return 0.08 + tilt * (0.26 * direct + 0.24 * returned) + jitter;
    };

    auto table = [&](int k) { return polar(centre, tableRadius, k * step); };
    auto star = [&](int k) { return polar(centre, starRadius, k * step + half); };
    auto girdle = [&](double angle) { return polar(centre, radius, angle); };

    for (int k = 0; k < kSymmetry; ++k) {
        const double angle = k * step;
        fillFacet(painter, QPolygonF({table(k), star(k - 1), girdle(angle), star(k)}),
                  shade(angle, 1.0, k));
        fillFacet(painter, QPolygonF({star(k), girdle(angle), girdle(angle + half)}),
                  shade(angle + half * 0.5, 1.15, k + kSymmetry));
        fillFacet(painter, QPolygonF({star(k), girdle(angle + half), girdle(angle + step)}),
                  shade(angle + half * 1.5, 1.15, k + 2 * kSymmetry));
        fillFacet(painter, QPolygonF({table(k), table(k + 1), star(k)}),
                  shade(angle + half, 0.8, k + 3 * kSymmetry));
    }

    QPolygonF tablePolygon;
    for (int k = 0; k < kSymmetry; ++k) {
        tablePolygon << table(k);
    }
    QLinearGradient tableLight(polar(centre, tableRadius, kLightAngle),
                               polar(centre, tableRadius, kLightAngle + std::numbers::pi));
    tableLight.setColorAt(0.0, gemColour(0.52));
    tableLight.setColorAt(1.0, gemColour(0.24));
    painter.setBrush(tableLight);
    painter.drawPolygon(tablePolygon);

    // The stone darkens towards its girdle, where the light leaks out through the pavilion.
    QRadialGradient depth(centre, radius);
    depth.setColorAt(0.6, QColor(0, 0, 0, 0));
    depth.setColorAt(1.0, QColor(20, 0, 5, 110));
    painter.setBrush(depth);
    painter.drawEllipse(centre, radius, radius);

    // Facet edges catch a thin line of light.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(255, 210, 220, 45), 0.7));
    painter.drawPolygon(tablePolygon);
    for (int k = 0; k < kSymmetry; ++k) {
        const double angle = k * step;
        painter.drawPolyline(QPolygonF({table(k), star(k), table(k + 1)}));
        painter.drawPolyline(QPolygonF({star(k - 1), girdle(angle), star(k)}));
        painter.drawLine(star(k), girdle(angle + half));
    }

    // A glint where the light hits the table edge.
    constexpr double kGlintRadiusRatio = 0.22;
    const QPointF glintCentre = polar(centre, tableRadius * 0.75, kLightAngle);
    QRadialGradient glint(glintCentre, radius * kGlintRadiusRatio);
    glint.setColorAt(0.0, QColor(255, 255, 255, 230));
    glint.setColorAt(0.35, QColor(255, 230, 240, 120));
    glint.setColorAt(1.0, QColor(255, 255, 255, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(glint);
    painter.drawEllipse(glintCentre, radius * kGlintRadiusRatio, radius * kGlintRadiusRatio);
    painter.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    const double sparkle = radius * 0.16;
    painter.drawLine(glintCentre - QPointF(sparkle, 0), glintCentre + QPointF(sparkle, 0));
    painter.drawLine(glintCentre - QPointF(0, sparkle), glintCentre + QPointF(0, sparkle));
}

QConicalGradient metalSheen(QPointF centre, int darkest, int brightest)
{
    // The sheen turns around the ring; the brightest arc faces the light.
    QConicalGradient sheen(centre, -kLightAngle / kDegree);
    const QColor bright(brightest, brightest - 6, brightest - 18);
    const QColor dark(darkest, darkest - 2, darkest - 4);
    sheen.setColorAt(0.0, bright);
    sheen.setColorAt(0.18, dark);
    sheen.setColorAt(0.42, bright.darker(130));
    sheen.setColorAt(0.5, dark.darker(140));
    sheen.setColorAt(0.62, bright.darker(115));
    sheen.setColorAt(0.82, dark);
    sheen.setColorAt(1.0, bright);
    return sheen;
}

// An iron socket: a bevelled ring with rivets, a dark recess and four claws over the stone.
void drawSocket(QPainter &painter, QPointF centre)
{
    constexpr double kOuterRadius = 60.0;
    constexpr double kRingWidth = 13.0;
    constexpr double kGemRadius = 40.0;
    constexpr double kShadowOffset = 6.0;
    constexpr int kRivetCount = 12;
    constexpr double kRivetRadius = 2.2;
    constexpr int kClawCount = 4;
    constexpr double kClawLength = 10.0;
    constexpr double kClawWidth = 9.0;
    const double innerRadius = kOuterRadius - kRingWidth;

    // A soft shadow on the stone, away from the light.
    const QPointF shadowCentre = centre + QPointF(kShadowOffset, kShadowOffset);
    QRadialGradient shadow(shadowCentre, kOuterRadius + 10.0);
    shadow.setColorAt(0.8, QColor(0, 0, 0, 170));
    shadow.setColorAt(1.0, QColor(0, 0, 0, 0));
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCentre, kOuterRadius + 10.0, kOuterRadius + 10.0);

    QPainterPath ring;
    ring.addEllipse(centre, kOuterRadius, kOuterRadius);
    ring.addEllipse(centre, innerRadius, innerRadius);
    painter.setBrush(metalSheen(centre, 70, 200));
    painter.drawPath(ring);

    // Bevels: a bright outer lip towards the light, a dark one on the far side.
    QLinearGradient bevel(polar(centre, kOuterRadius, kLightAngle),
                          polar(centre, kOuterRadius, kLightAngle + std::numbers::pi));
    bevel.setColorAt(0.0, QColor(235, 230, 215, 200));
    bevel.setColorAt(1.0, QColor(10, 10, 12, 200));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QBrush(bevel), 1.6));
    painter.drawEllipse(centre, kOuterRadius - 0.8, kOuterRadius - 0.8);
    QLinearGradient innerBevel(polar(centre, innerRadius, kLightAngle),
                               polar(centre, innerRadius, kLightAngle + std::numbers::pi));
    innerBevel.setColorAt(0.0, QColor(10, 10, 12, 220));
    innerBevel.setColorAt(1.0, QColor(230, 225, 210, 190));
    painter.setPen(QPen(QBrush(innerBevel), 1.6));
    painter.drawEllipse(centre, innerRadius + 0.8, innerRadius + 0.8);

    const double rivetTrack = kOuterRadius - kRingWidth / 2.0;
    for (int k = 0; k < kRivetCount; ++k) {
        const QPointF rivet = polar(centre, rivetTrack, (k + 0.5) * kFullTurn / kRivetCount);
        QRadialGradient dome(rivet + QPointF(-0.8, -0.8), kRivetRadius * 1.4);
        dome.setColorAt(0.0, QColor(250, 245, 230));
        dome.setColorAt(0.5, QColor(140, 135, 125));
        dome.setColorAt(1.0, QColor(30, 28, 26));
        painter.setPen(Qt::NoPen);
        painter.setBrush(dome);
        painter.drawEllipse(rivet, kRivetRadius, kRivetRadius);
    }

    QRadialGradient recess(centre, innerRadius);
    recess.setColorAt(0.0, QColor(8, 6, 8));
    recess.setColorAt(0.85, QColor(22, 20, 22));
    recess.setColorAt(1.0, QColor(5, 5, 6));
    painter.setBrush(recess);
    painter.drawEllipse(centre, innerRadius, innerRadius);

    drawBrilliant(painter, centre, kGemRadius);

    for (int k = 0; k < kClawCount; ++k) {
        const double angle = (k + 0.5) * kFullTurn / kClawCount;
        const QPointF base = polar(centre, innerRadius + 2.0, angle);
        const QPointF tip = polar(centre, kGemRadius - kClawLength * 0.55, angle);
        const QPointF across(-std::sin(angle) * kClawWidth / 2.0,
                             std::cos(angle) * kClawWidth / 2.0);
        QPainterPath claw;
        claw.moveTo(base + across);
        claw.quadTo(tip + across * 0.9, tip);
        claw.quadTo(tip - across * 0.9, base - across);
        claw.closeSubpath();
        QLinearGradient clawSheen(base + across, base - across);
        const int lit = clampChannel(120.0 + 110.0 * facing(angle));
        clawSheen.setColorAt(0.0, QColor(lit, lit - 6, lit - 16));
        clawSheen.setColorAt(1.0, QColor(60, 58, 55));
        painter.setPen(QPen(QColor(15, 14, 14, 200), 0.8));
        painter.setBrush(clawSheen);
        painter.drawPath(claw);
    }
}

// The picture at `scale` pixels per pixel of the layout.
QImage drawPicture(int scale)
{
    QImage picture(kPictureWidth * scale, kPictureHeight * scale, QImage::Format_RGB32);
    drawStone(picture, scale, windowStoneLight());
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    if (scale != 1) {
        painter.scale(scale, scale);
    }
    drawSocket(painter, QPointF(kPictureWidth / 2.0, kPictureHeight / 2.0));
    return picture;
}

// --- The icon

// A ruby seen from the side: five crown facets over three pavilion facets. The drawing is laid out
// on a kIconSize grid; other sizes scale it whole, outlines included, so every size looks alike.
QImage drawIcon(int size = kIconSize)
{
    QImage icon(size, size, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    if (size != kIconSize) {
        const double scale = static_cast<double>(size) / kIconSize;
        painter.scale(scale, scale);
    }

    constexpr double kHalfWidth = 29.0;
    constexpr double kTableHalfWidth = 15.0;
    constexpr double kTableY = 12.0;
    constexpr double kGirdleY = 25.0;
    constexpr double kCuletY = 58.0;
    const double middle = kIconSize / 2.0;
    auto at = [&](double across, double y) { return QPointF(middle + across, y); };

    const QPointF b0 = at(-kHalfWidth, kGirdleY);
    const QPointF b1 = at(-kHalfWidth * 0.3, kGirdleY);
    const QPointF b2 = at(kHalfWidth * 0.3, kGirdleY);
    const QPointF b3 = at(kHalfWidth, kGirdleY);
    const QPointF t0 = at(-kTableHalfWidth, kTableY);
    const QPointF t1 = at(0.0, kTableY);
    const QPointF t2 = at(kTableHalfWidth, kTableY);
    const QPointF culet = at(0.0, kCuletY);

    struct Facet {
        QPolygonF outline;
        double lightness;
    };
    const std::array<Facet, 8> facets = {{
        {QPolygonF({b0, t0, b1}), 0.62},
        {QPolygonF({t0, b1, t1}), 0.80},
        {QPolygonF({b1, t1, b2}), 0.55},
        {QPolygonF({t1, b2, t2}), 0.66},
        {QPolygonF({b2, t2, b3}), 0.40},
        {QPolygonF({b0, b1, culet}), 0.44},
        {QPolygonF({b1, b2, culet}), 0.30},
        {QPolygonF({b2, b3, culet}), 0.20},
    }};

    painter.setPen(QPen(gemColour(0.12, 0.7), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(gemColour(0.3));
    painter.drawPolygon(QPolygonF({b0, t0, t2, b3, culet}));

    painter.setPen(QPen(QColor(255, 225, 235, 110), 0.9));
    for (const Facet &facet : facets) {
        painter.setBrush(gemColour(facet.lightness));
        painter.drawPolygon(facet.outline);
    }

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(gemColour(0.12, 0.7), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolygon(QPolygonF({b0, t0, t2, b3, culet}));

    // A four-pointed sparkle on the lit crown facet.
    const QPointF glint = at(-kTableHalfWidth * 0.55, kTableY + 5.0);
    constexpr double kGlintLong = 6.5;
    constexpr double kGlintShort = 1.4;
    QPainterPath sparkle;
    sparkle.moveTo(glint + QPointF(0, -kGlintLong));
    sparkle.quadTo(glint + QPointF(kGlintShort, -kGlintShort), glint + QPointF(kGlintLong, 0));
    sparkle.quadTo(glint + QPointF(kGlintShort, kGlintShort), glint + QPointF(0, kGlintLong));
    sparkle.quadTo(glint + QPointF(-kGlintShort, kGlintShort), glint + QPointF(-kGlintLong, 0));
    sparkle.quadTo(glint + QPointF(-kGlintShort, -kGlintShort), glint + QPointF(0, -kGlintLong));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, 235));
    painter.drawPath(sparkle);
    return icon;
}

// --- The installer's picture

// The window's socket on the same stone, lit where it sits, and below it the three items that may
// get one as the program's icon.
QImage drawWelcomePicture()
{
    QImage picture(kWelcomeWidth, kWelcomeHeight, QImage::Format_RGB32);
    const double middle = kWelcomeWidth / 2.0;
    drawStone(picture, 1,
              {middle, kWelcomeSocketY, std::hypot(middle, kWelcomeHeight - kWelcomeSocketY)});
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    drawSocket(painter, QPointF(middle, kWelcomeSocketY));

    const QImage item = drawIcon(kWelcomeItemSize);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (int k = 0; k < kWelcomeItemCount; ++k) {
        const double x = middle + (k - (kWelcomeItemCount - 1) / 2.0) * kWelcomeItemSpacing;
        const QPointF corner(x - kWelcomeItemSize / 2.0, kWelcomeItemsY - kWelcomeItemSize / 2.0);
        painter.drawImage(corner, item);
    }
    return picture;
}

// --- Writers

std::optional<QByteArray> encodeJpeg(const QImage &picture, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    // Baseline on purpose: the picture must decode with any JPEG reader the window may use.
    writer.setProgressiveScanWrite(false);
    writer.setOptimizedWrite(true);
    if (!writer.write(picture)) {
        std::fprintf(stderr, "JPEG encoding failed: %s\n", qPrintable(writer.errorString()));
        return std::nullopt;
    }
    return bytes;
}

// Picks the quality whose file size comes closest to the target; `chosenQuality` receives it.
std::optional<QByteArray> encodeJpegNearTarget(const QImage &picture, int &chosenQuality)
{
    std::optional<QByteArray> best;
    int bestQuality = 0;
    for (int quality = kLowestJpegQuality; quality <= kHighestJpegQuality; ++quality) {
        std::optional<QByteArray> candidate = encodeJpeg(picture, quality);
        if (!candidate) {
            return std::nullopt;
        }
        if (!best || std::abs(candidate->size() - kTargetJpegBytes) <
                         std::abs(best->size() - kTargetJpegBytes)) {
            best = std::move(candidate);
            bestQuality = quality;
        }
    }
    std::printf("socket_gem.jpg: quality %d, %lld bytes\n", bestQuality,
                static_cast<long long>(best->size()));
    chosenQuality = bestQuality;
    return best;
}

void appendLittleEndian(QByteArray &out, std::uint32_t value, int byteCount)
{
    constexpr int kBitsPerByte = 8;
    constexpr std::uint32_t kByteMask = 0xffu;
    for (int i = 0; i < byteCount; ++i) {
        out.append(static_cast<char>((value >> (kBitsPerByte * i)) & kByteMask));
    }
}

// A BITMAPINFOHEADER: uncompressed, bottom-up rows (a positive height), no palette, no resolution.
constexpr std::uint32_t kInfoHeaderSize = 40;

void appendInfoHeader(QByteArray &out, int width, int height, std::uint32_t bitsPerPixel,
                      std::uint32_t imageBytes)
{
    appendLittleEndian(out, kInfoHeaderSize, 4);
    appendLittleEndian(out, static_cast<std::uint32_t>(width), 4);
    appendLittleEndian(out, static_cast<std::uint32_t>(height), 4);
    appendLittleEndian(out, 1, 2); // planes
    appendLittleEndian(out, bitsPerPixel, 2);
    appendLittleEndian(out, 0, 4); // BI_RGB
    appendLittleEndian(out, imageBytes, 4);
    appendLittleEndian(out, 0, 4); // horizontal resolution
    appendLittleEndian(out, 0, 4); // vertical resolution
    appendLittleEndian(out, 0, 4); // palette size
    appendLittleEndian(out, 0, 4); // important colours
}

// The icon's image as the classic 32-bit DIB of an .ico entry: a BITMAPINFOHEADER with doubled
// height, bottom-up BGRA rows with straight alpha, then the 1-bit AND mask older shells use.
QByteArray iconDib(const QImage &icon)
{
    constexpr int kMaskRowAlignBits = 32;
    constexpr int kBitsPerByte = 8;
    const int size = icon.width();
    const int maskRowBytes =
        (size + kMaskRowAlignBits - 1) / kMaskRowAlignBits * (kMaskRowAlignBits / kBitsPerByte);
    const auto colourBytes = static_cast<std::uint32_t>(size * size * 4);
    const auto maskBytes = static_cast<std::uint32_t>(maskRowBytes * size);

    QByteArray dib;
    // Twice the height: the colour rows, then the mask's.
    appendInfoHeader(dib, size, 2 * size, kIconBitsPerPixel, colourBytes + maskBytes);

    const QImage straight = icon.convertToFormat(QImage::Format_ARGB32);
    for (int y = size - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        for (int x = 0; x < size; ++x) {
            dib.append(static_cast<char>(qBlue(line[x])));
            dib.append(static_cast<char>(qGreen(line[x])));
            dib.append(static_cast<char>(qRed(line[x])));
            dib.append(static_cast<char>(qAlpha(line[x])));
        }
    }
    for (int y = size - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(straight.constScanLine(y));
        QByteArray row(maskRowBytes, '\0');
        for (int x = 0; x < size; ++x) {
            if (qAlpha(line[x]) == 0) {
                constexpr unsigned kHighBit = 0x80u;
                row[x / kBitsPerByte] =
                    static_cast<char>(static_cast<unsigned char>(row[x / kBitsPerByte]) |
                                      (kHighBit >> static_cast<unsigned>(x % kBitsPerByte)));
            }
        }
        dib.append(row);
    }
    return dib;
}

// An .ico file holding the one 64 x 64, 32-bit image.
QByteArray iconFile(const QImage &icon)
{
    constexpr std::uint32_t kIconType = 1;
    constexpr std::uint32_t kDirectorySize = 6;
    constexpr std::uint32_t kEntrySize = 16;
    const QByteArray dib = iconDib(icon);

    QByteArray file;
    appendLittleEndian(file, 0, 2); // reserved
    appendLittleEndian(file, kIconType, 2);
    appendLittleEndian(file, 1, 2); // one image
    appendLittleEndian(file, static_cast<std::uint32_t>(icon.width()), 1);
    appendLittleEndian(file, static_cast<std::uint32_t>(icon.height()), 1);
    appendLittleEndian(file, 0, 1); // no palette
    appendLittleEndian(file, 0, 1); // reserved
    appendLittleEndian(file, 1, 2); // planes
    appendLittleEndian(file, kIconBitsPerPixel, 2);
    appendLittleEndian(file, static_cast<std::uint32_t>(dib.size()), 4);
    appendLittleEndian(file, kDirectorySize + kEntrySize, 4);
    file.append(dib);
    return file;
}

// A BMP file as Windows' LoadImage reads it: the file header, a BITMAPINFOHEADER and bottom-up
// 24-bit BGR rows, each padded to a whole number of 32-bit words. No resolution is written: NSIS
// sizes the picture to its page, and a resolution taken from a screen would make the bytes
// depend on the machine that drew it.
QByteArray bmpFile(const QImage &picture)
{
    constexpr std::uint32_t kFileHeaderSize = 14;
    constexpr int kBitsPerByte = 8;
    const int width = picture.width();
    const int height = picture.height();
    const int pixelBytes = width * kBmpBitsPerPixel / kBitsPerByte;
    const int rowBytes =
        (pixelBytes + kBmpRowAlignBytes - 1) / kBmpRowAlignBytes * kBmpRowAlignBytes;
    const auto imageBytes = static_cast<std::uint32_t>(rowBytes * height);

    QByteArray file;
    file.append("BM", 2);
    appendLittleEndian(file, kFileHeaderSize + kInfoHeaderSize + imageBytes, 4);
    appendLittleEndian(file, 0, 4); // reserved
    appendLittleEndian(file, kFileHeaderSize + kInfoHeaderSize, 4);
    appendInfoHeader(file, width, height, kBmpBitsPerPixel, imageBytes);

    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = height - 1; y >= 0; --y) {
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        QByteArray row(rowBytes, '\0');
        for (int x = 0; x < width; ++x) {
            row[3 * x] = static_cast<char>(qBlue(line[x]));
            row[3 * x + 1] = static_cast<char>(qGreen(line[x]));
            row[3 * x + 2] = static_cast<char>(qRed(line[x]));
        }
        file.append(row);
    }
    return file;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).path())) {
        std::fprintf(stderr, "cannot create the folder of %s\n", qPrintable(path));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%lld bytes)\n", qPrintable(path), static_cast<long long>(bytes.size()));
    return true;
}

bool writePng(const QString &path, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "png")) {
        std::fprintf(stderr, "cannot encode %s\n", qPrintable(path));
        return false;
    }
    return writeFile(path, png);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));

    int quality = 0;
    const std::optional<QByteArray> jpeg = encodeJpegNearTarget(drawPicture(1), quality);
    if (!jpeg || !writeFile(root.filePath(QStringLiteral("rules/images/socket_gem.jpg")), *jpeg)) {
        return 1;
    }
    // The same quality as the layout's own picture, so both show the stone alike.
    const std::optional<QByteArray> jpeg2x = encodeJpeg(drawPicture(kHighDensityScale), quality);
    if (!jpeg2x ||
        !writeFile(root.filePath(QStringLiteral("rules/images/socket_gem@2x.jpg")), *jpeg2x)) {
        return 1;
    }

    const QImage icon = drawIcon();
    if (!writePng(root.filePath(QStringLiteral("app/identity/gemwright.png")), icon)) {
        return 1;
    }
    if (!writeFile(root.filePath(QStringLiteral("app/identity/gemwright.ico")), iconFile(icon))) {
        return 1;
    }
    for (const int size : kThemeIconSizes) {
        const QString path =
            QStringLiteral("app/identity/hicolor/%1x%1/apps/gemwright.png").arg(size);
        if (!writePng(root.filePath(path), drawIcon(size))) {
            return 1;
        }
    }
    if (!writeFile(root.filePath(QStringLiteral("app/identity/installer-welcome.bmp")),
                   bmpFile(drawWelcomePicture()))) {
        return 1;
    }
    return 0;
}
