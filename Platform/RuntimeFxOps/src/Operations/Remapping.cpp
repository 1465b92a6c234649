#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cstdint>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

namespace {

using Proc::SettingsEffectRemapping;

// Planes of this many pixels or more are worked on several threads.
constexpr std::int64_t REMAP_PARALLEL_PIXELS = 1 << 14;
// Rows of result a band takes: their map (8 bytes a pixel) stays in the processor's cache between
// being filled and being sampled through.
constexpr int REMAP_BAND_ROWS = 8;

// Remapping into a new frame: pixel (x, y) of the result takes the frame's content at the source position
// that the settings' function gives for (x, y), sampled bilinearly; positions outside the frame take the
// nearest edge pixel. The input's pixels are left as they were (a frame narrowed to a region of a larger
// one is read, not written), and the reference then holds the result, of the frame's format and size.
// The result is made in bands of rows, each band's source positions collected into a small map just
// before cv::remap samples through it; bands run on several threads at once on large frames, so the
// function must be safe to call so. When the settings give the row form, full-resolution planes take
// their positions from it a row at a time; subsampled chroma planes use the function at the matching
// luma position, scaled to the plane.
class Remapping : public OperationOneInput<SettingsEffectRemapping>
{
public:
    Remapping(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectRemapping(SettingsEffectRemapping::MapFunction()),
                            effects, frames)
    {
    }

    // Spreads its bands over the thread pool and never writes into the frame it is given.
    int GetCapabilities(int) const override { return CAPABILITY_SPREADS_WORK | CAPABILITY_KEEPS_INPUT; }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectRemapping& settings = GetCurrentSettings();
        if (!settings.Map)
            ThrowEffectError(GetEffectId() + " has no coordinate function");
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        const Proc::IDataVideo& input = *frame;
        SP<Proc::IDataVideo> result =
            GetFrameFactory()->CreateDataVideo(input.GetPixelFormat(), input.GetFrameInfo());
        const int pixelPlanes = PixelPlaneCount(description);
        for (int plane = 0; plane < pixelPlanes; ++plane) {
            const cv::Mat source = WrapPlane(input, plane);
            if (source.empty())
                continue;
            cv::Mat target = WrapPlane(*result, plane);
            Remap(settings, source, target, description.GetPlaneShiftW(plane),
                  description.GetPlaneShiftH(plane));
        }
        // Planes that hold no pixels (a palette) go over as they are.
        for (int plane = pixelPlanes; plane < Proc::GetPlanesCount(input); ++plane)
            Proc::CopyPlane(input.GetPlane(plane), result->GetPlane(plane));
        frame = result;
    }

private:
    static void Remap(const SettingsEffectRemapping& settings, const cv::Mat& source, cv::Mat& target,
                      int shiftW, int shiftH)
    {
        const bool byRows = settings.Rows && shiftW == 0 && shiftH == 0;
        const float scaleX = 1.0f / static_cast<float>(1 << shiftW);
        const float scaleY = 1.0f / static_cast<float>(1 << shiftH);
        const int width = target.cols;
        const auto bands = [&](const cv::Range& range) {
            // Each thread keeps its band's map from one frame to the next.
            thread_local cv::Mat kept;
            kept.create(std::min(REMAP_BAND_ROWS, target.rows), width, CV_32FC2);
            cv::Mat& map = kept;
            for (int band = range.start; band < range.end; ++band) {
                const int top = band * REMAP_BAND_ROWS;
                const int rows = std::min(REMAP_BAND_ROWS, target.rows - top);
                for (int r = 0; r < rows; ++r) {
                    const int y = top + r;
                    float* positions = map.ptr<float>(r);
                    if (byRows) {
                        settings.Rows(y, 0, width, positions);
                        continue;
                    }
                    for (int x = 0; x < width; ++x) {
                        const std::pair<float, float> at = settings.Map(x << shiftW, y << shiftH);
                        positions[2 * x] = at.first * scaleX;
                        positions[2 * x + 1] = at.second * scaleY;
                    }
                }
                cv::Mat into = target.rowRange(top, top + rows);
                cv::remap(source, into, map.rowRange(0, rows), cv::noArray(), cv::INTER_LINEAR,
                          cv::BORDER_REPLICATE);
            }
        };
        const int count = (target.rows + REMAP_BAND_ROWS - 1) / REMAP_BAND_ROWS;
        if (static_cast<std::int64_t>(target.total()) < REMAP_PARALLEL_PIXELS)
            bands(cv::Range(0, count));
        else
            cv::parallel_for_(cv::Range(0, count), bands, count);
    }
};

const OperationDeclaration<Remapping> REMAPPING_OPERATION(Proc::SettingsEffectRemapping::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
