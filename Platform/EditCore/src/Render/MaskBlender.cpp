/*
 * Runs a list of effects on a frame and mixes their result with the frame by a weight for each
 * pixel, made from an effect level, a selection and a shape mask. A stage first runs the
 * pre-effects, whose result is the base of the mix, then plans the weights for that result's size.
 * Weight 0 everywhere returns the base and 255 everywhere returns the effects' result. In between,
 * the effects run band by band where they can, otherwise on the whole frame with the mix
 * afterwards. Weight 255 always stands for the effect and 0 for the base.
 */
#include "Render/MaskBlender.h"

#include "Paint/MaskOps.h"

#include "Render/FrameTools.h"

#include <PictureParams/SettingsEffectEmpty.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>
#include <opencv2/core/hal/intrin.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

constexpr int FULL = 255;
// Selection bytes up to this value are index marks; above it they are plain coverage values.
constexpr int LAST_INDEX_MARK = 4;

[[noreturn]] void Fail(const std::string& what)
{
    BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(what)));
}

// level / 255 * m / 255 * s / 255 * 255, rounded.
inline std::uint8_t Product(int level, int m, int s)
{
    // Adding half the divisor (32512) rounds to nearest. For level 128, m 255 and s 128 the
    // product is 4177920, which gives 64. A factor of 255 is neutral, so Product(255, m, 255) is
    // exactly m, and the largest product, 16581375, fits an int.
    return static_cast<std::uint8_t>((level * m * s + FULL * FULL / 2) / (FULL * FULL));
}

// A read-only header over the bytes of a GRAY8 selection.
cv::Mat SelectionView(const Proc::IDataVideo& selection)
{
    // A GRAY8 row has one byte a pixel, so widthBytes below serves as the number of columns.
    if (selection.GetPixelFormat() != Proc::PIX_FMT_GRAY8)
        Fail("A selection mask must be GRAY8, not format " + std::to_string(selection.GetPixelFormat()));
    const Proc::ConstPlane plane = selection.GetPlane(0);
    if (plane.IsEmpty())
        return cv::Mat();
    // cv::Mat takes only a mutable pointer, hence the cast; the view must not be written to. It
    // does not own the pixels, so the selection frame has to outlive it.
    return cv::Mat(static_cast<int>(plane.rows), static_cast<int>(plane.widthBytes), CV_8UC1,
                   const_cast<std::uint8_t*>(plane.data), static_cast<std::size_t>(plane.stride));
}

// The weights of one blender for one frame size, made row by row: the selection and shape-mask rules of
// MaskBlender's description.
class WeightPlan
{
public:
    // The selection and the shape are planned first because the uniform weight and the table below
    // are derived from what they leave in the fields. The plan may keep a view of the selection's
    // pixels, so the selection must stay alive as long as the plan.
    WeightPlan(const SettingsEffectMaskBlender& blender, const SP<Proc::IDataVideo>& selection,
               std::uint32_t width, std::uint32_t height)
        : m_width(width), m_level(blender.EffectLevel())
    {
        PlanSelection(blender, selection, width, height);
        PlanShape(blender.ShapeMask, width, height);
        const bool selectionUniform = m_selection.empty();
        // One number serves the whole frame when both factors are constant, or when one of the
        // three is 0 everywhere and makes the other two irrelevant. Otherwise m_uniform keeps its
        // -1.
        if (selectionUniform && m_shapeUniform)
            m_uniform = Product(m_level, m_selectionValue, m_shapeValue);
        else if (m_level == 0 || (selectionUniform && m_selectionValue == 0) ||
                 (m_shapeUniform && m_shapeValue == 0))
            m_uniform = 0;
        // Folds level and shape into the selection's table, so that FillRow needs one lookup a
        // pixel. It is used only while the shape is uniform.
        for (int b = 0; b <= FULL; ++b)
            m_weightOfByte[b] = Product(m_level, m_selectionOfByte[b], m_shapeValue);
        // Under these conditions the table above reduces to 0 for 0, 255 for the index marks and
        // the byte itself for the rest, which is what the vector path in FillRow computes without
        // a table.
        m_marksFull = !selectionUniform && m_shapeUniform && m_level == FULL && m_shapeValue == FULL &&
                      blender.SelectionIndex == -1;
    }

    // Negative means that the weights differ between pixels and that FillRow has to make them.
    bool IsUniform() const { return m_uniform >= 0; }
    int GetUniform() const { return m_uniform; }

