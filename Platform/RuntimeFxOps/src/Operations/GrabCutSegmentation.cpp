#include "ColourFrame.h"
#include "OperationTable.h"
#include "OperationTwoInput.h"
#include "PlaneMats.h"

#include <PictureParams/SettingsEffectSegmentation.h>

#include <BaseRuntime/Progress/IProgressController.h>

#include <opencv2/imgproc.hpp>

#include <vector>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

using Proc::SettingsEffectSegmentation;

// Passes of the colour models after the first.
constexpr int REFINING_PASSES = 4;

// Label values of the face-mask drawing besides the settings' foreground and background values:
// 1 object, 2 probably background, 3 probably object.
constexpr int LABEL_OBJECT = 1;
constexpr int LABEL_PROBABLY_BACKGROUND = 2;
constexpr int LABEL_PROBABLY_OBJECT = 3;

// Segmentation by GrabCut, initialised from a hint mask. The frame is the picture and the second input
// the hint mask (GRAY8, the picture's size); when the frame is GRAY8 and the second input a colour
// frame, the two are taken the other way round, as the face mask hands them. Hint pixels equal to the
// foreground value (Value1) are object, those equal to the background value (Value2) are not, and the
// labels 1, 2 and 3 mean object, probably background and probably object; any other value is
// probably background in mode 1 and probably object in mode 3 (the other modes take mode 1's rule).
// The frame is replaced by a new GRAY8 mask of the picture's size: the foreground value on object
// pixels, the background value elsewhere. Hints without any object or without any background pixel
// give the hints' own answer without modelling. Progress goes to the effect's controller; a stop
// request between passes leaves the frame as it came.
class GrabCutSegmentation : public OperationTwoInput<SettingsEffectSegmentation>
{
public:
    GrabCutSegmentation(EffectFactoryRef effects, FrameFactoryRef frames)
        : OperationTwoInput(OPENCV_IMPL, SettingsEffectSegmentation(), effects, frames)
    {
    }

protected:
    void Run(SP<Proc::IDataVideo>& frame, const SP<const Proc::IDataVideo>& second) override
    {
        if (!second)
            ThrowEffectError(GetEffectId() + " needs a hint mask");
        const Proc::IDataVideo* picture = frame.get();
        const Proc::IDataVideo* hints = second.get();
        if (frame->GetPixelFormat() == Proc::PIX_FMT_GRAY8 && second->GetPixelFormat() != Proc::PIX_FMT_GRAY8)
            std::swap(picture, hints);
        const cv::Size size = FrameSize(*picture);
        if (FrameSize(*hints) != size)
            ThrowEffectError(GetEffectId() + ": the hint mask differs in size from the picture");

        const SettingsEffectSegmentation& s = GetCurrentSettings();
        const std::uint8_t foreground = static_cast<std::uint8_t>(s.Value1);
        const std::uint8_t background = static_cast<std::uint8_t>(s.Value2);
        const cv::Mat labels = Labels(*hints, foreground, background, s.Mode == 3);

        const SP<Core::IProgressController>& progress = GetProgressController();
        progress->Notify(Core::NotifyStarted);
        progress->SetMaximum(REFINING_PASSES + 1);
        progress->SetProgress(0);

        cv::Mat model = labels.clone();
        const bool hasObject = cv::countNonZero((model & 1) != 0) > 0;
        const bool hasBackground = cv::countNonZero((model & 1) == 0) > 0;
        if (hasObject && hasBackground && !size.empty()) {
            const cv::Mat image = ColourImage(*picture);
            cv::Mat backgroundModel;
            cv::Mat objectModel;
            for (int pass = 0; pass <= REFINING_PASSES; ++pass) {
                if (progress->CheckForStop()) {
                    progress->Notify(Core::NotifyFailed);
                    return;
                }
                cv::grabCut(image, model, cv::Rect(), backgroundModel, objectModel, 1,
                            pass == 0 ? cv::GC_INIT_WITH_MASK : cv::GC_EVAL);
                progress->IncProgress(1);
            }
        }

        const Conf::FrameInfo info = *picture->GetFrameInfo();
        SP<Proc::IDataVideo> result = GetFrameFactory()->CreateDataVideo(Proc::PIX_FMT_GRAY8, &info);
        cv::Mat target = WrapPlane(*result, 0);
        if (!target.empty()) {
            target.setTo(background);
            target.setTo(foreground, (model & 1) != 0);
        }
        frame = result;
        progress->Notify(Core::NotifyFinished);
    }

private:
    // GrabCut's labels from the hints.
    static cv::Mat Labels(const Proc::IDataVideo& hints, std::uint8_t foreground, std::uint8_t background,
                          bool unknownIsObject)
    {
        cv::Mat plane = WrapPlane(hints, 0);
        if (plane.channels() > 1) {
            cv::Mat first;
            cv::extractChannel(plane, first, 0);
            plane = first;
        }
        std::uint8_t table[256];
        for (int v = 0; v < 256; ++v) {
            std::uint8_t label = unknownIsObject ? cv::GC_PR_FGD : cv::GC_PR_BGD;
            if (v == foreground)
                label = cv::GC_FGD;
            else if (v == background)
                label = cv::GC_BGD;
            else if (v == LABEL_OBJECT)
                label = cv::GC_FGD;
            else if (v == LABEL_PROBABLY_BACKGROUND)
                label = cv::GC_PR_BGD;
            else if (v == LABEL_PROBABLY_OBJECT)
                label = cv::GC_PR_FGD;
            table[v] = label;
        }
        cv::Mat labels;
        if (!plane.empty())
            cv::LUT(plane, cv::Mat(1, 256, CV_8U, table), labels);
        return labels;
    }

    // The picture as three 8-bit channels, as GrabCut takes it.
    static cv::Mat ColourImage(const Proc::IDataVideo& picture)
    {
        const cv::Mat pixels = ColourFrame::Read(picture);
        if (pixels.channels() == 3)
            return pixels;
        cv::Mat image;
        cv::cvtColor(pixels, image, pixels.channels() == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
        return image;
    }
};

const OperationDeclaration<GrabCutSegmentation> GRAB_CUT_SEGMENTATION_OPERATION(
    Proc::SettingsEffectSegmentation::CLASS_ID);

}  // namespace

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
