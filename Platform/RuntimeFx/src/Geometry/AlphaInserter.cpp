/*
 * Writes the grey second frame into the first as its alpha, in one of three ways chosen by the
 * pixel format: into the alpha byte of packed pixels, into the alpha plane, or attached as an
 * extra plane without a copy. Process compares sizes and formats before it writes, so a mismatched
 * pair leaves the first frame's pixels unchanged. Four-byte pixels go through the vector code row
 * by row, other packed layouts through OpenCV's channel mixing.
 */
#include "AlphaInserter.h"

#include "AlphaReader.h"
#include "GeometryLimits.h"
#include "MatFrames.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>
#include <opencv2/core/hal/intrin.hpp>

#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {

namespace {

// Byte alphaByte of n four-byte pixels set to the n alpha bytes, sixteen pixels at a time.
template <int ALPHA_BYTE>
void SetAlphaBytes(const std::uint8_t* alpha, std::uint8_t* pixels, int n)
{
    int x = 0;
#if CV_SIMD128
    // Clears the alpha byte and keeps the rest: for ALPHA_BYTE 3 the mask is 0x00FFFFFF, which in
    // little-endian lanes keeps bytes 0 to 2.
    const cv::v_uint32x4 kept = cv::v_setall_u32(~(0xFFu << (8 * ALPHA_BYTE)));
    for (; x + 16 <= n; x += 16) {
        cv::v_uint16x8 halves[2];
        // Two widening steps, 8 to 16 and 16 to 32 bits, put each alpha in the low byte of its own
        // pixel's lane, ready to be shifted into place.
        cv::v_expand(cv::v_load(alpha + x), halves[0], halves[1]);
        for (int h = 0; h < 2; ++h) {
            cv::v_uint32x4 words[2];
            cv::v_expand(halves[h], words[0], words[1]);
            for (int q = 0; q < 2; ++q) {
                // Each store covers four pixels: x = 16, h = 1, q = 1 starts at pixel 28, byte
                // 112.
                std::uint8_t* p = pixels + 4 * (x + 8 * h + 4 * q);
                const cv::v_uint32x4 old = cv::v_reinterpret_as_u32(cv::v_load(p));
                cv::v_store(p, cv::v_reinterpret_as_u8((old & kept) | cv::v_shl<8 * ALPHA_BYTE>(words[q])));
            }
        }
    }
#endif
    // Takes the last n % 16 pixels, or the whole row when there is no 128-bit SIMD.
    for (; x < n; ++x)
        pixels[4 * x + ALPHA_BYTE] = alpha[x];
}

void SetAlphaByte(const std::uint8_t* alpha, std::uint8_t* pixels, int n, int alphaByte)
{
    // The vector shift needs its count at compile time, so the run-time byte picks an
    // instantiation here; anything but 0 to 2 is handled as 3.
    switch (alphaByte) {
        case 0:
            SetAlphaBytes<0>(alpha, pixels, n);
            break;
        case 1:
            SetAlphaBytes<1>(alpha, pixels, n);
            break;
        case 2:
            SetAlphaBytes<2>(alpha, pixels, n);
            break;
        default:
            SetAlphaBytes<3>(alpha, pixels, n);
            break;
    }
}

}  // namespace

void AlphaInserter::Process(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::PixFmtDescription& description = CheckFrame(frame.get(), GetEffectId());
    // Has to come before second is dereferenced below, because it throws for a null frame.
    const Proc::ConstPlane grey = GreyPlane(second.get(), GetEffectId());
    const Conf::FrameInfo& info = *frame->GetFrameInfo();
    const Conf::FrameInfo& greyInfo = *second->GetFrameInfo();
    if (greyInfo.width != info.width || greyInfo.height != info.height) {
        BOOST_THROW_EXCEPTION(AddStack(
            Proc::EffectException(GetEffectId() + ": the alpha frame is " + std::to_string(greyInfo.width) +
                                  "x" + std::to_string(greyInfo.height) + ", the frame " +
                                  std::to_string(info.width) + "x" + std::to_string(info.height))));
    }
    if ((description.flags & Proc::PixFmtDescription::FLAG_PALETTE) != 0)
        BOOST_THROW_EXCEPTION(
            AddStack(Proc::EffectException(GetEffectId() + ": palette frames take no alpha")));

    const cv::Mat alpha = PlaneMat(grey, 1);
    const int alphaByte = PackedAlphaByte(description.format);
    const int alphaPlane = AlphaPlane(description);
    if (alphaByte >= 0) {
        cv::Mat pixels = PlaneMat(*frame, 0);
        if (pixels.channels() == 4) {
            ForStripes(cv::Range(0, pixels.rows), pixels.cols, [&](const cv::Range& rows) {
                for (int y = rows.start; y < rows.end; ++y)
                    SetAlphaByte(alpha.ptr<std::uint8_t>(y), pixels.ptr<std::uint8_t>(y), pixels.cols,
                                 alphaByte);
            });
        } else {
            // mixChannels writes only the channel named here, so the colour channels keep their
            // values.
            const int fromTo[] = {0, alphaByte};
            cv::mixChannels(&alpha, 1, &pixels, 1, fromTo, 1);
        }
    } else if (alphaPlane >= 0) {
        cv::Mat target = PlaneMat(*frame, alphaPlane);
        const void* data = target.data;
        alpha.copyTo(target);
        CheckWroteInPlace(target, data);
    } else {
        frame->SetExtraPlane(0, grey);
    }
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