    // The weights of row y (width bytes).
    void FillRow(std::uint32_t y, std::uint8_t* out) const
    {
        // Null stands for a selection that weighs m_selectionValue everywhere.
        const std::uint8_t* selection =
            m_selection.empty() ? nullptr : m_selection.ptr<std::uint8_t>(static_cast<int>(y));
        if (m_shapeUniform) {
            if (selection == nullptr) {
                std::memset(out, Product(m_level, m_selectionValue, m_shapeValue), m_width);
                return;
            }
            std::uint32_t x = 0;
#if CV_SIMD128
            if (m_marksFull) {
                // The common case, a selection at full level: index marks weigh 255, other bytes their
                // own value.
                const cv::v_uint8x16 one = cv::v_setall_u8(1);
                const cv::v_uint8x16 marks = cv::v_setall_u8(LAST_INDEX_MARK);
                const cv::v_uint8x16 full = cv::v_setall_u8(FULL);
                for (; x + 16 <= m_width; x += 16) {
                    const cv::v_uint8x16 b = cv::v_load(selection + x);
                    // Subtracting 1 with wrap-around turns the range test into one comparison: 1
                    // to 4 become 0 to 3, below 4, and give 255; 0 becomes 255 and stays 0; 5
                    // becomes 4 and stays 5.
                    cv::v_store(out + x, cv::v_select(cv::v_sub_wrap(b, one) < marks, full, b));
                }
            }
#endif
            // Finishes the columns that do not fill a block of 16, or the whole row when the
            // vector path does not apply.
            for (; x < m_width; ++x)
                out[x] = m_weightOfByte[selection[x]];
            return;
        }
        const double uRow = m_u0 + m_uY * y;
        const double vRow = m_v0 + m_vY * y;
        for (std::uint32_t x = 0; x < m_width; ++x) {
            const double u = uRow + m_uX * x;
            const double v = vRow + m_vX * x;
            // The distance from the shape's centre in units where its edge lies at 1: the
            // Euclidean length gives an ellipse, the larger of the two coordinates a rectangle.
            const double r = m_ellipse ? std::sqrt(u * u + v * v) : std::max(std::abs(u), std::abs(v));
            int s;
            // Foreground up to the edge, background from m_outer on, and a straight ramp between.
            // With 255, 0 and m_outer 1.5, r = 1.25 gives 127.5, rounded to 128. When m_outer is 1
            // the first two cases cover everything, so the ramp never divides by 0.
            if (r <= 1.0)
                s = m_foreground;
            else if (r >= m_outer)
                s = m_background;
            else
                s = static_cast<int>(
                    std::lround(m_foreground + (m_background - m_foreground) * (r - 1.0) / (m_outer - 1.0)));
            const int m = selection != nullptr ? m_selectionOfByte[selection[x]] : m_selectionValue;
            out[x] = Product(m_level, m, s);
        }
    }

private:
    void PlanSelection(const SettingsEffectMaskBlender& blender, const SP<Proc::IDataVideo>& selection,
                       std::uint32_t width, std::uint32_t height)
    {
        // Without UseSelection the selection weighs 255 everywhere, whatever mask was passed in.
        m_selectionOfByte.fill(FULL);
        if (!blender.UseSelection)
            return;
        const cv::Mat view = selection ? SelectionView(*selection) : cv::Mat();
        // A missing, empty or unmarked selection selects either everything or nothing, as the
        // blender's flag says. m_selection stays empty, which marks this part as uniform.
        if (view.empty() || !MaskOps::HasMarks(view, {})) {
            m_selectionValue = blender.WholeImageWithoutSelection ? FULL : 0;
            m_selectionOfByte.fill(static_cast<std::uint8_t>(m_selectionValue));
            return;
        }
        // Nearest neighbour because small bytes are marks and not amounts: averaging mark 4 with 0
        // would give mark 2, which belongs to another index.
        if (view.cols != static_cast<int>(width) || view.rows != static_cast<int>(height))
            cv::resize(view, m_selection, cv::Size(static_cast<int>(width), static_cast<int>(height)), 0.0,
                       0.0, cv::INTER_NEAREST);
        else
            m_selection = view;
        for (int b = 0; b <= FULL; ++b) {
            // Index -1 accepts all marks and takes larger bytes as coverage. A given index accepts
            // only its own byte: with index 2, byte 2 weighs 255 while 3 and 200 weigh 0.
            if (blender.SelectionIndex == -1)
                m_selectionOfByte[b] = static_cast<std::uint8_t>(b == 0                 ? 0
                                                                 : b <= LAST_INDEX_MARK ? FULL
                                                                                        : b);
            else
                m_selectionOfByte[b] = b == blender.SelectionIndex ? FULL : 0;
        }
    }

