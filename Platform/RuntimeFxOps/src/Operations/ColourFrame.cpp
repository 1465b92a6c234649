/*
 * Converts between the plane layouts of video frames and one interleaved image with blue first.
 * Load chooses the conversion from the pixel format and reports it as a Kind; the constructor
 * keeps that Kind with the image, and Store runs the matching conversion backwards. Edits to a
 * converted image therefore reach the frame only through Store, while a Direct image needs none.
 * Read shares Load but forgets the Kind, so its image has no way back.
 */
#include "ColourFrame.h"

#include "ColourChannels.h"
#include "PlaneMats.h"

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

// Limited-range YUV samples (luma 16..235, chroma 16..240) to full range and back.
constexpr double LUMA_SCALE = 255.0 / 219.0;
constexpr double CHROMA_SCALE = 255.0 / 224.0;

// Works in place, so the planes passed must be the caller's own copies. Luma 16 becomes 0 and 235
// becomes 255, chroma stays centred on 128, and convertTo clamps samples outside the limited
// range: luma 10 also gives 0.
void ExpandRange(cv::Mat& luma, cv::Mat& cr, cv::Mat& cb)
{
    luma.convertTo(luma, CV_8U, LUMA_SCALE, -16.0 * LUMA_SCALE);
    cr.convertTo(cr, CV_8U, CHROMA_SCALE, 128.0 - 128.0 * CHROMA_SCALE);
    cb.convertTo(cb, CV_8U, CHROMA_SCALE, 128.0 - 128.0 * CHROMA_SCALE);
}

// The inverse of ExpandRange, also in place: luma 0 becomes 16 and 255 becomes 235, while chroma
// 128 stays 128.
void CompressRange(cv::Mat& luma, cv::Mat& cr, cv::Mat& cb)
{
    luma.convertTo(luma, CV_8U, 1.0 / LUMA_SCALE, 16.0);
    cr.convertTo(cr, CV_8U, 1.0 / CHROMA_SCALE, 128.0 - 128.0 / CHROMA_SCALE);
    cb.convertTo(cb, CV_8U, 1.0 / CHROMA_SCALE, 128.0 - 128.0 / CHROMA_SCALE);
}

// A chroma plane at full size: a copy of its pixels when it is not subsampled, or the plane itself when
// the caller only reads it (own false).
cv::Mat ToFullSize(const cv::Mat& plane, const cv::Size& size, bool own)
{
    // Only this branch needs own, because resize below fills a fresh image in either case.
    if (plane.size() == size)
        return own ? plane.clone() : plane;
    cv::Mat full;
    cv::resize(plane, full, size, 0.0, 0.0, cv::INTER_LINEAR);
    return full;
}

void StoreChroma(const cv::Mat& full, cv::Mat target)
{
    if (full.size() == target.size()) {
        full.copyTo(target);
        return;
    }
    // INTER_AREA averages the pixels each sample covers, such as 2 by 2 for chroma halved both
    // ways. As target already has the requested size, resize writes into its existing pixels and
    // allocates no new ones.
    cv::resize(full, target, target.size(), 0.0, 0.0, cv::INTER_AREA);
}

// Alpha counts only with a plane of its own, since Load and Store reach it as plane 3.
bool CarriesAlpha(const Proc::PixFmtDescription& description)
{
    return description.HasAlpha() && description.planes > 3;
}

}  // namespace

ColourFrame::ColourFrame(Proc::IDataVideo& frame) : m_frame(frame)
{
    // Load also sets m_kind and m_hasAlpha, which Store relies on. The frame is held by reference
    // and must outlive this object.
    m_pixels = Load(frame, m_kind, m_hasAlpha);
}

cv::Mat ColourFrame::Read(const Proc::IDataVideo& frame, bool* hasAlpha)
{
    Kind kind = Kind::Direct;
    bool alpha = false;
    cv::Mat pixels = Load(frame, kind, alpha);
    if (hasAlpha)
        *hasAlpha = alpha;
    return pixels;
}

