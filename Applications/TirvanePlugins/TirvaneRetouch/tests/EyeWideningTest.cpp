// The eye-widening item of the item list on a photo of a synthetic face: its face found, chosen by the
// picker, the slider moved, the step rendered by the document with the image effects: the picture changes
// around the eyes and nowhere else, and an undo gives the photo back.
#include "FaceDetectionDouble.h"
#include "PaintToolProbe.h"

#include <TirvaneRetouch/DrawingTool/DrawingToolFaceEffects.h>
#include <TirvaneRetouch/Settings/FaceToolsSettings.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/RetouchList.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Painters/SettingsPainterFace.h>

#include <ImageQt/Images/ImageUtils.h>

#include <PictureParams/SettingsEffectEyeExtending.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

constexpr int PHOTO_WIDTH = 640;
constexpr int PHOTO_HEIGHT = 400;

// A photo with detail everywhere (a ramp in every channel), a face where the detection stand-in finds
// face 0, and on it two eyes, white with dark pupils, drawn along the stand-in's eye contours.
QImage FacePhoto()
{
    QImage image(PHOTO_WIDTH, PHOTO_HEIGHT, QImage::Format_RGB32);
    for (int y = 0; y < PHOTO_HEIGHT; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < PHOTO_WIDTH; ++x)
            line[x] = qRgb(x % 256, y % 256, (x * 7 + y * 3) % 256);
    }
    const Proc::Face face = Testing::SyntheticFace(0, PHOTO_WIDTH, PHOTO_HEIGHT);
    QPainter painter(&image);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(224, 172, 140, 200));
    painter.drawEllipse(QRect(QPoint(face.rectangle.first.x, face.rectangle.first.y),
                              QPoint(face.rectangle.second.x, face.rectangle.second.y)));
    for (const Proc::Face::Eye* eye : {&face.eyes.first, &face.eyes.second}) {
        const int a = eye->points[3].x - eye->point.x;
        const int h = eye->point.y - eye->points[1].y;
        painter.setBrush(QColor(245, 245, 240));
        painter.drawEllipse(QPoint(eye->point.x, eye->point.y), a, h + 1);
        painter.setBrush(QColor(40, 25, 15));
        painter.drawEllipse(QPoint(eye->point.x, eye->point.y), h, h);
    }
    return image;
}

// The eye-extending effect of a step of the item.
const Proc::SettingsEffectEyeExtending& Extending(const DovizIded::EffectsSettings& step)
{
    return dynamic_cast<const Proc::SettingsEffectEyeExtending&>(
        static_cast<const DovizIded::IEffectSettings&>(*step.GetEffects().at(0)).GetEffectSettingsRef());
}

// The detection stand-in reports a number of faces for one test.
class FaceCount
{
public:
    explicit FaceCount(int faces) : m_previous(Testing::GetFaceScript().faces)
    {
        Testing::GetFaceScript().faces = faces;
    }
    ~FaceCount() { Testing::GetFaceScript().faces = m_previous; }

private:
    int m_previous;
};

// The box of an eye's contour, grown by three eye half-lengths and two pixels: the eye enlarging fades
// out within three eye sizes of its centre, so beyond this the picture must stay as it was.
QRect NearEye(const Proc::Face::Eye& eye)
{
    QRect box;
    for (const Proc::Face::Point& point : eye.points)
        box |= QRect(point.x, point.y, 1, 1);
    const int margin = 3 * box.width() / 2 + 2;
    return box.adjusted(-margin, -margin, margin, margin);
}

class EyeWideningTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(FacePhoto());
        Testing::UseFaceDetectionDouble();
        ASSERT_TRUE(m_libraries.isValid());
        const QString model = m_libraries.filePath(QStringLiteral("FaceDetectionDLib.dat"));
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("model");
        file.close();

        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_list = std::make_unique<RetouchList>();
        m_list->SetWorkspaceController(m_document->document);
        m_list->Initialize(m_tool);
        m_item = dynamic_cast<FaceToolsSettings*>(m_list->FindRetouch(IRetouchNames::EYE_WIDENING).get());
        ASSERT_NE(m_item, nullptr);
        m_item->SetDownloadedLibPath(model.toStdString());
    }
    void TearDown() override
    {
        m_picker = nullptr;
        m_list.reset();
        FacesCache::Cleanup();
        m_document.reset();
    }

    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }

    // Opens the item as the retouch panel does: the face picker over the view told of the item, then the
    // item's mode activated on a new face painter. The picker chooses the face once it is found.
    void OpenItem(const std::string& modeName = PaintTools::RETOUCH_EYE_WIDENING)
    {
        m_picker = DrawingToolFaceEffects::Create(*m_document->view, m_document->Drawer());
        dynamic_cast<DrawingToolFaceEffects&>(*m_picker).OnInitDrawingTool(m_item);
        const SP<DovizIded::SettingsPainterFace> painter = DovizIded::SettingsPainterFace::Create();
        m_document->Drawer()->SetSettingsPainter(painter, nullptr);
        for (const Testing::PaintToolProbe::Mode& mode : m_tool->modes) {
            if (mode.name == modeName)
                mode.painter(painter);
        }
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    QTemporaryDir m_libraries;
    std::shared_ptr<Testing::PaintToolProbe> m_tool;
    std::unique_ptr<RetouchList> m_list;
    FaceToolsSettings* m_item = nullptr;
    SP<IDrawingTool> m_picker;
};

TEST_F(EyeWideningTest, WidensTheEyesOfTheFoundFaceAndLeavesTheRestOfThePicture)
{
    const QImage before = Picture();
    ASSERT_EQ(before.size(), QSize(PHOTO_WIDTH, PHOTO_HEIGHT));
    const unsigned steps = m_document->Drawer()->GetStepCount();

    OpenItem();
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition(
        [this] {
            QCoreApplication::processEvents();
            return m_item->GetActiveFace() == 0;
        },
        5000))
        << "status " << m_item->GetStatus();
    ASSERT_EQ(m_item->GetStatus(), IFaceSetting::OneFace);

    m_item->SetIntensity(60);
    m_item->IntensityChangeEnd();
    ASSERT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);

    // The step is the item's: the eye enlarging on the found face's eyes at the slider's strength.
    const Proc::Face face = Testing::SyntheticFace(0, PHOTO_WIDTH, PHOTO_HEIGHT);
    const DovizIded::EffectsSettings step = m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(step.GetPackage().GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(step.GetPackage().GetItemName(), IRetouchNames::EYE_WIDENING);
    ASSERT_EQ(step.GetEffects().size(), 1u);
    const auto& extending = dynamic_cast<const Proc::SettingsEffectEyeExtending&>(
        static_cast<const DovizIded::IEffectSettings&>(*step.GetEffects().front()).GetEffectSettingsRef());
    EXPECT_EQ(extending.Eyes.first.points, face.eyes.first.points);
    EXPECT_EQ(extending.Eyes.second.points, face.eyes.second.points);
    EXPECT_DOUBLE_EQ(extending.Amount, 0.6);

    // Pixels changed around each eye, and only there.
    const QImage after = Picture();
    ASSERT_EQ(after.size(), before.size());
    const QRect first = NearEye(face.eyes.first);
    const QRect second = NearEye(face.eyes.second);
    int changedFirst = 0;
    int changedSecond = 0;
    int changedFar = 0;
    for (int y = 0; y < PHOTO_HEIGHT; ++y) {
        for (int x = 0; x < PHOTO_WIDTH; ++x) {
            if (after.pixel(x, y) == before.pixel(x, y))
                continue;
            if (first.contains(x, y))
                ++changedFirst;
            if (second.contains(x, y))
                ++changedSecond;
            if (!first.contains(x, y) && !second.contains(x, y)) {
                if (changedFar++ == 0)
                    ADD_FAILURE() << "first far change at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(changedFirst, 20);
    EXPECT_GT(changedSecond, 20);
    EXPECT_EQ(changedFar, 0);

    // The pupils are larger: just beyond a pupil's edge across the eye the white has turned dark.
    for (const Proc::Face::Eye* eye : {&face.eyes.first, &face.eyes.second}) {
        const int h = eye->point.y - eye->points[1].y;
        const QPoint beyond(eye->point.x, eye->point.y + h);
        EXPECT_GT(qGray(before.pixel(beyond)), 150);
        EXPECT_LT(qGray(after.pixel(beyond)), qGray(before.pixel(beyond)) - 40);
    }

    // The undo gives the photo back.
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps);
    EXPECT_EQ(Picture(), before);
}

// The panel reopens the item on its own step after an undo: the step the item made itself (not one built
// by hand) gives back the face it was made on and its strength, and the next slider move paints that face.
TEST_F(EyeWideningTest, AReopenedStepOfTheItemGivesBackItsFaceAndStrength)
{
    const FaceCount twoFaces(2);
    const unsigned steps = m_document->Drawer()->GetStepCount();
    OpenItem();
    // Two faces of one size: the picker chooses the first.
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition(
        [this] {
            QCoreApplication::processEvents();
            return m_item->GetActiveFace() == 0;
        },
        5000))
        << "status " << m_item->GetStatus();
    ASSERT_EQ(m_item->GetFaces().size(), 2u);

    // A click on the second face, the slider to 60; then the first face, the slider to 20.
    m_item->SetActiveFace(1);
    m_item->SetIntensity(60);
    m_item->IntensityChangeEnd();
    m_item->SetActiveFace(0);
    m_item->SetIntensity(20);
    m_item->IntensityChangeEnd();
    ASSERT_EQ(m_document->Drawer()->GetStepCount(), steps + 2);
    ASSERT_EQ(m_item->GetActiveFace(), 0);

    // Undo and redo move between the two steps; the panel reopens the item on each.
    QSignalSpy changed(m_item, &FaceToolsSettings::activeFaceChanged);
    const auto reopen = [this] {
        m_list->SetupRetouch(IRetouchNames::EYE_WIDENING,
                             m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings());
    };
    m_document->document->GetUndoEngine()->Undo();
    reopen();
    EXPECT_EQ(m_item->GetIntensity(), 60);
    EXPECT_EQ(m_item->GetActiveFace(), 1);
    m_document->document->GetUndoEngine()->Redo();
    reopen();
    EXPECT_EQ(m_item->GetIntensity(), 20);
    EXPECT_EQ(m_item->GetActiveFace(), 0);
    m_document->document->GetUndoEngine()->Undo();
    reopen();
    EXPECT_EQ(m_item->GetActiveFace(), 1);
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed.at(0).front().toInt(), 1);
    EXPECT_EQ(changed.at(1).front().toInt(), 0);
    EXPECT_EQ(changed.at(2).front().toInt(), 1);

    // Moving the slider again changes the eyes of the face the step was made on.
    m_item->SetIntensity(40);
    m_item->IntensityChangeEnd();
    const DovizIded::EffectsSettings step = m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    const Proc::SettingsEffectEyeExtending& extending = Extending(step);
    const Proc::Face second = Testing::SyntheticFace(1, PHOTO_WIDTH, PHOTO_HEIGHT);
    EXPECT_EQ(extending.Eyes.first.points, second.eyes.first.points);
    EXPECT_EQ(extending.Eyes.second.points, second.eyes.second.points);
    EXPECT_DOUBLE_EQ(extending.Amount, 0.4);
}