    void PlanShape(const Proc::SettingsEffectShapeMask& shape, std::uint32_t width, std::uint32_t height)
    {
        m_foreground = shape.Foreground;
        m_background = shape.Background;
        // A mask of one value needs no geometry; returning here leaves m_shapeUniform true.
        if (shape.IsForegroundOnly()) {
            m_shapeValue = shape.Foreground;
            return;
        }
        if (shape.IsBackgroundOnly()) {
            m_shapeValue = shape.Background;
            return;
        }
        m_shapeUniform = false;
        // The neutral factor, as the shape's value now comes from the distance in FillRow.
        m_shapeValue = FULL;
        m_ellipse = shape.Shape == 0 || shape.Shape == 1;
        // A threshold below 1 would put the end of the ramp inside the shape; raised to 1 it gives
        // a hard edge.
        m_outer = std::max(1.0, shape.Threshold);
        // The normaliser is affine: its value at the centre of pixel (0, 0) and its steps along a row and
        // down a column give every pixel's.
        using Position = Proc::SettingsEffectShapeMask::Position;
        const Proc::SettingsEffectShapeMask::Normalizer normalize =
            shape.GetNormalizer(Position(static_cast<double>(width), static_cast<double>(height)));
        // Half a pixel is added because weights are taken at pixel centres. Pixel (10, 3) then has
        // u = m_u0 + 10 * m_uX + 3 * m_uY, so the normaliser is called three times and not once a
        // pixel.
        const Position origin = normalize(Position(0.5, 0.5));
        const Position right = normalize(Position(1.5, 0.5));
        const Position down = normalize(Position(0.5, 1.5));
        m_u0 = origin.first;
        m_v0 = origin.second;
        m_uX = right.first - origin.first;
        m_vX = right.second - origin.second;
        m_uY = down.first - origin.first;
        m_vY = down.second - origin.second;
    }

    std::uint32_t m_width;
    int m_level;
    // The weight of the whole frame, 0 to 255, or -1 when it varies.
    int m_uniform = -1;

    // The selection weight: m_selectionValue everywhere when m_selection is empty, otherwise the weight
    // of each selection byte.
    cv::Mat m_selection;
    int m_selectionValue = FULL;
    std::array<std::uint8_t, FULL + 1> m_selectionOfByte{};

    // The shape mask: m_shapeValue everywhere when uniform, otherwise rasterised.
    bool m_shapeUniform = true;
    int m_shapeValue = FULL;
    // From here to m_vY, the fields describe the rasterised shape and are read only when it is not
    // uniform.
    bool m_ellipse = true;
    int m_foreground = FULL;
    int m_background = FULL;
    double m_outer = 1.0;
    // u and v at the centre of the first pixel, followed by their change per column (X) and per
    // row (Y).
    double m_u0 = 0.0;
    double m_v0 = 0.0;
    double m_uX = 0.0;
    double m_vX = 0.0;
    double m_uY = 0.0;
    double m_vY = 0.0;

    // With a uniform shape: the weight of each selection byte.
    std::array<std::uint8_t, FULL + 1> m_weightOfByte{};
    // The weight of each selection byte is the byte, or 255 for the index marks.
    bool m_marksFull = false;
};

// out = (out * w + in * (255 - w) + 127) / 255, as EffectRunner::Blend rounds. With v = the sum + 128
// (at most 65280), v / 255 rounded down is (v + (v >> 8)) >> 8, which keeps every step in 16 bits.
inline std::uint8_t LerpByte(std::uint8_t out, std::uint8_t in, std::uint8_t weight)
{
    // For out 200, in 100 and weight 64 the sum is 31900 and v is 32028; adding v >> 8 = 125 and
    // shifting gives 125. Weight 255 returns out exactly and weight 0 returns in, so the shortcuts
    // that skip or copy whole blocks change no result.
    const unsigned v = out * weight + in * (FULL - weight) + FULL / 2 + 1;
    return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
}

