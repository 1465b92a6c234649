/*
 * Turns a picture into a GRAY8 mask of the same size that marks the face parts chosen by the bits
 * of Parts. The landmarks come from the settings, or, when a list is missing there, from the first
 * face the detection finds. The face region is worked out first, by drawing hint labels and
 * letting the segmentation answer them; eyes, lips and mouth are then painted over it in white or
 * black, and a blur may follow. The drawing sub-effects are shared by these steps and get new
 * settings before each drawing, so the order of calls decides which value a pixel ends with.
 */
#include <ImageFx/Effects/FaceMask.h>

#include "Composite/SubEffects.h"
#include "Face/FaceSupport.h"

#include <ImageFx/Framework/EffectBaseOneInput.h>

#include <PictureParams/SettingsEffectDrawContours.h>
#include <PictureParams/SettingsEffectDrawShape.h>
#include <PictureParams/SettingsEffectFaceDetection.h>
#include <PictureParams/SettingsEffectFaceMask.h>
#include <PictureParams/SettingsEffectSegmentation.h>

#include <MediaCore/Frames/FrameOps.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/Color.h>
#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

// Labels of the segmentation hints, drawn into the mask that starts at 0 (background).
const Color FOREGROUND_COLOR(1, 1, 1, 255);
const Color PROBABLY_BACKGROUND_COLOR(2, 2, 2, 255);
const Color PROBABLY_FOREGROUND_COLOR(3, 3, 3, 255);

// Bits of Parts, free to combine. Parts 6 (lips and mouth inside) first gives a ring between the
// two mouth contours and then fills its hole, so the whole mouth is white.
constexpr int PART_EYES = 1;
constexpr int PART_LIPS = 2;
constexpr int PART_MOUTH_INSIDE = 4;
constexpr int PART_FACE = 8;

constexpr double DEGREES_PER_RADIAN = 180.0 / 3.14159265358979323846;

SettingsEffectBlur MaskBlur()
{
    SettingsEffectBlur blur(1);
    blur.Steps = 2;
    blur.SigmaX = 2.0;
    blur.SigmaY = 2.0;
    blur.ChromaSteps = 1;
    blur.ChromaSigmaX = 2.0;
    blur.ChromaSigmaY = 2.0;
    return blur;
}

SettingsEffectSegmentation FaceSegmentation()
{
    SettingsEffectSegmentation segmentation;
    segmentation.Mode = 1;
    segmentation.Value1 = 255;
    segmentation.Value2 = 0;
    segmentation.Value3 = 255;
    segmentation.MorphologySize = 0;
    segmentation.Flag1 = false;
    segmentation.Flag2 = true;
    segmentation.Parameter.clear();
    return segmentation;
}

