/*
 * Narrows the lower face by refilling a band around the jaw line from positions nearer the band's
 * outer rim, for a positive Amount. The outline is cut into runs inside the frame, each run gets
 * an inner and an outer contour, and the quadrilaterals between the two become cells. Each cell
 * takes its own copy of the picture, which a remapping sub-effect warps through the inverse
 * bilinear solve of Quad::Source. Results are written back only after the last cell is warped, so
 * no cell reads a neighbour's output. Quad::Prepare must run before Quad::Source, which reads the
 * coefficients it stores.
 */
#include <ImageFx/Effects/FaceThinning.h>

#include "Composite/SubEffects.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectFaceThinning.h>
#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace FaceThinningGeometry {

// Weights grow linearly from the start of a run to its middle and fall again, so the band is
// widest there. A weight equal to the smallest step 1/M is halved: 5 points give M = 3 and 1/6,
// 2/3, 1, 2/3, 1/6. With an even count the far end is not mirrored: 4 points give 1/6, 2/3, 1,
// 2/3.
std::vector<double> ContourWeights(std::size_t m)
{
    const double M = static_cast<double>(m / 2 + 1);
    std::vector<double> weights(m);
    for (std::size_t i = 0; i < m; ++i) {
        const double t = 1.0 - std::fabs((M - static_cast<double>(i + 1)) / M);
        weights[i] = std::fabs(t - 1.0 / M) < 1e-5 ? t / 2.0 : t;
    }
    return weights;
}

// Moves each point along its ray from (cx, cy), outward for a positive k and inward for a negative
// one. The result keeps the count and order of the run, which lets the caller pair inner and outer
// points by index.
std::vector<Point> CalculateAdditionalContour(const std::vector<Point>& run, int cx, int cy, double k,
                                              int width, int height)
{
    const std::vector<double> weights = ContourWeights(run.size());
    const double M = static_cast<double>(run.size() / 2 + 1);
    std::vector<Point> moved;
    moved.reserve(run.size());
    for (std::size_t i = 0; i < run.size(); ++i) {
        const Point& p = run[i];
        const double t = 1.0 - std::fabs((M - static_cast<double>(i + 1)) / M);
        double kk = k;
        Point q;
        // The scale that puts the point on an edge leaves it inside after truncation toward the centre; the
        // bound and the clamp keep a centre outside the frame from looping.
        for (int attempt = 0;; ++attempt) {
            // With k = 0.15, weight 1 and a centre at 100, x = 195 goes to 100 + trunc(95 * 1.15)
            // = 209.
            const double scale = 1.0 + kk * weights[i];
            q = Point(cx + static_cast<int>(std::trunc((p.x - cx) * scale)),
                      cy + static_cast<int>(std::trunc((p.y - cy) * scale)));
            const bool inside = q.x >= 0 && q.x <= width && q.y >= 0 && q.y <= height;
            if (inside || attempt == 8 || t <= 0.0)
                break;
            double edge, coordinate, centre;
            // One axis is corrected per attempt, x before y; a point still past the other edge is
            // dealt with on the next one.
            if (q.x < 0 || q.x > width) {
                edge = q.x < 0 ? 0.0 : width;
                coordinate = p.x;
                centre = cx;
            } else {
                edge = q.y < 0 ? 0.0 : height;
                coordinate = p.y;
                centre = cy;
            }
            // No scale can move a coordinate that equals the centre, and the division below would
            // be by zero.
            if (coordinate == centre)
                break;
            // Solves edge = centre + (coordinate - centre) * (1 + kk * t). In a frame 200 wide, x
            // = 195 around 100 needs the scale 100 / 95, so kk is about 0.053 and the next attempt
            // lands on 200, or on 199 if rounding falls short.
            kk = ((edge - centre) / (coordinate - centre) - 1.0) / t;
        }
        q.x = std::clamp(q.x, 0, width);
        q.y = std::clamp(q.y, 0, height);
        moved.push_back(q);
    }
    return moved;
}

// Splits the outline in two halves and cuts each wherever a point leaves the frame, dropping that
// point. Coordinates equal to width or height still count as inside, as in the contour
// calculation.
std::vector<std::vector<Point>> OutlineRuns(const std::vector<Point>& outline, int width, int height)
{
    std::vector<std::vector<Point>> runs;
    const std::size_t n = outline.size();
    if (n == 0)
        return runs;
    const std::size_t middle = n / 2;
    // The middle point belongs to both halves so that their bands meet: 5 points give 0 to 2 and 2
    // to 4.
    const std::pair<std::size_t, std::size_t> ranges[2] = {{0, middle}, {middle, n - 1}};
    for (const auto& range : ranges) {
        std::vector<Point> run;
        for (std::size_t i = range.first; i <= range.second; ++i) {
            const Point& p = outline[i];
            if (p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) {
                run.push_back(p);
            } else {
                // This may add an empty run, for instance when two neighbouring points are
                // outside; callers have to check the size.
                runs.push_back(run);
                run.clear();
            }
        }
        if (!run.empty())
            runs.push_back(run);
    }
    return runs;
}