#if CV_SIMD128
// LerpByte on 16 bytes.
inline void LerpVector(std::uint8_t* out, const std::uint8_t* in, const cv::v_uint8x16& weights)
{
    const cv::v_uint16x8 full = cv::v_setall_u16(FULL);
    const cv::v_uint16x8 round = cv::v_setall_u16(FULL / 2 + 1);
    cv::v_uint16x8 o[2];
    cv::v_uint16x8 i[2];
    cv::v_uint16x8 w[2];
    cv::v_expand(cv::v_load(out), o[0], o[1]);
    cv::v_expand(cv::v_load(in), i[0], i[1]);
    cv::v_expand(weights, w[0], w[1]);
    cv::v_uint16x8 q[2];
    for (int h = 0; h < 2; ++h) {
        // The wrapping operations never wrap here. The weighted sum is at most 65025, so v is at
        // most 65153, and adding its high byte gives at most 65407.
        const cv::v_uint16x8 v = cv::v_add_wrap(
            cv::v_add_wrap(cv::v_mul_wrap(o[h], w[h]), cv::v_mul_wrap(i[h], cv::v_sub_wrap(full, w[h]))),
            round);
        q[h] = cv::v_shr<8>(cv::v_add_wrap(v, cv::v_shr<8>(v)));
    }
    // Every lane is at most 255, so the saturating pack clips nothing.
    cv::v_store(out, cv::v_pack(q[0], q[1]));
}
#endif

#if CV_SIMD128
// LerpVector where it changes anything: 16 weights of 255 keep out, 16 of 0 give in.
inline void LerpBlock(std::uint8_t* out, const std::uint8_t* in, const cv::v_uint8x16& weights,
                      std::size_t bytes)
{
    // bytes must be a multiple of 16, since each step below loads and stores 16 bytes, and the
    // same 16 weights apply to each step.
    if (cv::v_check_all(weights == cv::v_setall_u8(FULL)))
        return;
    if (cv::v_check_all(weights == cv::v_setall_u8(0))) {
        std::memcpy(out, in, bytes);
        return;
    }
    for (std::size_t at = 0; at < bytes; at += 16)
        LerpVector(out + at, in + at, weights);
}
#endif

// LerpByte over n bytes, each with its own weight.
void LerpBytes(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* weights, std::uint32_t n)
{
    std::uint32_t i = 0;
#if CV_SIMD128
    for (; i + 16 <= n; i += 16) {
        const cv::v_uint8x16 w = cv::v_load(weights + i);
        // The two tests are worth their cost because masks consist mostly of long runs of 0 or
        // 255.
        if (cv::v_check_all(w == cv::v_setall_u8(FULL)))
            continue;
        if (cv::v_check_all(w == cv::v_setall_u8(0))) {
            std::memcpy(out + i, in + i, 16);
            continue;
        }
        LerpVector(out + i, in + i, w);
    }
#endif
    for (; i < n; ++i)
        out[i] = LerpByte(out[i], in[i], weights[i]);
}

// A row of pixels of bytesPerPixel bytes, one weight a pixel; spread is scratch space of a row's bytes.
// Runs of 16 pixels that all weigh 255 are left as they are, runs that all weigh 0 copied from in.
void LerpRow(std::uint8_t* out, const std::uint8_t* in, const std::uint8_t* weights, std::uint32_t pixels,
             std::uint32_t bytesPerPixel, std::vector<std::uint8_t>& spread)
{
    // With one byte a pixel the weights already match the bytes one to one and need no spreading.
    if (bytesPerPixel == 1) {
        LerpBytes(out, in, weights, pixels);
        return;
    }
    std::uint32_t x = 0;
#if CV_SIMD128
    if (bytesPerPixel == 4) {
        for (; x + 16 <= pixels; x += 16) {
            const cv::v_uint8x16 w = cv::v_load(weights + x);
            std::uint8_t* to = out + 4 * x;
            const std::uint8_t* from = in + 4 * x;
            if (cv::v_check_all(w == cv::v_setall_u8(FULL)))
                continue;
            if (cv::v_check_all(w == cv::v_setall_u8(0))) {
                std::memcpy(to, from, 64);
                continue;
            }
            // Each weight repeated four times: two rounds of interleaving a vector with itself.
            cv::v_uint8x16 pairs[2];
            // From w0 w1 w2 the first round makes w0 w0 w1 w1 and the second w0 four times, then
            // w1 four times. Each vector of fours thus covers 4 pixels: p = 1, f = 0 holds the
            // weights of pixels 8 to 11, at bytes 32 to 47.
            cv::v_zip(w, w, pairs[0], pairs[1]);
            for (int p = 0; p < 2; ++p) {
                cv::v_uint8x16 fours[2];
                cv::v_zip(pairs[p], pairs[p], fours[0], fours[1]);
                for (int f = 0; f < 2; ++f)
                    LerpBlock(to + 32 * p + 16 * f, from + 32 * p + 16 * f, fours[f], 16);
            }
        }
    }
#endif
    // At most 15 pixels after the 4-byte path, but the whole row for other pixel sizes or without
    // SIMD, since x is still 0 then.
    const std::uint32_t rest = pixels - x;
    // The vector keeps its capacity between calls, so a caller that passes the same one for every
    // row allocates little after the first.
    spread.resize(static_cast<std::size_t>(rest) * bytesPerPixel);
    for (std::uint32_t k = 0; k < rest; ++k)
        std::memset(spread.data() + static_cast<std::size_t>(k) * bytesPerPixel, weights[x + k],
                    bytesPerPixel);
    LerpBytes(out + static_cast<std::size_t>(x) * bytesPerPixel,
              in + static_cast<std::size_t>(x) * bytesPerPixel, spread.data(), rest * bytesPerPixel);
}

