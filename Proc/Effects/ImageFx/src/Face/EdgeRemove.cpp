/*
 * Repairs dark pixels in a band around a line segment, inside a rectangle of the frame and where a
 * mask allows it. The band is cut into steps along the segment, and a smoothed grey image splits
 * the pixels of each step into dark and light. Dark pixels are then shifted towards a colour taken
 * from light pixels of the same and the neighbouring steps, in a working copy. Finally the
 * softened copy is blended into the destination, weighted by the mask, so the splitting must be
 * finished for all steps before the first repair.
 */
#include <ImageFx/Effects/EdgeRemove.h>

#include "Composite/SubEffects.h"
#include "Face/FaceSupport.h"

#include <ImageFx/Framework/EffectBaseVarInput.h>

#include <PictureParams/SettingsEffectEdgeRemove.h>
#include <PictureParams/SettingsEffectGrayscale.h>
#include <PictureParams/SettingsEffectMorphology.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Point.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using EdgePixel = Geometry::Point<int>;
using EdgePosition = std::pair<double, double>;

// Marks of the repair: pixels repaired by a point, and light pixels no later point repairs.
constexpr std::uint8_t EDGE_REPAIRED = 255;
constexpr std::uint8_t EDGE_LIGHT = 127;
// Pixels the repaired box is grown by before softening.
constexpr std::uint32_t EDGE_MARGIN = 3;

// One step along the segment: its band's pixels (dark or not), the smallest grey value among the light
// ones and where it was first met.
struct BandPoint
{
    // Positions and pixels are relative to the rectangle's top left corner, not to the whole
    // frame.
    EdgePosition position;
    std::map<EdgePixel, bool> pixels;
    // Stays 255 when the step has no pixels or no light one below 255. Its weight in the reference
    // colour, 255 - minimum, is then 0, so the default reference pixel (0, 0) contributes nothing.
    int minimum = 255;
    EdgePixel reference{0, 0};
};

// Adds one side (+1 or -1) of the band across the segment at the position to the set; the side stops at
// the first pixel outside the mask or where the mask is 0.
void AddPoints(std::map<EdgePixel, bool>& pixels, const EdgePosition& position, const EdgePosition& direction,
               const Conf::FrameInfo& size, const ConstPlane& mask, int bandLength, int side)
{
    // The plus side takes the centre pixel and the minus side starts one step out, so the centre
    // is visited once. A band length of 1 gives the centre alone.
    for (int i = side > 0 ? 0 : 1; i < bandLength; ++i) {
        // The offset (direction.second, -direction.first) is perpendicular to the segment. The
        // direction is scaled by |dx| + |dy|, so a step is one pixel on an axis but about 0.71 on
        // a diagonal. Neighbouring steps may therefore round to the same pixel, which the map
        // keeps once.
        const int x = static_cast<int>(std::round(position.first + side * i * direction.second));
        const int y = static_cast<int>(std::round(position.second - side * i * direction.first));
        // Check does not test the segment's ends, so positions may lie outside the rectangle; this
        // must come before the mask is read.
        if (x < 0 || y < 0 || x >= static_cast<int>(size.width) || y >= static_cast<int>(size.height))
            return;
        if (*mask.GetOffsetPtr(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)) == 0)
            return;
        pixels.emplace(EdgePixel(x, y), false);
    }
}

SettingsEffectBlur EdgeBlur()
{
    SettingsEffectBlur blur(1);
    blur.SigmaX = 1.0;
    return blur;
}