namespace {

double TriangleArea(const Point& a, const Point& b, const Point& c)
{
    // The casts make the products double, so large coordinates do not overflow int.
    const double cross =
        static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
    return std::fabs(cross) / 2.0;
}

}  // namespace

// Splits the cell along the diagonal from p[1] to p[2]. Inside compares against the stored area,
// so this has to run again after a corner changes shape; moving all corners together leaves it
// valid.
void Quad::ComputeArea()
{
    area = TriangleArea(p[2], p[0], p[1]) + TriangleArea(p[2], p[3], p[1]);
}

// A point in a convex cell forms four triangles with the sides that add up to the cell's area, and
// a point outside gives more. In a 10 by 10 square, (5, 5) gives 100, while (12, 5) gives 25 + 10
// + 25 + 60 = 120. Points on a side count as inside.
bool Quad::Inside(double x, double y) const
{
    auto part = [x, y](const Point& a, const Point& b) {
        return std::fabs((a.x - x) * (b.y - y) - (a.y - y) * (b.x - x)) / 2.0;
    };
    return std::fabs(area - (part(p[0], p[1]) + part(p[1], p[3]) + part(p[3], p[2]) + part(p[2], p[0]))) <
           1e-5;
}

void Quad::Prepare()
{
    // This sum is the coefficient e, and the quadratic in Source divides by 2 * e * h. Shifting
    // one corner by a pixel makes e equal to 1, at the price of a slightly different area.
    if (p[0].x + p[3].x - p[1].x - p[2].x == 0) {
        p[0].x += 1;
        ComputeArea();
    }
    const int x0 = p[0].x, y0 = p[0].y, x1 = p[1].x, y1 = p[1].y;
    const int x2 = p[2].x, y2 = p[2].y, x3 = p[3].x, y3 = p[3].y;
    // The first two values are cross products of opposite sides: g is zero when sides 0-1 and 2-3
    // are parallel, h when 0-2 and 1-3 are. Source reads the array by position, so the order
    // matters.
    const int values[8] = {(x1 - x0) * (y3 - y2) - (y1 - y0) * (x3 - x2),
                           (y2 - y0) * (x3 - x1) - (x2 - x0) * (y3 - y1),
                           x2 - x0,
                           x1 - x0,
                           y2 - y0,
                           y1 - y0,
                           x0 - x1 - x2 + x3,
                           y0 - y1 - y2 + y3};
    std::copy(values, values + 8, coefficients);
}