// Where a row's weights are not 0 (columns [begin, end), empty when none is) and whether all are 255.
struct RowWeights
{
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    bool full = false;
};

// Finds the outermost weights that are not 0, and zeros between them stay inside the range. With
// width 40 and weights in columns 18 to 29, begin is 18 and end is 30.
RowWeights WeighRow(const std::uint8_t* weights, std::uint32_t width)
{
    RowWeights row;
    std::uint32_t x = 0;
#if CV_SIMD128
    // Whole blocks of 16 first: a row of a selection is mostly runs of 0 or of 255.
    const cv::v_uint8x16 none = cv::v_setall_u8(0);
    while (x + 16 <= width && cv::v_check_all(cv::v_load(weights + x) == none))
        x += 16;
#endif
    while (x < width && weights[x] == 0)
        ++x;
    // Only zeros: begin and end both stay 0, which callers read as an empty row.
    if (x == width)
        return row;
    std::uint32_t end = width;
#if CV_SIMD128
    // The bound keeps the load from reaching left of x. The byte loop after it needs no bound,
    // because the weight at x is known not to be 0.
    while (end >= x + 16 && cv::v_check_all(cv::v_load(weights + end - 16) == none))
        end -= 16;
#endif
    while (weights[end - 1] == 0)
        --end;
    row.begin = x;
    row.end = end;
    // A row with a zero at either end cannot be full, so the scan for 255 is needed only when the
    // range spans the whole width.
    if (x != 0 || end != width)
        return row;
    std::uint32_t full = 0;
#if CV_SIMD128
    const cv::v_uint8x16 all = cv::v_setall_u8(FULL);
    while (full + 16 <= width && cv::v_check_all(cv::v_load(weights + full) == all))
        full += 16;
#endif
    row.full = std::all_of(weights + full, weights + width, [](std::uint8_t w) { return w == FULL; });
    return row;
}

