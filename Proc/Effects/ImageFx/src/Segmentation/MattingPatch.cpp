/*
 * Cuts a trimap into patches around its uncertain band and estimates an alpha for each uncertain
 * pixel of a patch. FindPatches feeds regions to Subdivide, level by level, until each is final,
 * dropped or split. ProcessMatting then takes one patch, gathers known pixels as foreground and
 * background samples, sorts them by brightness and hands them to a Sampler. The Sampler must be
 * started first; after that, rounds of Propagate and RandomSearch lower the cost of each pixel's
 * stored pair through Evaluate, and the alpha of the last accepted pair is written out.
 */
#include <ImageFx/Segmentation/MattingPatch.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <random>

namespace Zelbor {
namespace Proc {
namespace Matting {
namespace {

// Each round ends in one progress step, so the caller's step count per patch has to be this number
// plus one for the set-up.
constexpr int ROUNDS = 10;

using Point = Geometry::Point<int>;

// One pixel's best pair so far.
struct MattingSample
{
    // Both are indices into the Sampler's sorted lists, not pixel positions, so they mean
    // something only while those lists keep their order.
    std::int32_t foreground = 0;
    std::int32_t background = 0;
    // Distances to the nearest sample of each kind, set once by Start and used as divisors in
    // Evaluate. Samples are known pixels and the owner is an uncertain one, so they never coincide
    // and the distance is at least 1.
    float foregroundDistance = 0.0f;
    float backgroundDistance = 0.0f;
    float cost = 0.0f;
    // Stays 0 until Evaluate accepts a pair, so a pixel whose tried pairs all had equal colours
    // comes out as 0.
    float alpha = 0.0f;
};

using Colour = std::array<float, 3>;

// Read-only access to a patch of the trimap and of the image.
class PatchView
{
public:
    // The image's format must be a known one with at least three bytes a pixel in plane 0, since
    // the lookup is used directly and the readers below take bytes 0 to 2.
    PatchView(const IDataVideo& trimap, const IDataVideo& image)
        : m_trimap(trimap.GetPlane(0)),
          m_image(image.GetPlane(0)),
          m_imageBytes(PixFmtDescription::Find(image.GetPixelFormat())->bytesPerPixel[0]),
          width(static_cast<int>(image.GetFrameInfo()->width)),
          height(static_cast<int>(image.GetFrameInfo()->height))
    {
    }

    std::uint8_t Trimap(int x, int y) const
    {
        return *m_trimap.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    }
    Colour ColourAt(const Point& p) const
    {
        // The horizontal offset counts bytes, not pixels: with 4 bytes a pixel, x = 10 starts at
        // byte 40.
        const std::uint8_t* pixel = m_image.GetOffsetPtr(static_cast<std::uint32_t>(p.x * m_imageBytes),
                                                         static_cast<std::uint32_t>(p.y));
        return {static_cast<float>(pixel[0]), static_cast<float>(pixel[1]), static_cast<float>(pixel[2])};
    }
    // Serves only as a sort key, from 0 to 765; bytes 200, 100 and 50 give 350.
    int Intensity(const Point& p) const
    {
        const std::uint8_t* pixel = m_image.GetOffsetPtr(static_cast<std::uint32_t>(p.x * m_imageBytes),
                                                         static_cast<std::uint32_t>(p.y));
        return pixel[0] + pixel[1] + pixel[2];
    }

private:
    ConstPlane m_trimap;
    ConstPlane m_image;
    int m_imageBytes;

public:
    const int width;
    const int height;
};

float Distance(const Point& a, const Point& b)
{
    const float dx = static_cast<float>(a.x - b.x);
    const float dy = static_cast<float>(a.y - b.y);
    return std::sqrt(dx * dx + dy * dy);
}

// A plain scan over the whole list. For an empty list it would give the largest float, but
// ProcessMatting goes no further when either list is empty.
float Nearest(const Point& p, const std::vector<Point>& samples)
{
    float best = std::numeric_limits<float>::max();
    for (const Point& s : samples)
        best = std::min(best, Distance(p, s));
    return best;
}

// The global sampling search of one patch.
class Sampler
{
public:
    // Keeps a reference to the view, which must therefore outlive the sampler. Both lists must
    // hold at least one point, or the index ranges in Start would end at -1.
    Sampler(const PatchView& view, std::vector<Point> foreground, std::vector<Point> background)
        : m_view(view),
          m_foreground(std::move(foreground)),
          m_background(std::move(background)),
          m_samples(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height))
    {
    }

