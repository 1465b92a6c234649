/*
 * Finds faces with three networks run in turn over one picture and returns their rectangles in the
 * input's pixels. The frame is converted and, if large, reduced; the proposal network scans it at
 * several sizes, and the surviving candidates pass through ProcessNet twice before they are scaled
 * back and grouped. The stages share the single model held by NeuralBase, the resizer and
 * m_cropSize, so each stage must be prepared before its pictures are processed.
 */
#include "DetectorSupport.h"
#include "FaceRectGeometry.h"

#include <Neural/CreateNeural.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>
#include <MediaCore/Settings/SettingsResizer.h>

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

using FaceRect::RectInfo;

// Width and height are the very size the next network or stage expects, so the aspect ratio of a
// crop or level is not preserved beyond rounding.
SettingsResizer CascadeResizerSettings(int width, int height, int aspectNum, int aspectDen)
{
    SettingsResizer settings;
    settings.Mode = SettingsResizer::MODE_SIZE;
    settings.Fit = SettingsResizer::FIT_EXACT;
    settings.Width = width;
    settings.Height = height;
    settings.AspectNum = aspectNum;
    settings.AspectDen = aspectDen;
    settings.ExactWidth = true;
    settings.ExactHeight = true;
    return settings;
}

// The multi-task cascade: a proposal network over a picture pyramid, then a refinement network on
// 24 x 24 crops and an output network on 48 x 48 crops of the candidates, each stage thinning the
// candidates and moving their edges; overlapping detections end up averaged into one rectangle.
class FaceRectDetector : public NeuralBase
{
public:
    // Only the converter is configured here, once for all frames; the resizer gets new settings
    // before each use. No model is loaded yet, so a missing model file shows up in Process and not
    // at construction.
    FaceRectDetector(const SP<const IEffectFactory>& effectFactory,
                     const SP<const IFactoryDataVideo>& frameFactory)
        : NeuralBase(effectFactory),
          m_resizer(
              effectFactory->CreateOneInputEffect(SettingsResizer::CLASS_ID, ImplNames::DEFAULT, nullptr)),
          m_converter(effectFactory->CreateOneInputEffect(SettingsColorspaceConverter::CLASS_ID,
                                                          ImplNames::DEFAULT, nullptr)),
          m_frameFactory(frameFactory)
    {
        SettingsColorspaceConverter settings({PIX_FMT_RGB24}, true);
        settings.SetPadColor(0, 0, 0);
        m_converter->SetSettings(settings);
    }