cv::Mat ColourFrame::Load(const Proc::IDataVideo& frame, Kind& kind, bool& hasAlpha)
{
    const Proc::PixFmtDescription& description = DescribeFormat(frame);
    const int format = description.format;
    hasAlpha = false;

    if (format == Proc::PIX_FMT_GRAY8 || format == Proc::PIX_FMT_BGR24 || format == Proc::PIX_FMT_BGRA ||
        format == Proc::PIX_FMT_BGR0) {
        kind = Kind::Direct;
        // BGR0 also has four channels, but its last byte is not alpha.
        hasAlpha = format == Proc::PIX_FMT_BGRA;
        return WrapPlane(frame, 0);
    }

    PackedLayout layout;
    if (GetPackedLayout(format, layout)) {
        kind = Kind::Packed;
        hasAlpha = layout.alpha >= 0;
        const cv::Mat plane = WrapPlane(frame, 0);
        cv::Mat pixels(plane.size(), CV_8UC(hasAlpha ? 4 : 3));
        // Pairs run from the position in the frame to the position in the work image: with red,
        // green, blue at 0, 1, 2 they are 2 to 0, 1 to 1 and 0 to 2. Without alpha the last pair
        // holds a negative position and is left out by the pair count below.
        const std::vector<int> pairs = {layout.blue, 0, layout.green, 1, layout.red, 2, layout.alpha, 3};
        if (!plane.empty())
            cv::mixChannels(&plane, 1, &pixels, 1, pairs.data(), hasAlpha ? 4 : 3);
        return pixels;
    }

    if (format == Proc::PIX_FMT_GBRP) {
        kind = Kind::Gbrp;
        cv::Mat pixels;
        // GBRP planes lie green, blue, red, so planes 1, 0, 2 give blue, green, red.
        cv::merge(std::vector<cv::Mat>{WrapPlane(frame, 1), WrapPlane(frame, 0), WrapPlane(frame, 2)},
                  pixels);
        return pixels;
    }

    if ((description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0) {
        kind = Kind::Yuv;
        hasAlpha = CarriesAlpha(description);
        const cv::Mat luma = WrapPlane(frame, 0);
        // Returns early because resize and cvtColor throw on empty images.
        if (luma.empty())
            return cv::Mat(luma.size(), CV_8UC(hasAlpha ? 4 : 3));
        // Full-range planes are only read (merged below); limited-range ones are expanded in copies.
        const bool limited = !IsFullRangeYuv(format);
        // ExpandRange overwrites its planes, so without the clone merely reading a limited-range
        // frame would change it.
        cv::Mat y = limited ? luma.clone() : luma;
        cv::Mat cb = ToFullSize(WrapPlane(frame, 1), luma.size(), limited);
        cv::Mat cr = ToFullSize(WrapPlane(frame, 2), luma.size(), limited);
        if (limited)
            ExpandRange(y, cr, cb);
        cv::Mat ycrcb;
        // OpenCV expects Cr before Cb, the reverse of the frame's plane order.
        cv::merge(std::vector<cv::Mat>{y, cr, cb}, ycrcb);
        cv::Mat pixels;
        cv::cvtColor(ycrcb, pixels, cv::COLOR_YCrCb2BGR);
        if (hasAlpha) {
            cv::Mat withAlpha;
            // Alpha is taken as it is, with no range expansion; merge needs its plane to be of the
            // luma's size.
            cv::merge(std::vector<cv::Mat>{pixels, WrapPlane(frame, 3)}, withAlpha);
            return withAlpha;
        }
        return pixels;
    }

    ThrowEffectError(std::string("Pixel format ") + description.name + " has no colours to work on");
}

void ColourFrame::Store()
{
    if (m_kind == Kind::Direct || m_pixels.empty())
        return;
    // The format is looked up again here, so the frame must still have the one it was loaded with,
    // or m_kind no longer fits.
    const Proc::PixFmtDescription& description = DescribeFormat(m_frame);

    if (m_kind == Kind::Packed) {
        PackedLayout layout;
        GetPackedLayout(description.format, layout);
        cv::Mat plane = WrapPlane(m_frame, 0);
        // The pairs of Load turned round; a byte of the frame's pixel that no pair names keeps its
        // value.
        const std::vector<int> pairs = {0, layout.blue, 1, layout.green, 2, layout.red, 3, layout.alpha};
        cv::mixChannels(&m_pixels, 1, &plane, 1, pairs.data(), m_hasAlpha ? 4 : 3);
        return;
    }

    if (m_kind == Kind::Gbrp) {
        cv::Mat planes[3] = {WrapPlane(m_frame, 0), WrapPlane(m_frame, 1), WrapPlane(m_frame, 2)};
        // mixChannels numbers the three planes as channels 0 to 2, so blue goes to plane 1, green
        // to plane 0 and red to plane 2.
        const int pairs[] = {0, 1, 1, 0, 2, 2};
        cv::mixChannels(&m_pixels, 1, planes, 3, pairs, 3);
        return;
    }

    std::vector<cv::Mat> channels = YCrCbOf(m_pixels);
    // The channels are fresh images from split, so compressing them in place leaves m_pixels at
    // full range.
    if (!IsFullRangeYuv(description.format))
        CompressRange(channels[0], channels[1], channels[2]);
    channels[0].copyTo(WrapPlane(m_frame, 0));
    // channels holds luma, Cr, Cb, so index 2 goes to plane 1 and index 1 to plane 2; swapping
    // them would exchange the red and blue differences.
    StoreChroma(channels[2], WrapPlane(m_frame, 1));
    StoreChroma(channels[1], WrapPlane(m_frame, 2));
    if (m_hasAlpha) {
        cv::Mat alpha = WrapPlane(m_frame, 3);
        cv::extractChannel(m_pixels, alpha, 3);
    }
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