// The description of a frame whose every plane has the frame's size, with its bytes per pixel per plane.
const Proc::PixFmtDescription& FullSizePlanes(const Proc::IDataVideo& frame,
                                              std::array<std::uint32_t, 4>& bytesPerPixel)
{
    const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(frame.GetPixelFormat());
    // Palette frames are refused because their bytes are indices, and mixing two indices gives an
    // unrelated colour.
    if (description == nullptr || (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0)
        Fail("Cannot blend frames of format " + std::to_string(frame.GetPixelFormat()) + " by weights");
    const Conf::FrameInfo& info = *frame.GetFrameInfo();
    for (const FrameTools::PlaneRows& plane :
         FrameTools::PlaneLayout(description->format, info.width, info.height)) {
        // The test for a width of 0 stands before the remainder and keeps it from dividing by 0.
        // For a frame 100 pixels wide, a plane of 400 bytes a row gives 4 bytes a pixel.
        if (plane.shiftW != 0 || plane.shiftH != 0 || info.width == 0 || plane.widthBytes % info.width != 0)
            Fail(std::string("Cannot blend frames of format ") + description->name +
                 " by weights: its planes are subsampled");
        bytesPerPixel[static_cast<std::size_t>(plane.plane)] = plane.widthBytes / info.width;
    }
    return *description;
}

// Lerp of the rows [first, first + count); weightsOf(y, buffer) gives the weights of row y, in buffer
// (width bytes) or elsewhere.
template <class WeightsOf>
void LerpRows(Proc::IDataVideo& result, const Proc::IDataVideo& source,
              const Proc::PixFmtDescription& description, const std::array<std::uint32_t, 4>& bytesPerPixel,
              std::uint32_t first, std::uint32_t count, const WeightsOf& weightsOf)
{
    const std::uint32_t width = result.GetFrameInfo()->width;
    // Both buffers belong to this call, so bands running on different threads do not share them.
    std::vector<std::uint8_t> buffer(width);
    std::vector<std::uint8_t> spread;
    for (std::uint32_t y = first; y < first + count; ++y) {
        // Asked once a row and reused for every plane. The pointer returned need not be buffer, so
        // only weights may be read afterwards.
        const std::uint8_t* weights = weightsOf(y, buffer.data());
        for (int p = 0; p < description.planes; ++p) {
            const Proc::Plane to = result.GetPlane(p);
            const Proc::ConstPlane from = source.GetPlane(p);
            LerpRow(to.GetOffsetPtr(0, y), from.GetOffsetPtr(0, y), weights, width,
                    bytesPerPixel[static_cast<std::size_t>(p)], spread);
        }
    }
}

void CheckSameFrames(const Proc::IDataVideo& result, const Proc::IDataVideo& source)
{
    const Conf::FrameInfo& a = *result.GetFrameInfo();
    const Conf::FrameInfo& b = *source.GetFrameInfo();
    // The blend walks both frames with one width and one set of bytes per pixel, so a difference
    // would make it read or write outside a row.
    if (result.GetPixelFormat() != source.GetPixelFormat() || a.width != b.width || a.height != b.height)
        Fail("The frames to blend differ in format or size");
}

// The runner takes effects it may write results into; the blender's lists are read-only, and the
// stage's runs never write results back (writeBack is off for them), so the effects are only read.
IEffectSettings::List Runnable(const IEffectSettings::ConstList& effects)
{
    IEffectSettings::List list;
    list.reserve(effects.size());
    for (const IEffectSettings::ConstPtr& effect : effects)
        list.emplace_back(const_cast<IEffectSettings*>(effect.get()));
    return list;
}

// Some effect of the list runs (not null, empty or the package-ending one).
bool AnyRuns(const IEffectSettings::List& effects)
{
    return std::any_of(effects.begin(), effects.end(), [](const IEffectSettings::Ptr& effect) {
        return effect && !effect->IsEmpty() && effect->GetClassId() != Proc::SettingsEffectEmpty::CLASS_ID;
    });
}

// One stage object: its runners and the lock that keeps its runs one at a time.
class BlendStage
{
public:
    SP<Proc::IDataVideo> Run(IEffectSettings& effect, const SP<Proc::IDataVideo>& frame,
                             const EffectRunner::Context& context)
    {
        // The cast is to a reference, so an effect of another type throws std::bad_cast instead of
        // giving null.
        const auto& blender = dynamic_cast<const SettingsEffectMaskBlender&>(effect.GetEffectSettingsRef());
        // Held for the whole run, because both runners are members shared by all calls of this
        // stage.
        std::lock_guard<std::mutex> lock(m_mutex);
        EffectRunner::Context inner = context;
        inner.writeBack = false;
        // The pre-effects apply to the whole frame regardless of the weights; their result is what
        // shows where the weight is 0.
        const SP<Proc::IDataVideo> pre = m_preRunner.Run(Runnable(blender.PreEffects), frame, inner);
        const IEffectSettings::List effects = Runnable(blender.Effects);
        // Taken after the pre-effects, as they may change the size and the weights must match the
        // frame that is blended.
        const Conf::FrameInfo info = *pre->GetFrameInfo();
        const WeightPlan plan(blender, context.selectionMask, info.width, info.height);
        // The effects could not show anywhere, so they are not run at all.
        if ((plan.IsUniform() && plan.GetUniform() == 0) || !AnyRuns(effects))
            return pre;
        // With full weight nothing of pre remains, so the effects' result goes out as it is, in
        // whatever format or size they give it.
        if (plan.IsUniform() && plan.GetUniform() == FULL)
            return m_runner.Run(effects, pre, inner);

        const Proc::PixFmtDescription* description = Proc::PixFmtDescription::Find(pre->GetPixelFormat());
        const bool packed = description != nullptr && description->planes == 1 &&
                            (description->flags & Proc::PixFmtDescription::FLAG_PALETTE) == 0;
        // Banded running needs a single plane without palette, because RunBanded takes offsets
        // into plane 0 only.
        if (packed && m_runner.RunsInBands(effects, pre->GetPixelFormat()))
            return RunBanded(effects, pre, plan, inner);

        SP<Proc::IDataVideo> result = m_runner.Run(effects, pre, inner);
        // The effects handed back the very same frame, so there is no second picture to blend
        // with.
        if (result.get() == pre.get())
            return pre;
        const Conf::FrameInfo& out = *result->GetFrameInfo();
        if (out.width != info.width || out.height != info.height) {
            LOG(WARNING) << "The mask blender's effects changed the frame's size; it is not blended";
            return result;
        }
        // Effects that hand back another format (the neural ones work in BGR24) are blended in the
        // frame's own.
        if (result->GetPixelFormat() != pre->GetPixelFormat())
            result = FrameTools::Convert(result, {pre->GetPixelFormat()}, false, Proc::Color(0, 0, 0, 255));
        // The blend writes into result while reading pre. If both lay over the same pixels it
        // would overwrite its own source, so the result gets pixels of its own first.
        if (FrameTools::SharesPixels(*result, *pre))
            result = FrameTools::CopyFrame(*result);
        if (plan.IsUniform()) {
            MaskBlender::Lerp(*result, *pre, cv::Mat(), plan.GetUniform());
            return result;
        }
        std::array<std::uint32_t, 4> bytesPerPixel{};
        const Proc::PixFmtDescription& planes = FullSizePlanes(*result, bytesPerPixel);
        FrameTools::ForEachBand(info.height,
                                FrameTools::GetBandRows(result->GetPlane(0).widthBytes, info.height),
                                [&](std::uint32_t first, std::uint32_t count) {
                                    // Threads share the plan, which is only read, while each band
                                    // passes the buffer that LerpRows made for it.
                                    LerpRows(*result, *pre, planes, bytesPerPixel, first, count,
                                             [&plan](std::uint32_t y, std::uint8_t* buffer) {
                                                 plan.FillRow(y, buffer);
                                                 return buffer;
                                             });
                                });
        return result;
    }

private:
    // One pass over bands: each band's rows are copied from pre; the effects run on the part of the band
    // whose weights are not all 0 (its rows, and its columns widened to whole blocks of 16 pixels), and
    // the rows of that part whose weights are not all 255 are blended with pre's rows by their weights.
    // Rows and blocks outside the mask cost a copy and nothing else.
    SP<Proc::IDataVideo> RunBanded(const IEffectSettings::List& effects, const SP<Proc::IDataVideo>& pre,
                                   const WeightPlan& plan, const EffectRunner::Context& context)
    {
        const Conf::FrameInfo& info = *pre->GetFrameInfo();
        const std::uint32_t width = info.width;
        // The new frame's pixels are uninitialised; each band copies its rows from pre before
        // anything reads them. pre itself stays unchanged and serves as the source of the blend.
        const SP<Proc::IDataVideo> target = FrameTools::CreateFrame(pre->GetPixelFormat(), info);
        std::array<std::uint32_t, 4> bytesPerPixel{};
        FullSizePlanes(*pre, bytesPerPixel);
        const std::size_t pixelBytes = bytesPerPixel[0];
        // Either -1 for varying weights or 1 to 254, since Run has already dealt with 0 and 255.
        const int uniform = plan.GetUniform();
        m_runner.RunBands(
            effects, target,
            [&](std::uint32_t first, std::uint32_t count, const EffectRunner::PartRun& run) {
                FrameTools::CopyRows(*pre, *target, first, count);
                std::vector<std::uint8_t> weights(static_cast<std::size_t>(count) * width);
                std::vector<RowWeights> rows(count);
                // The bounds start inside out, so that a band in which no row weighs anything ends
                // with top not below bottom and returns with just its copied rows.
                std::uint32_t top = count;
                std::uint32_t bottom = 0;
                std::uint32_t left = width;
                std::uint32_t right = 0;
                for (std::uint32_t r = 0; r < count; ++r) {
                    std::uint8_t* row = weights.data() + static_cast<std::size_t>(r) * width;
                    if (uniform >= 0)
                        std::memset(row, uniform, width);
                    else
                        plan.FillRow(first + r, row);
                    // Each row's range widens the box around the weighted pixels of the band; rows
                    // without weight do not.
                    rows[r] = WeighRow(row, width);
                    if (rows[r].begin == rows[r].end)
                        continue;
                    top = std::min(top, r);
                    bottom = r + 1;
                    left = std::min(left, rows[r].begin);
                    right = std::max(right, rows[r].end);
                }
                if (top >= bottom)
                    return;
                // Widens the columns to multiples of 16, limited by the frame: 37 to 70 become 32
                // to 80, or 32 to 75 in a frame 75 pixels wide. The effects also alter the added
                // columns, but their weight is 0, so the blend below puts pre's pixels back.
                left &= ~15u;
                right = std::min(width, (right + 15u) & ~15u);
                // Rows inside a band count from 0, so first is added to get the row in the frame.
                // The part is processed in place in target.
                run(left, first + top, right - left, bottom - top);
                const Proc::Plane to = target->GetPlane(0);
                const Proc::ConstPlane from = pre->GetPlane(0);
                std::vector<std::uint8_t> spread;
                for (std::uint32_t r = top; r < bottom; ++r) {
                    // A full row weighs 255 over the whole width and keeps the effects' pixels.
                    // Rows between top and bottom that weigh nothing must still go through the
                    // blend, because the effects have run over them too.
                    if (rows[r].full)
                        continue;
                    LerpRow(to.GetOffsetPtr(0, first + r) + left * pixelBytes,
                            from.GetOffsetPtr(0, first + r) + left * pixelBytes,
                            weights.data() + static_cast<std::size_t>(r) * width + left, right - left,
                            bytesPerPixel[0], spread);
                }
            },
            context);
        // target was created from the frame info alone, so the time stamps are carried over from
        // pre.
        target->SetPts(pre->GetPts());
        target->SetTime(pre->GetTime());
        return target;
    }

    // Guards the two runners below, one for the pre-effects and one for the effects.
    std::mutex m_mutex;
    EffectRunner m_preRunner;
    EffectRunner m_runner;
};

}  // namespace