// Finds s (along the outline) and t (inner to outer contour) with X = a*s + b*t + e*s*t and Y =
// c*s + d*t + f*s*t, bends t by the exponent and evaluates the same formula again. The pixel has
// to be in the coordinates of the corners. Pixels outside the cell, or without a usable solution,
// map to themselves.
std::pair<float, float> Quad::Source(int px, int py, double exponent) const
{
    const std::pair<float, float> same(static_cast<float>(px), static_cast<float>(py));
    if (!Inside(px, py))
        return same;
    const double g = coefficients[0], h = coefficients[1], b = coefficients[2];
    const double a = coefficients[3], d = coefficients[4], c = coefficients[5];
    const double e = coefficients[6], f = coefficients[7];
    const double x0 = p[0].x, y0 = p[0].y;
    const double X = px - x0, Y = py - y0;
    const double F = X * f - Y * e;
    double s, t;
    // Eliminating the product s*t leaves F = g*s - h*t. With both zero the cell is a parallelogram
    // and the system is linear; with one zero, F gives one unknown directly.
    if (g == 0 && h == 0) {
        const double D = d * a - b * c;
        if (D == 0)
            return same;
        t = (Y * a - X * c) / D;
        s = (X * d - Y * b) / D;
    } else if (h == 0) {
        const double den = g * d + f * F;
        if (den == 0)
            return same;
        s = F / g;
        t = (Y * g - F * c) / den;
    } else if (g == 0) {
        const double den = h * a - e * F;
        if (den == 0)
            return same;
        t = -F / h;
        s = (X * h + F * b) / den;
    } else {
        // Putting s = (h*t + F) / g into the equation for X gives I*t*t + J*t + (F*a - X*g) = 0.
        const double I = e * h;
        const double J = e * F + h * a + g * b;
        const double discriminant = J * J - 4.0 * I * (F * a - X * g);
        if (discriminant < 0 || I == 0)
            return same;
        const double K = std::sqrt(discriminant);
        const double t1 = (K - J) / (2 * I), s1 = (h * t1 + F) / g;
        const double t2 = (-J - K) / (2 * I), s2 = (h * t2 + F) / g;
        auto valid = [](double v) { return v >= -1e-5 && v <= 1 + 1e-5; };
        auto penalty = [](double v) { return v < -1e-5 ? v * v : v > 1 + 1e-5 ? (v - 1) * (v - 1) : 0.0; };
        bool first;
        // Only a root with both s and t in 0..1 lies in the cell. If rounding rules out both, the
        // one that misses the range by less is taken.
        if (valid(s1) && valid(t1))
            first = true;
        else if (valid(s2) && valid(t2))
            first = false;
        else
            first = penalty(s1) + penalty(t1) < penalty(s2) + penalty(t2);
        s = first ? s1 : s2;
        t = first ? t1 : t2;
    }
    if (!std::isfinite(s) || !std::isfinite(t))
        return same;
    s = std::clamp(s, 0.0, 1.0);
    // The ends 0 and 1 stay fixed, so the picture remains joined at both contours. With exponent
    // 0.65, t = 0.25 becomes about 0.41, so the pixel is taken from farther out.
    t = std::pow(std::clamp(t, 0.0, 1.0), exponent);
    const double sx = x0 + a * s + b * t + e * s * t;
    const double sy = y0 + c * s + d * t + f * s * t;
    return {static_cast<float>(std::round(sx)), static_cast<float>(std::round(sy))};
}

}  // namespace FaceThinningGeometry

namespace {

using FaceThinningGeometry::Point;

// Slims the lower face by warping a band of cells along the jaw line.
class FaceThinning : public EffectBaseOneInput<SettingsEffectFaceThinning>
{
public:
    // A cell of the band with its box (frame coordinates) and its warped image.
    struct Cell : FaceThinningGeometry::Quad
    {
        int left = 0, top = 0, right = 0, bottom = 0;
        // Stays null when the box is empty, and WriteBack then skips the cell.
        SP<IDataVideo> frame;
    };

    // The parameters are moved into the base, so the sub-effects are made through
    // GetEffectFactory().
    FaceThinning(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectFaceThinning(Face::Outline())),
          m_remapping(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectRemapping::CLASS_ID)),
          m_remapSettings(SettingsEffectRemapping::MapFunction()),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override { return std::fabs(GetCurrentSettings().Amount) <= 1e-5; }

    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        const SettingsEffectFaceThinning& s = GetCurrentSettings();
        m_cells.clear();
        if (s.Outline.empty())
            return;
        const int format = frame->GetPixelFormat();
        const PixFmtDescription* description = PixFmtDescription::Find(format);
        if (!description || description->bytesPerPixel[0] < 3)
            BOOST_THROW_EXCEPTION(
                AddStack(EffectException(GetEffectId() + ": the frame needs three bytes per pixel")));
        // The converter is set up again only when the frame format changes.
        if (format != m_format) {
            m_format = format;
            SettingsColorspaceConverter converter(std::vector<int>{format}, true);
            converter.SetPadColor(0, 0, 0);
            m_converter->SetSettings(converter);
        }
        const int W = static_cast<int>(frame->GetFrameInfo()->width);
        const int H = static_cast<int>(frame->GetFrameInfo()->height);

        int minX = s.Outline[0].x, maxX = minX, minY = s.Outline[0].y;
        for (const Point& p : s.Outline) {
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
        }
        // The centre is halfway across the outline at its topmost y, so points at that height move
        // only sideways.
        const int cx = minX + (maxX - minX) / 2;
        const int cy = minY;