    // Holding one model at a time, each call builds the networks anew: the proposal network for
    // each pyramid level, then the other two. With no candidates the result is an empty rectangle
    // list, not null.
    NeuralResult* Process(SP<IDataVideo>& frame) override
    {
        const Conf::FrameInfo input = *frame->GetFrameInfo();
        // The effects are given a clone that shares the pixels, so the caller's frame object is
        // not the one they replace.
        SP<IDataVideo> work = frame->Clone(IDataVideo::ShareData);
        m_converter->Process(work);
        // A 1920 x 1080 input is worked at 640 x 360, while one with no side above 640 keeps its
        // size.
        const FaceRect::Size workSize = FaceRect::WorkSize(input.width, input.height);
        // Differs from input only if the picture was resized, which is how the factor below is
        // chosen.
        Conf::FrameInfo recorded = input;
        if (static_cast<std::uint32_t>(workSize.width) != input.width ||
            static_cast<std::uint32_t>(workSize.height) != input.height) {
            Resize(work, workSize.width, workSize.height, input.aspectNum, input.aspectDen);
            recorded.width = static_cast<std::uint32_t>(workSize.width);
            recorded.height = static_cast<std::uint32_t>(workSize.height);
        }
        const Conf::FrameInfo workInfo = *work->GetFrameInfo();
        const int width = static_cast<int>(workInfo.width);
        const int height = static_cast<int>(workInfo.height);

        std::vector<RectInfo> candidates;
        // A 640 x 360 picture gives ten levels, from 640 x 360 and 454 x 255 down to a height of
        // 16. Each level is resized from the work picture, not from the level before, and its size
        // is also the network's input size. A smaller side under 13 gives no level at all.
        for (const auto& [size, scale] : FaceRect::PyramidLevels(width, height)) {
            SP<IDataVideo> level = work->Clone(IDataVideo::ShareData);
            Resize(level, size.width, size.height, workInfo.aspectNum, workInfo.aspectDen);
            PrepareNeuralPredictor(DownloadableResourse::FaceDetectionPNet, size.width, size.height);
            const std::vector<std::vector<float>> outputs = ProcessImpl(level);
            const std::vector<float>& planes = Detectors::FirstTensor(outputs);
            VLOG(30) << "Face proposals at " << size.width << "x" << size.height;
            for (const RectInfo& rect :
                 FaceRect::NMS(FaceRect::Proposals(planes, size.width, scale), 0.5, FaceRect::Union))
                candidates.push_back(rect);
        }
        // Each level numbered its candidates from 0, but NMS looks up areas and results by index,
        // so the merged list must be renumbered before it is calibrated.
        for (std::size_t i = 0; i < candidates.size(); ++i)
            candidates[i].index = static_cast<std::int64_t>(i);
        FaceRect::CalibrateRects(candidates, FaceRect::Union);

        PrepareEffects(DownloadableResourse::FaceDetectionRNet, 24);
        ProcessNet(work, candidates, FaceRect::Union);
        PrepareEffects(DownloadableResourse::FaceDetectionONet, 48);
        // The last stage measures overlap against the smaller area: a 10 x 10 box inside a 20 x 20
        // one has a ratio of 1 and can be dropped, where Union would give 0.25 and keep both.
        ProcessNet(work, candidates, FaceRect::Min);

        const std::uint32_t longest = std::max(input.width, input.height);
        // For the 1920 x 1080 input the factor is 3, so an edge at 100 becomes 300.
        const double factor = input == recorded ? 1.0 : longest / 640.0;
        for (RectInfo& rect : candidates)
            FaceRect::FinalBox(rect, width, height, factor);
        std::vector<NeuralResult::Rectangle> rectangles;
        // Grouping compares the integer corners that FinalBox has just written, so it has to come
        // after that loop.
        for (const FaceRect::Box& box : FaceRect::Group(candidates))
            rectangles.emplace_back(Geometry::Point<int>(box.x1, box.y1),
                                    Geometry::Point<int>(box.x2, box.y2));
        return new NeuralResult{std::move(rectangles)};
    }

private:
    void Resize(SP<IDataVideo>& frame, int width, int height, int aspectNum, int aspectDen)
    {
        m_resizer->SetSettings(CascadeResizerSettings(width, height, aspectNum, aspectDen));
        m_resizer->Process(frame);
    }

    // Sets the crop size and the network together, as ProcessNet resizes its crops to m_cropSize
    // and the model must accept that size.
    void PrepareEffects(DownloadableResourse::Item item, int size)
    {
        m_cropSize = size;
        PrepareNeuralPredictor(item, size, size);
    }

    void PrepareNeuralPredictor(DownloadableResourse::Item item, int width, int height)
    {
        // Throws NeuralException when the model file is not there. Unlike Detectors::Create, which
        // asks for 0..1 samples, this leaves modelFlag off.
        SettingsNeural settings(GetModelPath(item), width, height, 3);
        settings.modelFlag = false;
        SetSettings(settings);
    }