class EdgeRemove : public EffectBaseVarInput<SettingsEffectEdgeRemove>
{
public:
    EdgeRemove(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseVarInput(std::move(effectFactory), std::move(frameFactory)),
          m_grey(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectGrayscale::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID)),
          m_morphology(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectMorphology::CLASS_ID)),
          m_blur(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBlur::CLASS_ID))
    {
        m_grey->SetSettings(SettingsEffectGrayscale(SettingsEffectGrayscale::METHOD_LUMA));
        // Opening erodes and then dilates, which removes small bright specks that would otherwise
        // raise a band's mean and make ordinary pixels count as dark.
        m_morphology->SetSettings(SettingsEffectMorphology(SettingsEffectMorphology::OPERATION_OPEN, 3,
                                                           SettingsEffectMorphology::KERNEL_RECT, 2));
        m_blur->SetSettings(EdgeBlur());
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    // With a band length of 0 AddPoints collects nothing, so there is nothing to repair. Negative
    // lengths are not reported as empty here; Check rejects them.
    bool IsSettingsEmpty() const override { return GetCurrentSettings().Low == 0; }

    // Takes source, mask and destination in that order, writes the destination in place and
    // returns it, also when nothing is repaired. Params 0 to 3 hold the rectangle as left, right,
    // top, bottom; 4 to 7 hold the segment's start x, y and end x, y in frame coordinates.
    SP<IDataVideo> ProcessInternalImpl(std::vector<SP<IDataVideo>>& frames) override
    {
        const SettingsEffectEdgeRemove& s = GetCurrentSettings();
        Check(frames, s);
        const SP<IDataVideo>& source = frames[0];
        const SP<IDataVideo>& maskFrame = frames[1];
        SP<IDataVideo> destination = frames[2];
        const int bytes = FaceEffects::BytesPerPixel(*source);

        // The converter later brings the softened pixels back to the source's format, so it needs
        // new settings only when that format changes.
        if (source->GetPixelFormat() != m_format) {
            m_format = source->GetPixelFormat();
            m_converter->SetSettings(SubEffects::ConverterTo({m_format}));
        }

        const int left = s.Params[0];
        const int right = s.Params[1];
        const int top = s.Params[2];
        const int bottom = s.Params[3];
        const CropInfo rectangle(static_cast<std::uint32_t>(left), static_cast<std::uint32_t>(right),
                                 static_cast<std::uint32_t>(top), static_cast<std::uint32_t>(bottom));
        const SP<IDataVideo> narrowed = FaceEffects::Narrowed(*source, rectangle, IDataVideo::ShareData);
        const SP<IDataVideo> mask = FaceEffects::Narrowed(*maskFrame, rectangle, IDataVideo::ShareData);
        const Conf::FrameInfo size = *mask->GetFrameInfo();
        const ConstPlane maskPlane = static_cast<const IDataVideo&>(*mask).GetPlane(0);

        SP<IDataVideo> grey = narrowed;
        m_grey->Process(grey);
        m_morphology->Process(grey);
        m_blur->Process(grey);
        const ConstPlane greyPlane = static_cast<const IDataVideo&>(*grey).GetPlane(0);
        // The grey frame may use several bytes per pixel, so columns are scaled by this. The lower
        // bound of 1 keeps the columns from all collapsing onto the first.
        const std::uint32_t greyBytes =
            static_cast<std::uint32_t>(std::max(FaceEffects::BytesPerPixel(*grey), 1));
        const auto greyAt = [&](const EdgePixel& p) {
            return static_cast<int>(*greyPlane.GetOffsetPtr(static_cast<std::uint32_t>(p.x) * greyBytes,
                                                            static_cast<std::uint32_t>(p.y)));
        };

        // The band points along the segment; ends that coincide give none.
        const int dx = s.Params[6] - s.Params[4];
        const int dy = s.Params[7] - s.Params[5];
        // Dividing by |dx| + |dy| keeps each step to at most one pixel in either axis, so the
        // segment has no gaps. From (10, 10) to (14, 12) there are 6 steps of about (0.67, 0.33)
        // and 7 points.
        const int steps = std::abs(dx) + std::abs(dy);
        if (steps == 0)
            return destination;
        const EdgePosition direction(static_cast<double>(dx) / steps, static_cast<double>(dy) / steps);
        std::vector<BandPoint> points(static_cast<std::size_t>(steps) + 1);
        for (int j = 0; j <= steps; ++j) {
            BandPoint& point = points[static_cast<std::size_t>(j)];
            point.position = {s.Params[4] - left + j * direction.first,
                              s.Params[5] - top + j * direction.second};
            AddPoints(point.pixels, point.position, direction, size, maskPlane, s.Low, 1);
            AddPoints(point.pixels, point.position, direction, size, maskPlane, s.Low, -1);
            if (point.pixels.empty())
                continue;
            int sum = 0;
            for (const auto& entry : point.pixels)
                sum += greyAt(entry.first);
            // Dark means strictly below the truncated mean, so an even band has no dark pixels and
            // the brightest pixel is always light. Grey values 60, 200 and 210 give a mean of 156:
            // 60 is dark, and 200 becomes the minimum.
            const int mean = sum / static_cast<int>(point.pixels.size());
            for (auto& entry : point.pixels) {
                const int value = greyAt(entry.first);
                entry.second = value < mean;
                if (!entry.second && value < point.minimum) {
                    point.minimum = value;
                    point.reference = entry.first;
                }
            }
        }

        // Repairs go into this copy, while reference colours are read from the narrowed source, so
        // one step's repair does not alter the reference colour of the next.
        const SP<IDataVideo> copy = narrowed->Clone(IDataVideo::CopyData);
        SP<IDataVideo> marks = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, &size);
        const Plane marksPlane = marks->GetPlane(0);
        // A mark of 0 means that no step has claimed the pixel yet, which the repair loop relies
        // on, so the new frame is cleared first.
        for (std::uint32_t y = 0; y < marksPlane.rows; ++y)
            std::memset(marksPlane.GetOffsetPtr(0, y), 0, marksPlane.widthBytes);
        const Plane copyPlane = copy->GetPlane(0);
        const ConstPlane sourcePlane = static_cast<const IDataVideo&>(*narrowed).GetPlane(0);
        const auto at = [bytes](const auto& plane, const EdgePixel& p) {
            return plane.GetOffsetPtr(static_cast<std::uint32_t>(p.x * bytes),
                                      static_cast<std::uint32_t>(p.y));
        };
        const auto markAt = [&](const EdgePixel& p) {
            return marksPlane.GetOffsetPtr(static_cast<std::uint32_t>(p.x), static_cast<std::uint32_t>(p.y));
        };

        CropInfo box = CropInfo::Empty();
        // Each step runs two passes over its pixels: the first sets marks and sums the dark
        // colours, the second changes them. Merging the passes would shift pixels by an unfinished
        // mean. Bands of neighbouring steps can overlap, so a dark pixel may be repaired several
        // times, each time from its current value in the copy.
        for (std::size_t j = 0; j < points.size(); ++j) {
            const BandPoint& point = points[j];
            if (point.pixels.empty())
                continue;
            std::array<int, 3> sums{};
            int dark = 0;
            for (const auto& [pixel, isDark] : point.pixels) {
                if (!isDark) {
                    *markAt(pixel) = EDGE_LIGHT;
                    // The light mark also replaces an earlier repaired mark. The pixel then gets
                    // weight 0 in the final blend, so its earlier repair is not blended into the
                    // destination.
                    continue;
                }
                box.Apart(static_cast<std::uint32_t>(pixel.x), static_cast<std::uint32_t>(pixel.y));
                if (*markAt(pixel) == 0)
                    *markAt(pixel) = EDGE_REPAIRED;
                const std::uint8_t* p = at(copyPlane, pixel);
                for (int c = 0; c < 3; ++c)
                    sums[static_cast<std::size_t>(c)] += p[c];
                ++dark;
            }
            if (dark == 0)
                continue;

            // At either end of the segment the point stands in for its missing neighbour and so
            // counts twice.
            const BandPoint& previous = points[j > 0 ? j - 1 : j];
            const BandPoint& next = points[j + 1 < points.size() ? j + 1 : j];
            // The divisor is the sum of the three weights 255 - minimum, since 765 is 3 * 255.
            // Minima of 200, 180 and 255 give weights 55, 75 and 0 and a divisor of 130, so darker
            // light pixels count more.
            const int divisor = 765 - previous.minimum - point.minimum - next.minimum;
            // Three neighbours without a light pixel below white give no reference colour.
            if (divisor == 0)
                continue;
            std::array<int, 3> reference{};
            for (int c = 0; c < 3; ++c) {
                int weighted = 0;
                for (const BandPoint* n : {&previous, &point, &next})
                    weighted += at(sourcePlane, n->reference)[c] * (255 - n->minimum);
                reference[static_cast<std::size_t>(c)] = weighted / divisor;
            }
            for (const auto& [pixel, isDark] : point.pixels) {
                if (!isDark || *markAt(pixel) != EDGE_REPAIRED)
                    continue;
                std::uint8_t* p = at(copyPlane, pixel);
                for (int c = 0; c < 3; ++c) {
                    // Replacing the dark pixels' mean by the reference keeps their differences,
                    // and so the texture. With a mean of 60 and a reference of 180, a value of 50
                    // becomes 170; the clamp catches results outside a byte.
                    const int value = p[c] - sums[static_cast<std::size_t>(c)] / dark +
                                      reference[static_cast<std::size_t>(c)];
                    p[c] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
                }
            }
        }
        if (box.IsEmpty())
            return destination;

        // The coordinates are unsigned, so the comparison prevents a wrap below zero: a left of 10
        // becomes 7, a left of 2 becomes 0.
        box.left = box.left > EDGE_MARGIN ? box.left - EDGE_MARGIN : 0;
        box.top = box.top > EDGE_MARGIN ? box.top - EDGE_MARGIN : 0;
        box.right = std::min(box.right + EDGE_MARGIN, size.width);
        box.bottom = std::min(box.bottom + EDGE_MARGIN, size.height);

        // Maps mask values to blend weights, rising linearly up to High and full above it. With
        // High at 200, a mask value of 100 gives 127 and 200 gives 255. Check keeps High at 1 or
        // more, so the division is defined.
        std::array<std::uint8_t, 256> table{};
        for (int v = 0; v < 256; ++v)
            table[static_cast<std::size_t>(v)] =
                static_cast<std::uint8_t>(v <= s.High ? v * 255 / s.High : 255);
        // The weights overwrite the mask values in place, so this must be a copy; shared data
        // would change the caller's mask.
        const SP<IDataVideo> weights = FaceEffects::Narrowed(*mask, box, IDataVideo::CopyData);
        const Plane weightPlane = weights->GetPlane(0);
        for (std::uint32_t y = 0; y < box.Height(); ++y) {
            for (std::uint32_t x = 0; x < box.Width(); ++x) {
                std::uint8_t& w = *weightPlane.GetOffsetPtr(x, y);
                const bool repaired = *marksPlane.GetOffsetPtr(box.left + x, box.top + y) == EDGE_REPAIRED;
                w = repaired ? table[w] : 0;
            }
        }

        // Softening comes after all repairs, so it smooths the borders between repaired and
        // untouched pixels. The conversion must follow it, because the blend reads these pixels
        // with the source's bytes per pixel.
        SP<IDataVideo> soft = FaceEffects::Narrowed(*copy, box, IDataVideo::ShareData);
        m_blur->Process(soft);
        m_converter->Process(soft);

        // The box is relative to the rectangle, so the rectangle's offset is added to address the
        // whole destination: a box left of 7 in a rectangle starting at 100 becomes 107.
        const CropInfo target(box.left + rectangle.left, box.right + rectangle.left, box.top + rectangle.top,
                              box.bottom + rectangle.top);
        const SP<IDataVideo> out = FaceEffects::Narrowed(*destination, target, IDataVideo::ShareData);
        const Plane outPlane = out->GetPlane(0);
        const ConstPlane softPlane = static_cast<const IDataVideo&>(*soft).GetPlane(0);
        const ConstPlane weightRead = static_cast<const IDataVideo&>(*weights).GetPlane(0);
        const int outBytes = FaceEffects::BytesPerPixel(*destination);
        for (std::uint32_t y = 0; y < box.Height(); ++y) {
            for (std::uint32_t x = 0; x < box.Width(); ++x) {
                const int w = *weightRead.GetOffsetPtr(x, y);
                const std::uint8_t* sp = softPlane.GetOffsetPtr(x * static_cast<std::uint32_t>(bytes), y);
                std::uint8_t* dp = outPlane.GetOffsetPtr(x * static_cast<std::uint32_t>(outBytes), y);
                // A weight of 0 leaves the destination exact, and 255 takes the softened pixel.
                // For 200 over 100 at weight 127 the result is 149. Only three bytes are blended,
                // so a fourth keeps the destination's value.
                for (int c = 0; c < 3; ++c)
                    dp[c] = static_cast<std::uint8_t>((sp[c] * w + dp[c] * (255 - w)) / 255);
            }
        }
        return destination;
    }

