#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/Point.h>

#include <BaseRuntime/RefCount/SP.h>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {

// The face slimming: along the jaw line of the settings' outline a band of cells between an inner contour
// (pulled toward the face's top centre) and an outer one (pushed away) is warped so that the jaw moves
// inward while the band's edges stay. Only the first three bytes of a pixel change; frames of fewer than
// three bytes per pixel are refused (EffectException). An amount within 1e-5 of 0 or an empty outline
// leaves the frame alone.
IMAGEFX_EXPORT SP<IOneInputEffectVideo> CreateFaceThinning(const SP<const IEffectFactory>& effectFactory,
                                                           const SP<const IFactoryDataVideo>& frameFactory);

namespace FaceThinningGeometry {

using Point = Geometry::Point<int>;

// Weights of the points of a run of m points: t_i = 1 - |(M - (i + 1)) / M| with M = m div 2 + 1, halved
// where t_i is 1 / M (the first point, and the last one when m is odd).
IMAGEFX_EXPORT std::vector<double> ContourWeights(std::size_t m);

// The run moved along rays from the centre (cx, cy) by the scale 1 + k * weight, truncated toward the
// centre; a point leaving the frame (0..width, 0..height) is put back on the edge it crossed.
IMAGEFX_EXPORT std::vector<Point> CalculateAdditionalContour(const std::vector<Point>& run, int cx, int cy,
                                                             double k, int width, int height);

// The runs of the outline inside the frame: the halves 0 .. n div 2 and n div 2 .. n - 1, each cut at
// points outside 0..width x 0..height (runs of fewer than three points included).
IMAGEFX_EXPORT std::vector<std::vector<Point>> OutlineRuns(const std::vector<Point>& outline, int width,
                                                           int height);

// One cell of the band: P0, P1 on the inner contour, P2, P3 the matching outer points; the quadrilateral
// P0-P1-P3-P2. Bilinear map Q(s, t) = (x0 + a s + b t + e s t, y0 + c s + d t + f s t) sends (0, 0), (1, 0),
// (0, 1), (1, 1) to P0..P3: s runs along the contours, t across the band.
struct IMAGEFX_EXPORT Quad
{
    Point p[4];
    double area = 0.0;
    int coefficients[8] = {};  // g, h, b, a, d, c, e, f

    // Sum of the triangles (P2, P0, P1) and (P2, P3, P1).
    void ComputeArea();
    // On the edges counts as inside.
    bool Inside(double x, double y) const;
    // Moves x0 by one when x0 + x3 = x1 + x2 (so that e is not 0) and computes the coefficients.
    void Prepare();
    // Where pixel (x, y) takes its colour from: inside, the place across the band t bent to t^exponent
    // (rounded, halves away from zero); outside or where the map cannot be solved, the pixel itself.
    std::pair<float, float> Source(int x, int y, double exponent) const;
};

}  // namespace FaceThinningGeometry
}  // namespace Proc
}  // namespace Zelbor