// The face shape item reads its strength back from the steps it made in the same way.
TEST_F(EyeWideningTest, AReopenedFaceShapeStepGivesBackItsStrength)
{
    m_item = dynamic_cast<FaceToolsSettings*>(m_list->FindRetouch(IRetouchNames::FACE_SHAPE).get());
    ASSERT_NE(m_item, nullptr);
    m_item->SetDownloadedLibPath(m_libraries.filePath(QStringLiteral("FaceDetectionDLib.dat")).toStdString());
    OpenItem(PaintTools::RETOUCH_FACE_SHAPE);
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition(
        [this] {
            QCoreApplication::processEvents();
            return m_item->GetActiveFace() == 0;
        },
        5000))
        << "status " << m_item->GetStatus();
    const unsigned steps = m_document->Drawer()->GetStepCount();
    for (const int value : {60, 20}) {
        m_item->SetIntensity(value);
        m_item->IntensityChangeEnd();
    }
    ASSERT_EQ(m_document->Drawer()->GetStepCount(), steps + 2);

    m_document->document->GetUndoEngine()->Undo();
    m_list->SetupRetouch(IRetouchNames::FACE_SHAPE,
                         m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings());
    EXPECT_EQ(m_item->GetIntensity(), 60);
    EXPECT_EQ(m_item->GetActiveFace(), 0);
    m_document->document->GetUndoEngine()->Redo();
    m_list->SetupRetouch(IRetouchNames::FACE_SHAPE,
                         m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings());
    EXPECT_EQ(m_item->GetIntensity(), 20);
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