EffectRunner::CoreStage MaskBlender::Stage()
{
    // The returned function owns the stage object, and its copies share it together with its lock.
    // Each call of Stage makes a separate one, so functions from different calls do not wait for
    // each other.
    const std::shared_ptr<BlendStage> stage = std::make_shared<BlendStage>();
    return [stage](IEffectSettings& effect, const SP<Proc::IDataVideo>& frame, bool,
                   const EffectRunner::Context& context) { return stage->Run(effect, frame, context); };
}

cv::Mat MaskBlender::Weights(const SettingsEffectMaskBlender& blender, const SP<Proc::IDataVideo>& selection,
                             std::uint32_t width, std::uint32_t height, int& uniform)
{
    const WeightPlan plan(blender, selection, width, height);
    // uniform is set only when the returned matrix is empty; otherwise it is left untouched, so
    // callers have to look at the matrix first.
    if (plan.IsUniform()) {
        uniform = plan.GetUniform();
        return cv::Mat();
    }
    cv::Mat weights(static_cast<int>(height), static_cast<int>(width), CV_8UC1);
    // The bands cover separate rows, so the threads write into one matrix without a lock. A row is
    // width bytes long, one weight a pixel.
    FrameTools::ForEachBand(height, FrameTools::GetBandRows(width, height),
                            [&](std::uint32_t first, std::uint32_t count) {
                                for (std::uint32_t y = first; y < first + count; ++y)
                                    plan.FillRow(y, weights.ptr<std::uint8_t>(static_cast<int>(y)));
                            });
    return weights;
}

