/*
 * Fills the Result of its own settings for the face inside a given rectangle of the frame. The
 * rectangle is clipped and cut out of an RGB24 version of the picture, the detection looks for a
 * face in that cut, and the trainer effect gets the first face found together with the Parameter
 * and supplies the Result. The stages hand data on through their settings, so each must be set and
 * run before the next one is set.
 */
#include <ImageFx/Effects/FaceRecognition.h>

#include "Composite/SubEffects.h"
#include "Face/FaceSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectFaceRecognition.h>
#include <PictureParams/SettingsEffectFaceRecognitionTrainer.h>

#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <algorithm>

namespace Zelbor {
namespace Proc {
namespace {

class FaceRecognition : public EffectBaseOneInput<SettingsEffectFaceRecognition>
{
public:
    FaceRecognition(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectFaceRecognition(Face::Rectangle(), std::string())),
          m_detection(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectFaceDetection::CLASS_ID)),
          m_trainer(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectFaceRecognitionTrainer::CLASS_ID)),
          m_converter(SubEffects::MakeOne(*GetEffectFactory(), SettingsColorspaceConverter::CLASS_ID))
    {
        m_converter->SetSettings(SubEffects::ConverterTo({PIX_FMT_RGB24}));
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    bool IsSettingsEmpty() const override
    {
        // Either an empty Parameter or a rectangle with four zero coordinates is enough. The
        // settings given by the constructor have an empty Parameter and so count as empty.
        const SettingsEffectFaceRecognition& s = GetCurrentSettings();
        const Face::Rectangle& r = s.Rectangle;
        return s.Parameter.empty() ||
               (r.first.x == 0 && r.first.y == 0 && r.second.x == 0 && r.second.y == 0);
    }

    // The frame itself is passed on unchanged.
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        // Cleared before any early return, so a frame without a usable rectangle or face does not
        // keep the Result of the previous one.
        GetMutableSettings().Result.clear();
        const SettingsEffectFaceRecognition& s = GetCurrentSettings();

        // The rectangle, clipped to the frame.
        const int width = static_cast<int>(frame->GetFrameInfo()->width);
        const int height = static_cast<int>(frame->GetFrameInfo()->height);
        // In a frame 640 wide, x from -20 to 700 becomes 0 to 640, while 700 to 800 collapses to
        // 640 and 640.
        const int x1 = std::clamp(s.Rectangle.first.x, 0, width);
        const int y1 = std::clamp(s.Rectangle.first.y, 0, height);
        const int x2 = std::clamp(s.Rectangle.second.x, 0, width);
        const int y2 = std::clamp(s.Rectangle.second.y, 0, height);
        // Catches rectangles outside the frame and swapped corners, and keeps the differences cast
        // to unsigned below positive.
        if (x2 <= x1 || y2 <= y1)
            return;

        // The region is set on this clone or its converted successor, so the caller's frame keeps
        // its own region.
        SP<IDataVideo> face = frame->Clone(IDataVideo::ShareData);
        m_converter->Process(face);
        face->SetRegion(static_cast<std::uint32_t>(x1), static_cast<std::uint32_t>(y1),
                        static_cast<std::uint32_t>(x2 - x1), static_cast<std::uint32_t>(y2 - y1));

        m_detection->SetSettings(SettingsEffectFaceDetection(FaceEffects::DetectionFolder(s.Parameter)));
        SP<IDataVideo> probe = face;
        m_detection->Process(probe);
        const auto& found = dynamic_cast<const SettingsEffectFaceDetection&>(m_detection->GetSettingsBase());
        if (found.Faces.empty())
            return;

        m_trainer->SetSettings(SettingsEffectFaceRecognitionTrainer(found.Faces.front(), s.Parameter));
        // Back to the same cut the detection saw, since the landmarks belong to it and the
        // detection may have replaced probe.
        probe = face;
        m_trainer->Process(probe);
        GetMutableSettings().Result =
            dynamic_cast<const SettingsEffectFaceRecognitionTrainer&>(m_trainer->GetSettingsBase()).Result;
    }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_detection;
    SP<IOneInputEffectVideo> m_trainer;
    SP<IOneInputEffectVideo> m_converter;
};

}  // namespace

SP<IOneInputEffectVideo> CreateFaceRecognition(const SP<const IEffectFactory>& effectFactory,
                                               const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new FaceRecognition(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
