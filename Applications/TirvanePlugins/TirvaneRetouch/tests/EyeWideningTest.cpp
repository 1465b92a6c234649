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
    void OpenItem()
    {
        m_picker = DrawingToolFaceEffects::Create(*m_document->view, m_document->Drawer());
        dynamic_cast<DrawingToolFaceEffects&>(*m_picker).OnInitDrawingTool(m_item);
        const SP<DovizIded::SettingsPainterFace> painter = DovizIded::SettingsPainterFace::Create();
        m_document->Drawer()->SetSettingsPainter(painter, nullptr);
        for (const Testing::PaintToolProbe::Mode& mode : m_tool->modes) {
            if (mode.name == PaintTools::RETOUCH_EYE_WIDENING)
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

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
