/*
 * Turns raw noise registers into carrier-to-noise ratios by straight-line pieces, by interpolation
 * between measured points, or by a logarithm. The converters find their piece or point by
 * searching a table, so the order of the table rows matters.
 */
#include "measurement/calibration.h"

#include <climits>
#include <cmath>

namespace nexo {
namespace {

// offset - slope * register, for registers below `end`.
struct Piece {
    // Exclusive, and rising from row to row, as the binary search needs.
    int end;
    double offset;
    double slope;
};

constexpr Piece kQpskPalCurve[] = {
    {6005, 25.59, 0.00188}, {6585, 24.69, 0.00173},   {7140, 25.22, 0.00181},
    {7820, 22.79, 0.00147}, {INT_MAX, 23.5, 0.00156},
};
// Here the first piece gives 25.59 - 0.00188 * 5633, just about 15 dB, the top of this converter's
// range.
constexpr int kQpskPalLeastNoise = 5633;

constexpr Piece kQpskCurve[] = {
    {2550, 37.53, 0.0073},  {2730, 33.25, 0.00562}, {2925, 31.93, 0.00514},   {3160, 29.27, 0.00423},
    {3420, 28.23, 0.0039},  {3750, 25.22, 0.00302}, {4090, 24.96, 0.00295},   {4485, 23.16, 0.00251},
    {4865, 23.65, 0.00262}, {5475, 19.03, 0.00165}, {6005, 20.29, 0.00188},   {6585, 19.39, 0.00173},
    {7140, 19.92, 0.00181}, {7820, 17.49, 0.00147}, {INT_MAX, 18.2, 0.00156},
};
constexpr int kQpskLeastNoise = 2400;

// No INT_MAX row closes this curve, so a caller must keep the noise below the last end, 109.
constexpr Piece kDvbs2Curve[] = {
    {23, 26.66667, 0.33333}, {30, 24.5, 0.25},         {34, 20.85714, 0.14287}, {41, 19.55556, 0.11111},
    {50, 19.0, 0.1},         {60, 18.0, 0.08333},      {72, 16.8, 0.06667},     {87, 15.14268, 0.04762},
    {108, 14.5, 0.04167},    {109, 12.77142, 0.02857},
};
constexpr int kDvbs2NoiseHighBits = 0x07;

struct Point {
    int noise;
    int tenths;
};

// Noise falls while tenths of a dB rise; the search and the interpolation rely on both.
constexpr Point kDvbsPoints[] = {
    {9600, 15},  {9450, 20},  {9000, 30},  {8600, 40},  {8195, 50},  {7632, 60},  {6992, 70},
    {6352, 80},  {5728, 90},  {5184, 100}, {4656, 110}, {4224, 120}, {3780, 130}, {3424, 140},
    {3104, 150}, {2816, 160}, {2544, 170}, {2336, 180}, {2128, 190}, {1952, 200},
};

constexpr double kBeyondRange = 0.1;

double Follow(std::span<const Piece> curve, int noise) {
    // A noise equal to an end belongs to the next piece: 6005 on the PAL curve uses 24.69 and
    // 0.00173.
    const Piece& piece = *std::ranges::upper_bound(curve, noise, {}, &Piece::end);
    return piece.offset - piece.slope * noise;
}

}  // namespace

std::optional<float> QpskPalCn(int noise) {
    return noise < kQpskPalLeastNoise ? std::nullopt : std::optional<float>(Follow(kQpskPalCurve, noise));
}

std::optional<float> QpskCn(int noise) {
    return noise < kQpskLeastNoise ? std::nullopt : std::optional<float>(Follow(kQpskCurve, noise));
}

double DvbsCn(int noise) {
    const Point* better = std::ranges::find_if(kDvbsPoints, [=](Point point) { return point.noise < noise; });
    if (better == std::begin(kDvbsPoints))
        return kLowestDvbsCn - kBeyondRange;
    if (better == std::end(kDvbsPoints))
        return kHighestCn + kBeyondRange;
    const Point& worse = better[-1];
    // Multiplying before the integer division keeps the fraction. For noise 9300, between 9450
    // (2.0 dB) and 9000 (3.0 dB), it is 10 * -150 / -450 = 3, giving 2.3 dB.
    const int gain = (better->tenths - worse.tenths) * (noise - worse.noise) / (better->noise - worse.noise);
    return (worse.tenths + gain) / 10.0;
}

std::optional<double> Dvbs2Cn(const GroupMeasurement& measurement) {
    const int noise = measurement.word3;
    if (noise < kDvbs2LeastNoise)
        return kHighestCn + kBeyondRange;
    if (noise < std::span(kDvbs2Curve).back().end)
        return Follow(kDvbs2Curve, noise);

    // The low three bits of word2 extend word3 upwards, and its high byte is the amplitude. With
    // word2 0x6400 and word3 1000, 1000 / 100² is 0.1, hence 10 dB.
    const double noisePower = (measurement.word2 & kDvbs2NoiseHighBits) << 16 | noise;
    const double amplitude = HighByte(measurement.word2);
    if (amplitude == 0)
        return std::nullopt;
    return -10 * std::log10(noisePower / (amplitude * amplitude));
}

}  // namespace nexo