private:
    // The three frames, their formats and sizes, the rectangle and the full level the algorithm relies on.
    static void Check(const std::vector<SP<IDataVideo>>& frames, const SettingsEffectEdgeRemove& s)
    {
        // Always throws, so each later test can rely on the earlier ones, such as the frames being
        // present before they are dereferenced.
        const auto fail = [](const std::string& why) {
            BOOST_THROW_EXCEPTION(AddStack(EffectException(GetEffectId() + ": " + why)));
        };
        if (frames.size() < 3 || !frames[0] || !frames[1] || !frames[2])
            fail("needs a source, a mask and a destination");
        const IDataVideo& source = *frames[0];
        if (GetPlanesCount(source) != 1 || FaceEffects::BytesPerPixel(source) < 3)
            fail("the source needs packed pixels of at least three bytes");
        if (frames[1]->GetPixelFormat() != PIX_FMT_GRAY8)
            fail("the mask must be 8-bit grey");
        // The blend mixes bytes position by position, which needs the same channel order in both
        // frames.
        if (frames[2]->GetPixelFormat() != source.GetPixelFormat())
            fail("the destination must have the source's format");
        const std::uint32_t width = source.GetFrameInfo()->width;
        const std::uint32_t height = source.GetFrameInfo()->height;
        for (int i = 1; i < 3; ++i) {
            if (frames[static_cast<std::size_t>(i)]->GetFrameInfo()->width != width ||
                frames[static_cast<std::size_t>(i)]->GetFrameInfo()->height != height)
                fail("the mask and the destination must have the source's size");
        }
        if (s.High < 1 || s.High > 255)
            fail("the full level must lie in 1 to 255");
        const int left = s.Params[0];
        const int right = s.Params[1];
        const int top = s.Params[2];
        const int bottom = s.Params[3];
        // Right and bottom are exclusive, so they may equal the frame's width and height.
        // Rejecting negative values here makes the later casts to unsigned valid.
        if (left < 0 || top < 0 || right <= left || bottom <= top || right > static_cast<int>(width) ||
            bottom > static_cast<int>(height))
            fail("the rectangle must lie inside the frames");
        if (s.Low < 0)
            fail("the band length must not be negative");
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_grey;
    SP<IOneInputEffectVideo> m_converter;
    SP<IOneInputEffectVideo> m_morphology;
    // Serves twice per frame with the same settings: on the grey image before the split and on the
    // repaired box before the blend.
    SP<IOneInputEffectVideo> m_blur;
    // The source format last given to the converter; -1 until a frame has been processed.
    int m_format = -1;
};

}  // namespace

SP<IVarInputEffectVideo> CreateEdgeRemove(const SP<const IEffectFactory>& effectFactory,
                                          const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IVarInputEffectVideo>(new EdgeRemove(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
