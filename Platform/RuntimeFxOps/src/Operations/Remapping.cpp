#include "OperationOneInput.h"
#include "OperationTable.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectRemapping.h>

#include <MediaCore/Frames/ForStripes.h>

#include <opencv2/imgproc.hpp>

#include <functional>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {

namespace {

using Proc::SettingsEffectRemapping;

// Maps of this many pixels or more are computed on several threads, in stripes of this many rows.
constexpr std::int64_t MAP_PARALLEL_PIXELS = 1 << 14;
constexpr int MAP_ROWS_PER_STRIPE = 16;

// Remapping in place: pixel (x, y) of the frame takes the frame's content at the source position that
// the settings' function gives for (x, y), sampled bilinearly; positions outside the frame take the
// nearest edge pixel. The function is called once per pixel, from several threads at once on large frames
// (it must be safe to call so), and the source positions are collected into a map before cv::remap runs;
// when the settings give the row form, full-resolution planes take their map from it a row at a time.
// Subsampled chroma planes use the function at the matching luma position, scaled to the plane. The result is
// written back into the frame's own pixels, so a frame narrowed to a region of a larger one changes that
// region.
class Remapping : public OperationOneInput<SettingsEffectRemapping>
{
public:
    Remapping(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationOneInput(OPENCV_IMPL, SettingsEffectRemapping(SettingsEffectRemapping::MapFunction()),
                            effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame) override
    {
        const SettingsEffectRemapping& settings = GetCurrentSettings();
        const SettingsEffectRemapping::MapFunction& map = settings.Map;
        if (!map)
            ThrowEffectError(GetEffectId() + " has no coordinate function");
        const Proc::PixFmtDescription& description = DescribeFormat(*frame);
        bool lumaMapMade = false;
        for (int plane = 0; plane < PixelPlaneCount(description); ++plane) {
            cv::Mat pixels = WrapPlane(*frame, plane);
            if (pixels.empty())
                continue;
            const int shiftW = description.GetPlaneShiftW(plane);
            const int shiftH = description.GetPlaneShiftH(plane);
            const cv::Mat* positions = &m_lumaMap;
            if (shiftW == 0 && shiftH == 0) {
                if (!lumaMapMade || m_lumaMap.size() != pixels.size()) {
                    if (settings.Rows)
                        MakeMapByRows(settings.Rows, pixels.size(), m_lumaMap);
                    else
                        MakeMap(map, pixels.size(), 0, 0, m_lumaMap);
                    lumaMapMade = true;
                }
            } else {
                MakeMap(map, pixels.size(), shiftW, shiftH, m_planeMap);
                positions = &m_planeMap;
            }
            cv::remap(pixels, m_remapped, *positions, cv::noArray(), cv::INTER_LINEAR, cv::BORDER_REPLICATE);
            m_remapped.copyTo(pixels);
        }
    }

private:
    static void ForRows(const cv::Size& size, const std::function<void(const cv::Range&)>& fill)
    {
        if (static_cast<std::int64_t>(size.area()) < MAP_PARALLEL_PIXELS)
            fill(cv::Range(0, size.height));
        else
            cv::parallel_for_(cv::Range(0, size.height), fill,
                              std::max(1.0, static_cast<double>(size.height) / MAP_ROWS_PER_STRIPE));
    }

    static void MakeMapByRows(const SettingsEffectRemapping::RowFunction& rows, const cv::Size& size,
                              cv::Mat& positions)
    {
        positions.create(size, CV_32FC2);
        ForRows(size, [&](const cv::Range& range) {
            for (int y = range.start; y < range.end; ++y)
                rows(y, 0, size.width, positions.ptr<float>(y));
        });
    }

    static void MakeMap(const SettingsEffectRemapping::MapFunction& map, const cv::Size& size, int shiftW,
                        int shiftH, cv::Mat& positions)
    {
        positions.create(size, CV_32FC2);
        const float scaleX = 1.0f / static_cast<float>(1 << shiftW);
        const float scaleY = 1.0f / static_cast<float>(1 << shiftH);
        // The function costs far more than a pixel copy: regions much smaller than ForStripes' bound are
        // worth spreading over the threads already.
        const auto fill = [&](const cv::Range& rows) {
            for (int y = rows.start; y < rows.end; ++y) {
                cv::Vec2f* row = positions.ptr<cv::Vec2f>(y);
                for (int x = 0; x < size.width; ++x) {
                    const std::pair<float, float> source = map(x << shiftW, y << shiftH);
                    row[x] = cv::Vec2f(source.first * scaleX, source.second * scaleY);
                }
            }
        };
        ForRows(size, fill);
    }

    // Kept from one frame to the next, so that frames of one size reuse their memory.
    cv::Mat m_lumaMap;
    cv::Mat m_planeMap;
    cv::Mat m_remapped;
};

const OperationDeclaration<Remapping> REMAPPING_OPERATION(Proc::SettingsEffectRemapping::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