        for (const std::vector<Point>& run : FaceThinningGeometry::OutlineRuns(s.Outline, W, H)) {
            // Three points give at least two cells, so the accesses to the first and last cell
            // below are valid.
            if (run.size() < 3)
                continue;
            // At weight 1, a point 100 pixels from the centre gets an outer point at 115 and an
            // inner one at 80.
            const std::vector<Point> outer =
                FaceThinningGeometry::CalculateAdditionalContour(run, cx, cy, 0.15, W, H);
            const std::vector<Point> inner =
                FaceThinningGeometry::CalculateAdditionalContour(run, cx, cy, -0.2, W, H);
            const std::size_t first = m_cells.size();
            for (std::size_t j = 0; j + 1 < run.size(); ++j) {
                Cell cell;
                cell.p[0] = inner[j];
                cell.p[1] = inner[j + 1];
                cell.p[2] = outer[j];
                cell.p[3] = outer[j + 1];
                cell.left = cell.right = cell.p[0].x;
                cell.top = cell.bottom = cell.p[0].y;
                for (const Point& p : cell.p) {
                    cell.left = std::min(cell.left, p.x);
                    cell.right = std::max(cell.right, p.x);
                    cell.top = std::min(cell.top, p.y);
                    cell.bottom = std::max(cell.bottom, p.y);
                }
                cell.ComputeArea();
                m_cells.push_back(cell);
            }
            // The outer corners at both ends are pulled back to the outline, which tapers the
            // band. They lie between the inner and outer points, so the boxes still cover them.
            m_cells[first].p[2] = run.front();
            m_cells[first].ComputeArea();
            m_cells.back().p[3] = run.back();
            m_cells.back().ComputeArea();
        }

        const double exponent = 1.0 - 0.35 * s.Amount;
        for (Cell& cell : m_cells)
            Warp(*frame, cell, exponent);
        WriteBack(*frame, description->bytesPerPixel[0]);
    }

private:
    void Warp(const IDataVideo& frame, Cell& cell, double exponent)
    {
        // From here on the corners are relative to the box, matching the pixel coordinates of the
        // cropped copy.
        for (Point& p : cell.p) {
            p.x -= cell.left;
            p.y -= cell.top;
        }
        // Right and bottom are exclusive, so a corner at the frame's width still gives a region
        // within the frame.
        const int width = cell.right - cell.left;
        const int height = cell.bottom - cell.top;
        if (width <= 0 || height <= 0)
            return;
        SP<IDataVideo> region = frame.Clone(IDataVideo::ShareData);
        region->SetRegion(static_cast<std::uint32_t>(cell.left), static_cast<std::uint32_t>(cell.top),
                          static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height));
        cell.frame = region->Clone(IDataVideo::CopyDataCompact);

        cell.Prepare();
        m_remapSettings.Map = CreateCellLUT(cell, exponent);
        m_remapping->SetSettings(m_remapSettings);
        m_remapping->Process(cell.frame);
    }

    // Output pixel -> source position: the solve of a copy of the cell.
    static SettingsEffectRemapping::MapFunction CreateCellLUT(const Cell& cell, double exponent)
    {
        // Copying only the Quad part keeps the map independent of m_cells and leaves out the frame
        // reference.
        const FaceThinningGeometry::Quad quad = cell;
        return [quad, exponent](int px, int py) { return quad.Source(px, py, exponent); };
    }

    void WriteBack(IDataVideo& frame, int bytesPerPixel)
    {
        const Plane out = frame.GetPlane(0);
        for (Cell& cell : m_cells) {
            if (!cell.frame)
                continue;
            if (cell.frame->GetPixelFormat() != m_format)
                m_converter->Process(cell.frame);
            const ConstPlane in = static_cast<const IDataVideo&>(*cell.frame).GetPlane(0);
            const int inBytes = PixFmtDescription::Find(cell.frame->GetPixelFormat())->bytesPerPixel[0];
            const auto width = static_cast<int>(cell.frame->GetFrameInfo()->width);
            const auto height = static_cast<int>(cell.frame->GetFrameInfo()->height);
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* src = in.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                std::uint8_t* dst = out.GetOffsetPtr(0, static_cast<std::uint32_t>(cell.top + y));
                for (int x = 0; x < width; ++x) {
                    // Boxes of neighbouring cells overlap, so only pixels within the cell itself
                    // are written. Three bytes are copied; a fourth keeps the frame's value.
                    if (cell.Inside(x, y))
                        std::copy_n(src + x * inBytes, 3, dst + (cell.left + x) * bytesPerPixel);
                }
            }
        }
    }

    SP<IOneInputEffectVideo> m_remapping;
    SettingsEffectRemapping m_remapSettings;
    std::vector<Cell> m_cells;
    SP<IOneInputEffectVideo> m_converter;
    int m_format = -1;
    RefCountImpl m_refCount;
};

}  // namespace

SP<IOneInputEffectVideo> CreateFaceThinning(const SP<const IEffectFactory>& effectFactory,
                                            const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new FaceThinning(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
