/*
 * Reduces a grey mask to a GRAY8 frame at the chroma size of the format in the settings.
 * ChromaShifts supplies the shifts, CeilShift turns them into the output size, and BlockMeans
 * averages the mask down to it. UpdateFormatCodec repeats the size arithmetic for a stream
 * description, so a change to one must be made in the other. An unknown format throws in Process
 * but leaves the description untouched.
 */
#include "ExtraAlphaExtractor.h"

#include "AlphaReader.h"
#include "MatFrames.h"

#include <MediaCore/Codecs/IFormatCodecVideo.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>

#include <glog/logging.h>

#include <algorithm>

namespace Zelbor {
namespace RuntimeFx {
namespace Geometry {
namespace {

// The chroma shifts of a format's subsampled planes (0 for formats without them).
void ChromaShifts(const Proc::PixFmtDescription& description, int& shiftW, int& shiftH)
{
    const bool subsampled = (description.flags & Proc::PixFmtDescription::FLAG_PLANAR_YUV) != 0;
    shiftW = subsampled ? description.log2ChromaW : 0;
    shiftH = subsampled ? description.log2ChromaH : 0;
}

// Each target pixel: the rounded mean of the source block it covers (blocks at the right and bottom
// edges may be cut short).
void BlockMeans(const cv::Mat& source, cv::Mat& target, int shiftW, int shiftH)
{
    for (int ty = 0; ty < target.rows; ++ty) {
        const int y0 = ty << shiftH;
        const int y1 = std::min(source.rows, (ty + 1) << shiftH);
        std::uint8_t* out = target.ptr<std::uint8_t>(ty);
        for (int tx = 0; tx < target.cols; ++tx) {
            const int x0 = tx << shiftW;
            // With 5 source columns and a shift of 1 the target has 3 columns; the last block runs
            // from 4 to min(5, 6) = 5 and holds a single column.
            const int x1 = std::min(source.cols, (tx + 1) << shiftW);
            unsigned sum = 0;
            for (int y = y0; y < y1; ++y) {
                const std::uint8_t* row = source.ptr<std::uint8_t>(y);
                for (int x = x0; x < x1; ++x)
                    sum += row[x];
            }
            // The count stays above zero only while each target pixel's block starts inside the
            // source. A target sized by CeilShift from the source size ensures that; a larger one
            // would divide by zero.
            const unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
            // Adding half the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) /
            // 4 = 3.
            out[tx] = static_cast<std::uint8_t>((sum + count / 2) / count);
        }
    }
}

std::uint32_t CeilShift(std::uint32_t value, int shift)
{
    // The sum is made in 64 bits so that a value near the 32-bit limit does not wrap before the
    // shift. For example, 1921 with a shift of 1 becomes 1922 >> 1 = 961.
    return static_cast<std::uint32_t>((std::uint64_t{value} + (1u << shift) - 1) >> shift);
}

}  // namespace

void ExtraAlphaExtractor::Process(SP<Proc::IDataVideo>& frame)
{
    VLOG(30) << GetEffectId() << " starts";
    const Proc::ConstPlane mask = GreyPlane(frame.get(), GetEffectId());
    const Proc::PixFmtDescription* format = Proc::PixFmtDescription::Find(GetCurrentSettings().Format);
    if (format == nullptr) {
        BOOST_THROW_EXCEPTION(AddStack(Proc::EffectException(GetEffectId() + ": unknown pixel format " +
                                                             std::to_string(GetCurrentSettings().Format))));
    }
    int shiftW = 0;
    int shiftH = 0;
    ChromaShifts(*format, shiftW, shiftH);

    const Conf::FrameInfo& input = *frame->GetFrameInfo();
    Conf::FrameInfo output = input;
    output.width = CeilShift(input.width, shiftW);
    output.height = CeilShift(input.height, shiftH);
    SP<Proc::IDataVideo> result = CreateFrameLike(*GetFrameFactory(), *frame, Proc::PIX_FMT_GRAY8, output);
    const cv::Mat source = PlaneMat(mask, 1);
    cv::Mat target = PlaneMat(*result, 0);
    if (shiftW == 0 && shiftH == 0) {
        // copyTo allocates a new buffer when size or type differ, and the result frame would then
        // miss the pixels; the address is kept to detect that.
        const void* data = target.data;
        source.copyTo(target);
        CheckWroteInPlace(target, data);
    } else {
        BlockMeans(source, target, shiftW, shiftH);
    }
    frame = result;
    CountProcessed();
    VLOG(30) << GetEffectId() << " done";
}

void ExtraAlphaExtractor::UpdateFormatCodec(SP<Conf::IFormatCodecVideo>& codec)
{
    const Proc::PixFmtDescription* format = Proc::PixFmtDescription::Find(GetCurrentSettings().Format);
    if (!codec || format == nullptr)
        return;
    codec->SetPixelFormat(Proc::PIX_FMT_GRAY8);
    if (codec->HasTag(Conf::IFormatCodecVideo::TAG_WIDTH) &&
        codec->HasTag(Conf::IFormatCodecVideo::TAG_HEIGHT)) {
        int shiftW = 0;
        int shiftH = 0;
        ChromaShifts(*format, shiftW, shiftH);
        const Conf::FrameInfo input = codec->GetFrameInfo();
        codec->InitByPixelAspect(CeilShift(input.width, shiftW), CeilShift(input.height, shiftH),
                                 input.aspectNum, input.aspectDen);
    }
}

}  // namespace Geometry
}  // namespace RuntimeFx
}  // namespace Zelbor