    MattingSample& At(int x, int y)
    {
        // Row by row: in a patch 100 pixels wide, (5, 2) is entry 205.
        return m_samples[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_view.width) +
                         static_cast<std::size_t>(x)];
    }

    bool Uncertain(int x, int y) const { return m_view.Trimap(x, y) == TRIMAP_UNCERTAIN; }

    // Random starting pairs and the distances to the nearest samples.
    void Start(std::mt19937& engine)
    {
        std::uniform_int_distribution<int> pickForeground(0, static_cast<int>(m_foreground.size()) - 1);
        std::uniform_int_distribution<int> pickBackground(0, static_cast<int>(m_background.size()) - 1);
        for (int y = 0; y < m_view.height; ++y) {
            for (int x = 0; x < m_view.width; ++x) {
                if (!Uncertain(x, y))
                    continue;
                MattingSample& s = At(x, y);
                s.foreground = pickForeground(engine);
                s.background = pickBackground(engine);
                s.foregroundDistance = Nearest(Point(x, y), m_foreground);
                s.backgroundDistance = Nearest(Point(x, y), m_background);
                // The starting pair is not scored here. With the cost at its maximum, the first
                // scored pair with two different colours is accepted, however poor.
                s.cost = std::numeric_limits<float>::max();
            }
        }
    }

    // Tries the pair (f, b) for pixel (x, y); it replaces the stored one only when strictly cheaper.
    void Evaluate(int x, int y, int f, int b)
    {
        const Point p(x, y);
        const Point& fp = m_foreground[static_cast<std::size_t>(f)];
        const Point& bp = m_background[static_cast<std::size_t>(b)];
        const Colour I = m_view.ColourAt(p);
        const Colour F = m_view.ColourAt(fp);
        const Colour B = m_view.ColourAt(bp);
        float dot = 0.0f;
        float norm = 0.0f;
        for (int c = 0; c < 3; ++c) {
            // Projects the pixel's colour onto the line from B to F. With B = (0, 0, 0), F = (200,
            // 0, 0) and I = (50, 0, 0), dot is 10000 and norm 40000, so alpha is 0.25.
            dot += (I[c] - B[c]) * (F[c] - B[c]);
            norm += (F[c] - B[c]) * (F[c] - B[c]);
        }
        if (norm == 0.0f)
            return;  // equal colours say nothing about the pixel's position between them
        // A colour beyond either end is held to that end, and the residual then grows by the
        // overshoot: I = (250, 0, 0) in the same example gives alpha 1 and a residual of 2500.
        const float alpha = std::clamp(dot / norm, 0.0f, 1.0f);
        float residual = 0.0f;
        for (int c = 0; c < 3; ++c) {
            const float d = I[c] - (alpha * F[c] + (1.0f - alpha) * B[c]);
            residual += d * d;
        }
        MattingSample& s = At(x, y);
        // Colour error plus how far each sample lies, relative to the nearest one of its kind.
        // Each ratio is at least 1, so a perfect colour match with both nearest samples costs 2,
        // and a foreground sample twice as far raises that to 3.
        const float cost = std::sqrt(residual) + Distance(p, fp) / s.foregroundDistance +
                           Distance(p, bp) / s.backgroundDistance;
        if (cost < s.cost) {
            s.foreground = f;
            s.background = b;
            s.cost = cost;
            s.alpha = alpha;
        }
    }

    // Offers each uncertain pixel the pairs of its neighbours, since pixels side by side tend to
    // share good samples. Results are stored at once, so a pixel later in the order can pick up a
    // pair improved earlier in the same pass.
    void Propagate(const std::vector<Point>& order)
    {
        for (const Point& p : order) {
            if (!Uncertain(p.x, p.y))
                continue;
            // The window includes the pixel itself, and that is how the random pair from Start
            // gets its first score.
            for (int ny = p.y - 1; ny <= p.y + 1; ++ny) {
                for (int nx = p.x - 1; nx <= p.x + 1; ++nx) {
                    if (nx < 0 || ny < 0 || nx >= m_view.width || ny >= m_view.height || !Uncertain(nx, ny))
                        continue;
                    // Known neighbours were skipped above because Start gave them no pair.
                    const MattingSample neighbour = At(nx, ny);
                    Evaluate(p.x, p.y, neighbour.foreground, neighbour.background);
                }
            }
        }
    }