// The sub-effects are made once and hold state between calls: the drawing ones keep the settings
// of the last shape, the detection keeps its last result. One instance therefore works on one
// frame at a time.
class FaceMask : public EffectBaseOneInput<SettingsEffectFaceMask>
{
public:
    FaceMask(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBaseOneInput(std::move(effectFactory), std::move(frameFactory)),
          m_blur(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectBlur::CLASS_ID)),
          m_contours(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDrawContours::CLASS_ID)),
          m_segmentation(SubEffects::MakeTwo(*GetEffectFactory(), SettingsEffectSegmentation::CLASS_ID)),
          m_shape(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectDrawShape::CLASS_ID)),
          m_detection(SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectFaceDetection::CLASS_ID))
    {
        // These two settings stay fixed for the life of the effect, while m_contours and m_shape
        // are set anew before every drawing.
        m_blur->SetSettings(MaskBlur());
        m_segmentation->SetSettings(FaceSegmentation());
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    using EffectBaseOneInput::SetSettings;

    // The detection parameter alone never counts as a change. Without complete landmarks a fresh
    // detection is made for the parameter.
    void SetSettings(const SettingsEffectFaceMask& settings) override
    {
        // The base goes first, because the lines below read the settings it has just taken in.
        EffectBaseOneInput::SetSettings(settings);
        if (!FaceEffects::HasAllLists(GetCurrentSettings().Face)) {
            m_detection = SubEffects::MakeOne(*GetEffectFactory(), SettingsEffectFaceDetection::CLASS_ID);
            m_detection->SetSettings(
                SettingsEffectFaceDetection(FaceEffects::DetectionFolder(GetCurrentSettings().Text)));
        }
    }

protected:
    void ProcessInternalImpl(SP<IDataVideo>& frame) override
    {
        // The detected face is kept in the settings, so later frames reuse it until SetSettings
        // brings another record. If the detected face itself lacks a list, the test fails again
        // and the next frame is detected anew.
        if (!FaceEffects::HasAllLists(GetCurrentSettings().Face))
            GetMutableSettings().Face = DetectFirstFace(frame);
        // Taken after the detection, so that face refers to the landmarks just stored.
        const SettingsEffectFaceMask& s = GetCurrentSettings();
        const Face& face = s.Face;

        SP<IDataVideo> mask = GetFrameFactory()->CreateDataVideo(PIX_FMT_GRAY8, frame->GetFrameInfo());
        const Plane plane = mask->GetPlane(0);
        // Cleared row by row, since rows may be longer in memory than widthBytes. The zeros matter
        // twice: they are the background label, and NonZeroBox tells the hints from them.
        for (std::uint32_t y = 0; y < plane.rows; ++y)
            std::memset(plane.GetOffsetPtr(0, y), 0, plane.widthBytes);

        // The face region has to come first: its box is taken from the non-zero bytes of the mask,
        // and the answer overwrites everything in that box, which would include parts drawn
        // earlier.
        if (s.Parts & PART_FACE)
            MarkFaceRegion(frame, mask, face);
        if (s.Parts & PART_EYES)
            DrawEyes(mask, face, true);
        // White outer contour, then black inner one: what remains is the ring of the lips.
        // Together with PART_FACE this also cuts the mouth opening out of the face region.
        if (s.Parts & PART_LIPS) {
            DrawOuterMouth(mask, face, true);
            DrawInnerMouth(mask, face, false);
        }
        // Must follow the lips, whose black inner contour would otherwise erase it.
        if (s.Parts & PART_MOUTH_INSIDE)
            DrawInnerMouth(mask, face, true);
        if (s.Option)
            m_blur->Process(mask);
        // Only the caller's pointer changes; the mask is a frame of its own and the photograph is
        // not drawn on.
        frame = mask;
    }

private:
    Face DetectFirstFace(const SP<IDataVideo>& frame)
    {
        // A second pointer to the same frame, so that the detection can replace it without
        // touching the caller's.
        SP<IDataVideo> probe = frame;
        m_detection->Process(probe);
        // The detection reports its faces through its own settings, not through the frame.
        const auto& found = dynamic_cast<const SettingsEffectFaceDetection&>(m_detection->GetSettingsBase());
        if (found.Faces.empty())
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Faces not found!")));
        return found.Faces.front();
    }

    // Hints of the face region drawn from the landmarks and handed to the segmentation, whose answer
    // becomes the mask inside the hints' box.
    void MarkFaceRegion(const SP<IDataVideo>& frame, SP<IDataVideo>& mask, const Face& face)
    {
        const Face::Points& outline = face.outline.points;
        const Face::Points& firstEye = face.eyes.first.points;
        const Face::Points& secondEye = face.eyes.second.points;
        // HasAllLists promises one point per list at most, and a freshly detected face has not
        // been tested at all, while the code below reads both ends of the outline and index 3 of
        // the second eye.
        if (outline.empty() || firstEye.size() < 4 || secondEye.size() < 4)
            BOOST_THROW_EXCEPTION(AddStack(EffectException(
                GetEffectId() + ": no outline, or an eye contour of fewer than four points")));

        // One closed ring: the outline forwards, then the second eyebrow and the first eyebrow
        // backwards, which leads from the end of the outline back to its start.
        Face::Points polygon = outline;
        polygon.insert(polygon.end(), face.eyebrows.second.rbegin(), face.eyebrows.second.rend());
        polygon.insert(polygon.end(), face.eyebrows.first.rbegin(), face.eyebrows.first.rend());

        // The centre is the midpoint between the ends of the outline and the radius the distance
        // from there to its first point. Ends at (100, 200) and (300, 200) give centre (200, 200)
        // and radius 100, hence arcs with axes 130 by 120 and 90 by 100.
        const int cx = (outline.front().x + outline.back().x) / 2;
        const int cy = (outline.front().y + outline.back().y) / 2;
        const double radius = std::hypot(static_cast<double>(outline.front().x - cx),
                                         static_cast<double>(outline.front().y - cy));
        // Tilt of the line from point 0 of the first eye to point 3 of the second. Level eyes give
        // 0; from (100, 100) to (200, 200) it is 45 degrees.
        const double roll = std::atan2(static_cast<double>(secondEye[3].y - firstEye[0].y),
                                       static_cast<double>(secondEye[3].x - firstEye[0].x)) *
                            DEGREES_PER_RADIAN;

        // Later drawings win where they overlap: the probable labels first, the certain foreground
        // next, and last the eyes and mouth in black, which is the background label again.
        DrawArc(mask, PROBABLY_BACKGROUND_COLOR, cx, cy, roll, static_cast<int>(radius * 1.3),
                static_cast<int>(radius * 1.2));
        DrawArc(mask, PROBABLY_FOREGROUND_COLOR, cx, cy, roll, static_cast<int>(radius * 0.9),
                static_cast<int>(radius));
        m_contours->SetSettings(SettingsEffectDrawContours(polygon, FOREGROUND_COLOR));
        m_contours->Process(mask);
        DrawEyes(mask, face, false);
        DrawOuterMouth(mask, face, false);
        DrawInnerMouth(mask, face, false);

        // Empty when no hint landed in the mask; it then stays zero and the remaining parts are
        // still drawn.
        const CropInfo box = FaceEffects::NonZeroBox(*mask);
        if (box.IsEmpty())
            return;
        // The segmentation replaces the photograph's box by its answer; the photograph keeps its pixels.
        SP<IDataVideo> answer = FaceEffects::Narrowed(*frame, box, IDataVideo::CopyData);
        // Shares the mask's pixels, so the copy at the end lands in the mask at the place of the
        // box. Outside the box the mask is zero already.
        const SP<IDataVideo> labels = FaceEffects::Narrowed(*mask, box, IDataVideo::ShareData);
        m_segmentation->Process(answer, labels);
        CopyDataVideo(labels, answer, 0, 0);
    }

    // The arc covers 240 degrees, from 150 to 390 (30 degrees past a full turn), and is turned by
    // roll, so its gap follows the tilt of the head.
    void DrawArc(SP<IDataVideo>& mask, const Color& color, int cx, int cy, double roll, int axisX, int axisY)
    {
        SettingsEffectDrawShape shape;
        shape.Shape = 0;
        shape.Color = color;
        shape.Thickness = 1;
        shape.CenterX = cx;
        shape.CenterY = cy;
        shape.Angle = roll;
        shape.StartAngle = 150.0;
        shape.EndAngle = 390.0;
        shape.AxisX = axisX;
        shape.AxisY = axisY;
        m_shape->SetSettings(shape);
        m_shape->Process(mask);
    }

    // Black serves two ends: the background label among the hints, and the removal of an area from
    // the finished mask.
    void DrawContour(SP<IDataVideo>& mask, const Face::Points& contour, bool white)
    {
        m_contours->SetSettings(
            SettingsEffectDrawContours(contour, white ? Color::White(0) : Color::Black(0)));
        m_contours->Process(mask);
    }

    void DrawEyes(SP<IDataVideo>& mask, const Face& face, bool white)
    {
        DrawContour(mask, face.eyes.first.points, white);
        DrawContour(mask, face.eyes.second.points, white);
    }

    void DrawOuterMouth(SP<IDataVideo>& mask, const Face& face, bool white)
    {
        DrawContour(mask, face.mouth.first, white);
    }

    void DrawInnerMouth(SP<IDataVideo>& mask, const Face& face, bool white)
    {
        DrawContour(mask, face.mouth.second, white);
    }

    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_blur;
    SP<IOneInputEffectVideo> m_contours;
    SP<ITwoInputEffectVideo> m_segmentation;
    SP<IOneInputEffectVideo> m_shape;
    SP<IOneInputEffectVideo> m_detection;
};

}  // namespace

SP<IOneInputEffectVideo> CreateFaceMask(const SP<const IEffectFactory>& effectFactory,
                                        const SP<const IFactoryDataVideo>& frameFactory)
{
    return SP<IOneInputEffectVideo>(new FaceMask(effectFactory, frameFactory));
}

}  // namespace Proc
}  // namespace Zelbor
