/*
 * Draws face outlines, eyebrows, noses, eyes, mouths and bounding boxes onto a video frame,
 * coloured per feature from the settings. The faces come either with the settings or from a
 * detection effect that SetSettings prepares and processing runs when the list is still empty.
 * What detection finds is written back into the settings, so later frames reuse it until
 * SetSettings is called again. All drawing goes through one contour effect, which gets new
 * settings before each group of contours.
 */
#include <ImageFx/Effects/DrawFace.h>

#include "Composite/SubEffects.h"
#include "Face/FaceSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawFace.h>
#include <PictureParams/SettingsEffectFaceDetection.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using FaceContours = std::vector<Face::Points>;

class DrawFace : public EffectBaseOneInput<SettingsEffectDrawFace>
{
public:
    // The contour effect is made through GetEffectFactory() because the parameter has already been
    // moved into the base. The face list starts empty, and m_detection stays null until
    // SetSettings meets an empty list.
    DrawFace(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory),
                             SettingsEffectDrawFace(std::vector<Face>())),
          m_contours(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDrawContours::CLASS_ID))
    {
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;

    // Settings without faces get a fresh detection for their parameter.
    void SetSettings(const SettingsEffectDrawFace& settings) override
    {
        EffectBaseOneInput::SetSettings(settings);
        // A detection effect from an earlier call is kept when new settings bring faces;
        // ProcessInternalImpl then passes it over because the list is not empty.
        if (GetCurrentSettings().Faces.empty()) {
            m_detection = SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectFaceDetection::CLASS_ID);
            m_detection->SetSettings(
                SettingsEffectFaceDetection(FaceEffects::DetectionFolder(GetCurrentSettings().Parameter)));
        }
    }

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        if (GetCurrentSettings().Faces.empty() && m_detection) {
            // Detection works on its own pointer, so if it puts another frame there, the drawing
            // below still goes to the caller's frame.
            SP<IDataVideo> probe = frame;
            m_detection->Process(probe);
            GetMutableSettings().Faces =
                dynamic_cast<const SettingsEffectFaceDetection&>(m_detection->GetSettingsBase()).Faces;
        }
        const SettingsEffectDrawFace& s = GetCurrentSettings();
        if (s.Faces.empty())
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Faces not found!")));

        for (const Face& face : s.Faces) {
            Draw(frame, {face.outline.points}, s.Color1);
            Draw(frame, {face.eyebrows.first, face.eyebrows.second}, s.Color2);
            Draw(frame, {face.nose.first, face.nose.second}, s.Color3);
            Draw(frame, {face.eyes.first.points, face.eyes.second.points}, s.Color4);
            const Face::Point& p1 = face.eyes.first.point;
            const Face::Point& p2 = face.eyes.second.point;
            // One negative coordinate drops both points, so (-1, -1) for one eye also leaves the
            // other eye's point undrawn. Each point is passed as a contour of its own.
            if (p1.x >= 0 && p1.y >= 0 && p2.x >= 0 && p2.y >= 0)
                Draw(frame, {{p1}, {p2}}, s.Color4);
            Draw(frame, {face.mouth.first}, s.Color5);
            Draw(frame, {face.mouth.second}, s.Color6);
            const Face::Rectangle& box = face.GetFullFramePoints();
            const int left = box.first.x;
            const int top = box.first.y;
            const int right = box.second.x;
            const int bottom = box.second.y;
            // The two corners become four, clockwise from the top left: (10, 20) and (50, 80) give
            // (10, 20), (50, 20), (50, 80), (10, 80).
            Draw(frame, {{{left, top}, {right, top}, {right, bottom}, {left, bottom}}}, s.Color7);
        }
    }

private:
    void Draw(SP<IDataVideo>& frame, const FaceContours& contours, const Color& color)
    {
        SettingsEffectDrawContours drawing(contours, color);
        drawing.Index = -1;
        drawing.Thickness = GetCurrentSettings().Thickness;
        drawing.Option = 1;
        drawing.Value1 = 0;
        drawing.Value2 = 0;
        m_contours->SetSettings(drawing);
        m_contours->Process(frame);
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_contours;
    SP<IOneInputEffectVideo> m_detection;  // made by SetSettings for settings without faces
};

}  // namespace

SP<IOneInputEffectVideo> CreateDrawFace(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new DrawFace(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