    // Tries pairs at random index offsets from the current best, with a range that halves each
    // time. The lists are sorted by brightness, so a small offset leads to a sample of similar
    // brightness.
    void RandomSearch(std::mt19937& engine)
    {
        const std::size_t longest = std::max(m_foreground.size(), m_background.size());
        // With one sample of each kind there is no other pair to try.
        if (longest <= 1)
            return;
        const auto w = static_cast<float>(longest);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        const auto fCount = static_cast<long long>(m_foreground.size());
        const auto bCount = static_cast<long long>(m_background.size());
        for (int y = 0; y < m_view.height; ++y) {
            for (int x = 0; x < m_view.width; ++x) {
                if (!Uncertain(x, y))
                    continue;
                float r = w;
                int k = 1;
                do {
                    const auto di = static_cast<long long>(unit(engine) * r);
                    const auto dj = static_cast<long long>(unit(engine) * r);
                    // Read again on each try, so the offset starts from a pair accepted a moment
                    // ago.
                    const MattingSample& s = At(x, y);
                    const long long f = s.foreground + di;
                    const long long b = s.background + dj;
                    // A pair that falls outside either list is skipped, not moved to the end of
                    // the list.
                    if (f >= 0 && f < fCount && b >= 0 && b < bCount)
                        Evaluate(x, y, static_cast<int>(f), static_cast<int>(b));
                    // Computed from the full range each time: for 10 samples the ranges are 10, 5,
                    // 2.5 and 1.25, and 0.625 ends the loop after four tries.
                    r = static_cast<float>(std::pow(0.5, k) * static_cast<double>(w));
                    ++k;
                } while (r > 1.0f);
            }
        }
    }

private:
    const PatchView& m_view;
    std::vector<Point> m_foreground;
    std::vector<Point> m_background;
    std::vector<MattingSample> m_samples;
};

// A quadrant of a region: its number (0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right) and its
// trimap statistics, the boxes in whole-frame coordinates.
struct Quadrant
{
    int index = 0;
    PatchInfo info;
};

// Says whether a region can stand as a patch of its own. The zero tests come first, so the total
// is above zero when it is used as a divisor. Of 1000 counted pixels, more than 50 must be
// background and more than 100 foreground.
bool IsGoodRegion(const PatchInfo& info)
{
    const double all = static_cast<double>(info.uncertain + info.background + info.foreground);
    return info.uncertain != 0 && info.background != 0 && info.foreground != 0 &&
           info.background / all > 0.05 && info.foreground / all > 0.1;
}

bool AreAdjacent(int a, int b)
{
    // The two diagonal pairs, 0 with 3 and 1 with 2, are exactly those whose numbers add up to 3.
    return a != b && a + b != 3;
}

// Both sets of boxes must already be in whole-frame coordinates; boxes counted from each
// quadrant's own corner would not fit together.
PatchInfo Merged(const PatchInfo& a, const PatchInfo& b)
{
    PatchInfo m;
    m.uncertain = a.uncertain + b.uncertain;
    m.background = a.background + b.background;
    m.foreground = a.foreground + b.foreground;
    m.uncertainBox = a.uncertainBox.Union(b.uncertainBox);
    m.backgroundBox = a.backgroundBox.Union(b.backgroundBox);
    m.foregroundBox = a.foregroundBox.Union(b.foregroundBox);
    return m;
}

SP<IDataVideo> RestrictedRegion(const IDataVideo& frame, const CropInfo& r)
{
    SP<IDataVideo> part = frame.Clone(IDataVideo::ShareData);
    part->SetRegion(r.left, r.top, r.Width(), r.Height());
    return part;
}

// Turns a box counted from a region's corner into whole-frame coordinates: columns 3 to 7 in a
// region starting at column 100 become 103 to 107.
CropInfo Moved(const CropInfo& box, const CropInfo& to)
{
    if (box.IsEmpty())
        return box;
    return CropInfo(box.left + to.left, box.right + to.left, box.top + to.top, box.bottom + to.top);
}

// The region handed on to the next pass for a quadrant or a merged pair: its uncertain box when that box
// itself holds background and foreground to sample from (a curved band); otherwise (a straight band fills
// its box with uncertain pixels only) the quadrant's or pair's whole extent, so that the band keeps the
// known pixels on both of its sides.
CropInfo HandedOn(const IDataVideo& trimap, const PatchInfo& info)
{
    // The uncertain box must be in whole-frame coordinates. Subdivide only passes regions that
    // have uncertain pixels, so there is a box to look into.
    const PatchInfo inBox = GetPatchInfo(*RestrictedRegion(trimap, info.uncertainBox));
    if (inBox.background != 0 && inBox.foreground != 0)
        return info.uncertainBox;
    return info.uncertainBox.Union(info.backgroundBox).Union(info.foregroundBox);
}

}  // namespace

// Counts and boxes are relative to the frame or view passed in. Bytes other than the three trimap
// values are left out of both.
PatchInfo GetPatchInfo(const IDataVideo& trimap)
{
    PatchInfo info;
    const ConstPlane plane = trimap.GetPlane(0);
    const std::uint32_t width = trimap.GetFrameInfo()->width;
    for (std::uint32_t y = 0; y < plane.rows; ++y) {
        const std::uint8_t* row = plane.GetOffsetPtr(0, y);
        for (std::uint32_t x = 0; x < width && x < plane.widthBytes; ++x) {
            if (row[x] == TRIMAP_UNCERTAIN) {
                ++info.uncertain;
                info.uncertainBox.Apart(x, y);
            } else if (row[x] == TRIMAP_BACKGROUND) {
                ++info.background;
                info.backgroundBox.Apart(x, y);
            } else if (row[x] == TRIMAP_FOREGROUND) {
                ++info.foreground;
                info.foregroundBox.Apart(x, y);
            }
        }
    }
    return info;
}

std::vector<Geometry::Point<int>> FindBoundaryPixels(const IDataVideo& trimap, std::uint8_t value,
                                                     std::uint8_t neighbour)
{
    std::vector<Point> points;
    const ConstPlane plane = trimap.GetPlane(0);
    const int width = static_cast<int>(trimap.GetFrameInfo()->width);
    const int height = static_cast<int>(trimap.GetFrameInfo()->height);
    const auto at = [&](int x, int y) {
        return *plane.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
    };
    // The outermost rows and columns are left out so that all four neighbours exist. A patch less
    // than three pixels wide or high therefore yields no points.
    for (int y = 1; y <= height - 2; ++y) {
        for (int x = 1; x <= width - 2; ++x) {
            if (at(x, y) != value)
                continue;
            if (at(x, y - 1) == neighbour || at(x, y + 1) == neighbour || at(x - 1, y) == neighbour ||
                at(x + 1, y) == neighbour)
                points.emplace_back(x, y);
        }
    }
    return points;
}

// On success the trimap pointer is replaced by a new alpha frame of the same size; on false it is
// left as it was.
bool ProcessMatting(const IFactoryDataVideo& frames, Core::IProgressController& progress,
                    SP<IDataVideo>& trimap, const IDataVideo& image)
{
    const PatchView view(*trimap, image);
    std::vector<Point> foreground = FindBoundaryPixels(*trimap, TRIMAP_FOREGROUND);
    std::vector<Point> background = FindBoundaryPixels(*trimap, TRIMAP_BACKGROUND);
    if (foreground.empty() || background.empty())
        return false;

    std::random_device device;
    // Seeded from the random device, so two runs on the same input can give slightly different
    // alphas.
    std::mt19937 draws(device());
    {
        std::uniform_int_distribution<int> column(0, view.width - 1);
        std::uniform_int_distribution<int> row(0, view.height - 1);
        // Fixed before the loop, because the lists grow inside it. 300 foreground and 200
        // background boundary pixels mean 500 draws over the whole patch; those that hit an
        // uncertain pixel add nothing, and the same point can be added twice.
        const std::size_t count = foreground.size() + background.size();
        for (std::size_t i = 0; i < count; ++i) {
            const int x = column(draws);
            const int y = row(draws);
            const std::uint8_t t = view.Trimap(x, y);
            if (t == TRIMAP_FOREGROUND)
                foreground.emplace_back(x, y);
            else if (t == TRIMAP_BACKGROUND)
                background.emplace_back(x, y);
        }
    }
    const auto byIntensity = [&view](const Point& a, const Point& b) {
        return view.Intensity(a) < view.Intensity(b);
    };
    // Sorting has to be finished before the Sampler takes the lists, since its stored pairs are
    // indices into them.
    std::stable_sort(foreground.begin(), foreground.end(), byIntensity);
    std::stable_sort(background.begin(), background.end(), byIntensity);

    std::mt19937 engine(device());
    Sampler sampler(view, std::move(foreground), std::move(background));
    sampler.Start(engine);

    std::vector<Point> order;
    order.reserve(static_cast<std::size_t>(view.width) * static_cast<std::size_t>(view.height));
    for (int y = 0; y < view.height; ++y) {
        for (int x = 0; x < view.width; ++x)
            order.emplace_back(x, y);
    }
    // A stop is noticed here and after each round, so a request takes effect within one round.
    if (progress.CheckForStop())
        return false;
    progress.IncProgress(1);
    for (int round = 0; round < ROUNDS; ++round) {
        if (order.size() > 1)
            std::shuffle(order.begin(), order.end(), engine);
        // Propagation goes first because it scores the starting pairs; the random search then
        // looks around the better ones.
        sampler.Propagate(order);
        sampler.RandomSearch(engine);
        if (progress.CheckForStop())
            return false;
        progress.IncProgress(1);
    }

    SP<IDataVideo> alpha = frames.CreateDataVideo(trimap->GetPixelFormat(), image.GetFrameInfo());
    Plane out = alpha->GetPlane(0);
    for (int y = 0; y < view.height; ++y) {
        std::uint8_t* row = out.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
        for (int x = 0; x < view.width; ++x) {
            const std::uint8_t t = view.Trimap(x, y);
            if (t == TRIMAP_BACKGROUND || t == TRIMAP_FOREGROUND)
                row[x] = t;
            else
                row[x] = static_cast<std::uint8_t>(sampler.At(x, y).alpha * 255.0f);
        }
    }
    // Done last, because the view has been reading the old trimap up to this point.
    trimap = alpha;
    return true;
}

namespace {

// Decides what becomes of one region: it is dropped, added to finals as it stands, or split into
// smaller regions that go to next. Regions are in whole-frame coordinates and area is that of the
// whole frame.
void Subdivide(const IDataVideo& trimap, const CropInfo& r, double area, std::vector<CropInfo>& finals,
               std::vector<CropInfo>& next)
{
    const PatchInfo info = GetPatchInfo(*RestrictedRegion(trimap, r));
    // Nothing to solve, or no background to sample from: no patch is made, and uncertain pixels
    // here keep the value the mask has.
    if (info.uncertain == 0 || info.background == 0)
        return;
    const double all = static_cast<double>(info.uncertain + info.background + info.foreground);
    const double share = static_cast<double>(r.Width()) * r.Height() / area;
    // A region under a tenth of the frame, or with too little of either known kind, is not split
    // any further. It becomes a patch only if it has foreground; without it, it is dropped.
    if (share < 0.1 || info.foreground == 0 || info.background / all <= 0.05 ||
        info.foreground / all <= 0.1) {
        if (info.foreground != 0)
            finals.push_back(r);
        return;
    }

    const std::uint32_t width = r.Width();
    const std::uint32_t height = r.Height();
    // An odd size leaves the extra pixel to the right or bottom half: 101 gives 50 and 51.
    const std::uint32_t hw = width / 2;
    const std::uint32_t hh = height / 2;
    const CropInfo parts[4] = {CropInfo(0, hw, 0, hh), CropInfo(hw, width, 0, hh),
                               CropInfo(0, hw, hh, height), CropInfo(hw, width, hh, height)};
    Quadrant q[4];
    bool complete[4];
    for (int i = 0; i < 4; ++i) {
        const CropInfo& part = parts[i];
        const CropInfo inFrame(r.left + part.left, r.left + part.right, r.top + part.top,
                               r.top + part.bottom);
        q[i].index = i;
        // A part is empty when the region is one pixel wide or high. It then has zero counts and
        // lands among the bad quadrants below.
        q[i].info = part.IsEmpty() ? PatchInfo() : GetPatchInfo(*RestrictedRegion(trimap, inFrame));
        q[i].info.uncertainBox = Moved(q[i].info.uncertainBox, inFrame);
        q[i].info.backgroundBox = Moved(q[i].info.backgroundBox, inFrame);
        q[i].info.foregroundBox = Moved(q[i].info.foregroundBox, inFrame);
        complete[i] = q[i].info.uncertain != 0 && q[i].info.background != 0 && q[i].info.foreground != 0;
    }
    // Each of quadrants 1 and 2 borders both 0 and 3, so this asks for two neighbouring quadrants
    // that hold all three kinds. If only a diagonal pair does, the region stays whole.
    if (!((complete[1] || complete[2]) && (complete[0] || complete[3]))) {
        finals.push_back(r);
        return;
    }

    std::vector<Quadrant> good;
    std::vector<Quadrant> bad;
    for (const Quadrant& c : q) {
        const PatchInfo& i = c.info;
        const bool pureBackground = i.background != 0 && i.uncertain == 0 && i.foreground == 0;
        const bool pureForeground = i.foreground != 0 && i.uncertain == 0 && i.background == 0;
        // Quadrants of a single known kind have nothing to solve and are left out of the split.
        if (pureBackground || pureForeground)
            continue;
        (IsGoodRegion(i) ? good : bad).push_back(c);
    }
    if (good.empty()) {
        finals.push_back(r);
        return;
    }
    // When the bad quadrants are not outnumbered, splitting works only if there are exactly two,
    // side by side, that make a good region together. With 0 and 1 bad and 2 and 3 good, the top
    // half goes on as one region and the lower quadrants go on singly.
    if (bad.size() >= good.size()) {
        if (bad.size() != 2 || !AreAdjacent(bad[0].index, bad[1].index)) {
            finals.push_back(r);
            return;
        }
        const PatchInfo merged = Merged(bad[0].info, bad[1].info);
        if (!IsGoodRegion(merged)) {
            finals.push_back(r);
            return;
        }
        next.push_back(HandedOn(trimap, merged));
        for (const Quadrant& g : good)
            next.push_back(HandedOn(trimap, g.info));
        return;
    }
    // Here the good quadrants outnumber the bad, so there is at most one bad one, and it joins the
    // first good neighbour. With 0 bad, the result is 0 with 1, then 2 and 3 alone.
    std::vector<CropInfo> pairs;
    for (const Quadrant& b : bad) {
        const auto partner = std::find_if(good.begin(), good.end(),
                                          [&b](const Quadrant& g) { return AreAdjacent(b.index, g.index); });
        if (partner == good.end())
            continue;
        pairs.push_back(HandedOn(trimap, Merged(b.info, partner->info)));
        // The partner is removed so that it is not handed on a second time; its statistics have to
        // be merged before this, as erasing ends the iterator's use.
        good.erase(partner);
    }
    next.insert(next.end(), pairs.begin(), pairs.end());
    for (const Quadrant& g : good)
        next.push_back(HandedOn(trimap, g.info));
}

}  // namespace

// The patches around the uncertain band, by recursive quadrant subdivision of the trimap.
std::vector<CropInfo> FindPatches(const IDataVideo& trimap)
{
    const std::uint32_t w = trimap.GetFrameInfo()->width;
    const std::uint32_t h = trimap.GetFrameInfo()->height;
    const double area = static_cast<double>(w) * h;
    std::vector<CropInfo> finals;
    std::vector<CropInfo> regions{CropInfo(0, w, 0, h)};
    // Ends because a region handed on covers at most about half of its parent. Shares of 1, 0.5,
    // 0.25, 0.125 and 0.0625 fall below the 0.1 limit in Subdivide at the fifth level.
    while (!regions.empty()) {
        std::vector<CropInfo> next;
        for (const CropInfo& r : regions)
            Subdivide(trimap, r, area, finals, next);
        // The next level is gathered apart and swapped in afterwards, since adding to the list
        // during the loop over it would invalidate the iteration.
        regions.swap(next);
    }
    return finals;
}

}  // namespace Matting
}  // namespace Proc
}  // namespace Zelbor