// Blends in place: result holds the effects' pixels on entry and the mix on return. uniform counts
// only when weights is empty.
void MaskBlender::Lerp(Proc::IDataVideo& result, const Proc::IDataVideo& source, const cv::Mat& weights,
                       int uniform)
{
    CheckSameFrames(result, source);
    const Conf::FrameInfo& info = *result.GetFrameInfo();
    if (weights.empty()) {
        const int w = std::clamp(uniform, 0, FULL);
        // Blend is given the share of source, hence the complement: uniform 64 passes 191. At 255
        // result is already the answer.
        if (w != FULL)
            EffectRunner::Blend(result, source, FULL - w);
        return;
    }
    if (weights.type() != CV_8UC1 || weights.cols != static_cast<int>(info.width) ||
        weights.rows != static_cast<int>(info.height))
        Fail("The weights of a blend must be one byte a pixel of the frame's size");
    std::array<std::uint32_t, 4> bytesPerPixel{};
    const Proc::PixFmtDescription& description = FullSizePlanes(result, bytesPerPixel);
    FrameTools::ForEachBand(info.height, FrameTools::GetBandRows(result.GetPlane(0).widthBytes, info.height),
                            [&](std::uint32_t first, std::uint32_t count) {
                                // The weights exist already, so the callback ignores the buffer
                                // and points straight into the matrix's row.
                                LerpRows(result, source, description, bytesPerPixel, first, count,
                                         [&weights](std::uint32_t y, std::uint8_t*) {
                                             return weights.ptr<std::uint8_t>(static_cast<int>(y));
                                         });
                            });
}

}  // namespace DovizIded
}  // namespace Zelbor