    // Each candidate's square crop of the frame through the stage's network: the ones it scores 0.7 or
    // more are kept with the box as clipped and the predicted offsets, then suppressed and calibrated.
    void ProcessNet(const SP<IDataVideo>& frame, std::vector<RectInfo>& candidates, FaceRect::NmsMode mode)
    {
        const Conf::FrameInfo info = *frame->GetFrameInfo();
        const auto width = static_cast<std::int32_t>(info.width);
        const auto height = static_cast<std::int32_t>(info.height);
        std::vector<RectInfo> kept;
        for (RectInfo rect : candidates) {
            // Squares fx1..fy2, which must already be precise edges, so CalibrateRects has to have
            // run on the list. The loop works on a copy of the candidate.
            FaceRect::Square(rect, true);
            const auto x1 = static_cast<std::int32_t>(std::lround(rect.fx1));
            const auto x2 = static_cast<std::int32_t>(std::lround(rect.fx2));
            const auto y1 = static_cast<std::int32_t>(std::lround(rect.fy1));
            const auto y2 = static_cast<std::int32_t>(std::lround(rect.fy2));
            const std::int32_t cx1 = std::max(x1, 0);
            const std::int32_t cy1 = std::max(y1, 0);
            // With a width of 640, an x2 of 640 stays and one of 650 becomes 639.
            const std::int32_t cx2 = x2 > width ? width - 1 : x2;
            const std::int32_t cy2 = y2 > height ? height - 1 : y2;
            // Boxes left empty or lying outside the picture are skipped here, before the casts to
            // unsigned could turn a negative size into a huge one.
            if (cx2 - cx1 <= 0 || cy2 - cy1 <= 0 || cx1 >= width || cy1 >= height)
                continue;
            SP<IDataVideo> crop = frame->Clone(IDataVideo::ShareData);
            crop->SetRegion(static_cast<std::uint32_t>(cx1), static_cast<std::uint32_t>(cy1),
                            static_cast<std::uint32_t>(cx2 - cx1), static_cast<std::uint32_t>(cy2 - cy1));
            const std::int32_t bw = x2 - x1;
            const std::int32_t bh = y2 - y1;
            // A box from -10 to 50 leaves a crop 50 wide for a box 60 wide, so the crop is copied
            // to x = 10 of a 60 wide frame. Resizing the clipped crop directly would distort the
            // face and shift the offsets.
            if (cx2 - cx1 < bw || cy2 - cy1 < bh) {
                Conf::FrameInfo padded;
                padded.width = static_cast<std::uint32_t>(bw);
                padded.height = static_cast<std::uint32_t>(bh);
                SP<IDataVideo> whole = m_frameFactory->CreateDataVideo(crop->GetPixelFormat(), &padded);
                // The crop goes where it lies in the candidate's box, so that a box clipped on any
                // side keeps its place.
                CopyDataVideo(whole, crop, cx1 - x1, cy1 - y1);
                crop = whole;
            }
            Resize(crop, m_cropSize, m_cropSize, 1, 1);
            const std::vector<std::vector<float>> outputs = ProcessImpl(crop);
            // Five values are needed: the score, then the left, top, right and bottom offsets.
            const std::vector<float>& values = Detectors::FirstTensor(outputs, 5);
            // Written as a negated comparison so that a NaN score is rejected too.
            if (!(static_cast<double>(values[0]) >= FaceRect::STAGE_SCORE))
                continue;
            RectInfo next;
            // CalibrateRects applies the offsets to this clipped box: with x1 = 0 and x2 = 49, a
            // left offset of 0.1 moves the edge by 0.1 x 50 to 5.
            next.x1 = cx1;
            next.x2 = cx2;
            next.y1 = cy1;
            next.y2 = cy2;
            next.fx1 = values[1];
            next.fy1 = values[2];
            next.fx2 = values[3];
            next.fy2 = values[4];
            next.score = values[0];
            // Numbered by position in kept, as the NMS inside CalibrateRects requires.
            next.index = static_cast<std::int64_t>(kept.size());
            kept.push_back(next);
        }
        candidates = std::move(kept);
        FaceRect::CalibrateRects(candidates, mode);
    }

    // This resizer and converter are separate from the private ones of the same names in
    // NeuralBase, which ProcessImpl uses.
    SP<IOneInputEffectVideo> m_resizer;
    SP<IOneInputEffectVideo> m_converter;
    SP<const IFactoryDataVideo> m_frameFactory;
    int m_cropSize = 24;
};

// The class, as the enumerator of the same name hides it outside this namespace.
using CascadeDetector = FaceRectDetector;

}  // namespace

// Returns a detector the caller owns, with no model loaded, since the first network's input size
// depends on the frame.
NeuralBase* CreateFaceRectDetector(const SP<const IEffectFactory>& effectFactory,
                                   const SP<const IFactoryDataVideo>& frameFactory)
{
    return new CascadeDetector(effectFactory, frameFactory);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
