// The automatic path of the face items: detection on demand, the tips, one step per application, and a
// library file that is missing.
#include "FaceDetectionDouble.h"

#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/AutomaticallySetting.h>
#include <TirvaneRetouch/Settings/RedEyeSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/AutomaticallyWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoGlareRemoveSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Painters/SettingsPainter.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <PictureParams/SettingsEffectVibrance.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// The item comes back with a single paint mode and without a document or a library path, so a test
// can also check it in that bare state.
SP<GlareRemoveSetting> MakeGlareItem()
{
    IRetouchSetting::Initializer initializer{IRetouchNames::GLARE_REMOVE};
    initializer.size = 30;
    initializer.paintModes = {PaintTools::RETOUCH_GLARE_REMOVE};
    return SP<GlareRemoveSetting>(new GlareRemoveSetting(std::move(initializer)));
}

// Gives a test its own 320 by 200 document, the scripted face detector, a model file in a
// temporary folder and a glare item attached to the document. The library path is left unset, so a
// test decides when the automatic button becomes usable.
class AutomaticallySettingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(320, 200);
        Testing::UseFaceDetectionDouble();
        ASSERT_TRUE(m_libraries.isValid());
        // The file carries the name the item reports from GetDownloadableLibName. It has to be
        // closed after writing, so that its content is on disk before a test hands the path to the
        // item.
        m_model = m_libraries.filePath(QStringLiteral("FaceDetectionDLib.dat")).toStdString();
        QFile file(QString::fromStdString(m_model));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("model");
        file.close();
        m_item = MakeGlareItem();
        m_item->SetWorkspaceController(m_document->document);
    }
    void TearDown() override
    {
        // The item was handed the document, so it is released before the document is destroyed.
        // The faces cache is cleaned as well, since the tests count detection runs and faces kept
        // from an earlier test could spare one.
        m_item = nullptr;
        FacesCache::Cleanup();
        m_document.reset();
    }

    // The button is found by its object name, so renaming it in the control pane makes this return
    // null and the tests that dereference it crash.
    QToolButton* AutomaticButton() const
    {
        return m_item->GetControlPane()->findChild<QToolButton*>("processAutomaticallyButton");
    }
    // The text the tip shows, empty when it is hidden or missing.
    QString TipText() const
    {
        // Only the first tip found under the view is read, so a second tip beside it would go
        // unnoticed.
        const QList<DropDownTip*> tips = m_document->view->findChildren<DropDownTip*>();
        if (tips.isEmpty() || !tips.front()->isVisible())
            return QString();
        const QLabel* text = tips.front()->findChild<QLabel*>("textLabel");
        return text ? text->text() : QString();
    }
    // The item counts as busy while GetIsAvailable is false. Events are processed on each poll
    // because a result posted to this thread would otherwise stay in the queue and the wait would
    // run out.
    bool WaitForDetection() const
    {
        return Zelbor::Testing::WaitForCondition(
            [this] {
                QCoreApplication::processEvents();
                return m_item->GetIsAvailable();
            },
            5000);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    QTemporaryDir m_libraries;
    std::string m_model;
    SP<GlareRemoveSetting> m_item;
};

// Follows one item through three presses: the first detects and applies, the second finds its own
// step on top, and the third comes after an undo and reuses the known faces.
TEST_F(AutomaticallySettingTest, ThreeFacesBecomeOneStepOfThreeGlareRemovals)
{
    EXPECT_EQ(m_item->GetDownloadableLibName(), "FaceDetectionDLib");
    EXPECT_TRUE(m_item->IsDownloadable());
    EXPECT_FALSE(AutomaticButton()->isEnabled());
    m_item->SetDownloadedLibPath(m_model);
    EXPECT_TRUE(AutomaticButton()->isEnabled());

    // The script is filled in before the click, because the click is what starts the detection.
    Testing::GetFaceScript().faces = 3;
    const unsigned steps = m_document->Drawer()->GetStepCount();
    AutomaticButton()->click();
    // Checked before any event is processed, while the detection is still pending: the item must
    // be busy and the waiting tip already visible.
    EXPECT_FALSE(m_item->GetIsAvailable());
    EXPECT_EQ(TipText(), "Please wait while faces are being detected.");
    ASSERT_TRUE(WaitForDetection());

    // The number of faces shows in the effects and not in the steps: three faces give one step
    // holding three effects, which is why a single undo below returns to the starting count.
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);
    const DovizIded::EffectsSettings step = m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(step.GetPackage().GetName(), RetouchSetting::GetPackageName());
    EXPECT_EQ(step.GetPackage().GetItemName(), IRetouchNames::GLARE_REMOVE);
    ASSERT_EQ(step.GetEffects().size(), 3u);
    for (const auto& effect : step.GetEffects())
        EXPECT_EQ(effect->GetClassId(), Proc::SettingsEffectAutoGlareRemove::CLASS_ID);
    EXPECT_EQ(TipText(), QString());

    // A second press on the same image finds the latest step to be the automatic one: nothing is added.
    AutomaticButton()->click();
    // There is no wait before this check, so the press must have left the item available by the
    // time click returns.
    EXPECT_TRUE(m_item->GetIsAvailable());
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);

    // Undone, the faces are still known: the next press applies at once, without waiting.
    m_document->document->GetUndoEngine()->Undo();
    ASSERT_EQ(m_document->Drawer()->GetStepCount(), steps);
    AutomaticButton()->click();
    EXPECT_TRUE(m_item->GetIsAvailable());
    EXPECT_EQ(TipText(), QString());
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps + 1);
    // Three presses and a single detection. The counter is compared with a fixed number, so it has
    // to start at zero in each test.
    EXPECT_EQ(Testing::GetFaceScript().runs, 1);
}

// Finding no face is a finished detection too: the item becomes available again, but the tip stays
// up with the failure text in place of a new step.
TEST_F(AutomaticallySettingTest, APhotoWithoutFacesReportsTheFailureAndAddsNoStep)
{
    m_item->SetDownloadedLibPath(m_model);
    Testing::GetFaceScript().faces = 0;
    const unsigned steps = m_document->Drawer()->GetStepCount();
    AutomaticButton()->click();
    ASSERT_TRUE(WaitForDetection());
    EXPECT_EQ(TipText(), "Face recognition failed. Please use the manual mode");
    EXPECT_EQ(m_document->Drawer()->GetStepCount(), steps);
}

TEST_F(AutomaticallySettingTest, AMissingLibraryDisablesTheAutomaticButton)
{
    m_item->SetDownloadedLibPath(m_model);
    ASSERT_TRUE(AutomaticButton()->isEnabled());
    // The path of a file that does not exist switches the button off again, even though a good
    // path was set just before.
    m_item->SetDownloadedLibPath(m_libraries.filePath(QStringLiteral("missing.dat")).toStdString());
    EXPECT_FALSE(AutomaticButton()->isEnabled());

    // A library gone between the download and the press: nothing runs, the button turns off.
    m_item->SetDownloadedLibPath(m_model);
    ASSERT_TRUE(QFile::remove(QString::fromStdString(m_model)));
    // The path was accepted while the file existed, so the press itself has to look for the file
    // again. The checks below show that no detection started and that the item was not left busy.
    m_item->OnProcessAutomatically();
    EXPECT_FALSE(AutomaticButton()->isEnabled());
    EXPECT_TRUE(m_item->GetIsAvailable());
    EXPECT_EQ(Testing::GetFaceScript().runs, 0);
}

// The red-eye item on the same document: its brush is the item's blender, as the paint tool sets it.
class RedEyeSettingTest : public AutomaticallySettingTest
{
protected:
    void SetUp() override
    {
        // The base part goes first, because the red-eye item needs the document and the model file
        // it creates.
        AutomaticallySettingTest::SetUp();
        IRetouchSetting::Initializer initializer{IRetouchNames::RED_EYES};
        initializer.size = 10;
        initializer.paintModes = {PaintTools::RETOUCH_REDEYE_BRUSH};
        Proc::SettingsEffectVibrance vibrance;
        vibrance.SetStrength(90);
        m_redEyes = SP<RedEyeSetting>(
            new RedEyeSetting(std::move(initializer), {new DovizIded::VibranceSettings(vibrance)}));
        m_redEyes->SetWorkspaceController(m_document->document);
        m_redEyes->SetDownloadedLibPath(m_model);
        auto tool = std::make_shared<Testing::PaintToolProbe>();
        // Initialize hands the item's paint modes to the probe. The callback of the first mode
        // then fills in the brush, and the drawer gets it last, so strokes are painted with a
        // fully configured brush.
        m_redEyes->Initialize(tool);
        m_brush = DovizIded::SettingsPainterEffectBlenderWithBrush::Create();
        m_brush->SetCurrentTool(DovizIded::IToolsId::Retouch);
        tool->modes.front().painter(m_brush);
        m_document->Drawer()->SetSettingsPainter(m_brush, nullptr);
    }
    void TearDown() override
    {
        // Released before the base TearDown, which destroys the document this item was attached
        // to.
        m_redEyes = nullptr;
        AutomaticallySettingTest::TearDown();
    }

    // Returns void because ASSERT_TRUE can only be used in a function that returns nothing.
    void PressAndWait()
    {
        m_redEyes->GetControlPane()->findChild<QToolButton*>("processAutomaticallyButton")->click();
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition(
            [this] {
                QCoreApplication::processEvents();
                return m_redEyes->GetIsAvailable();
            },
            5000));
    }
    std::string AppliedType() const
    {
        // Walks from the newest event to the oldest, so after several applies the answer belongs
        // to the last one. An empty string means that no apply was recorded.
        for (auto event = m_document->statistics.events.rbegin();
             event != m_document->statistics.events.rend(); ++event) {
            if (event->first == DovizIded::IStatisticsEventHandler::NAME_RETOUCH_APPLIED)
                return event->second.at(DovizIded::IStatisticsEventHandler::KEY_RETOUCH_TYPE);
        }
        return std::string();
    }

    SP<RedEyeSetting> m_redEyes;
    SP<DovizIded::ISettingsPainter> m_brush;
};

TEST_F(RedEyeSettingTest, TheEyesOfEveryFaceArePaintedInOneMarkedStroke)
{
    Testing::GetFaceScript().faces = 2;
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->Drawer();
    const unsigned before = drawer->GetStepCount();
    PressAndWait();

    // The latest step is the stroke, recorded with a marked copy of the brush; the brush itself is not.
    const DovizIded::PaintRecord record = drawer->GetPaintRecord(-1);
    const auto* marked = dynamic_cast<const DovizIded::SettingsPainter*>(record.painter.get());
    ASSERT_NE(marked, nullptr);
    EXPECT_EQ(marked->GetAutomaticMark(), IRetouchSetting::AUTO);
    EXPECT_EQ(drawer->GetSettingsPainter().get(), m_brush.get());
    // If the mark reached the brush in use, strokes painted by hand afterwards would carry it too
    // and be counted as automatic.
    EXPECT_EQ(dynamic_cast<const DovizIded::SettingsPainter&>(*m_brush).GetAutomaticMark(), std::string());
    EXPECT_EQ(drawer->GetSettingsCore(-1).GetEffectsSettings().GetPackage().GetItemName(),
              IRetouchNames::RED_EYES);

    // The stroke ran over the eye contours of both faces and nowhere else.
    const SP<Proc::IDataVideo> mask = drawer->GetSelectionMask(-1);
    ASSERT_TRUE(mask);
    const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
    // Rows are stride elements apart, which may be more than the width. With a stride of 320 the
    // point (2, 2) is element 642.
    const auto at = [&plane](int x, int y) { return plane.data[plane.stride * y + x]; };
    for (int face = 0; face < 2; ++face) {
        // Built for the document's own size, 320 by 200, so that its coordinates can be looked up
        // directly in the mask.
        const Proc::Face synthetic = Testing::SyntheticFace(face, 320, 200);
        for (const Proc::Face::Eye* eye : {&synthetic.eyes.first, &synthetic.eyes.second}) {
            const Proc::Face::Point corner = eye->points.front();
            // One pixel right of and below the first contour point, to test the inside of the eye
            // and not its edge.
            EXPECT_NE(at(corner.x + 1, corner.y + 1), 0) << "face " << face;
        }
        // This point lies within the face rectangle near its border, away from the eyes. A zero
        // here shows that the eyes were painted and not the whole face.
        EXPECT_EQ(at(synthetic.rectangle.first.x + 1, synthetic.rectangle.second.y - 2), 0);
    }
    EXPECT_EQ(at(2, 2), 0);

    // A second press finds the marked step and adds nothing.
    const unsigned steps = drawer->GetStepCount();
    PressAndWait();
    EXPECT_EQ(drawer->GetStepCount(), steps);

    // One undo takes the whole application back, mask and stroke; redo brings it again.
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_EQ(drawer->GetStepCount(), before);
    EXPECT_FALSE(drawer->GetSelectionMask(-1));
    m_document->document->GetUndoEngine()->Redo();
    EXPECT_EQ(drawer->GetStepCount(), steps);

    // The session holds just the redone automatic stroke, so the type must be the purely automatic
    // one. The mark therefore has to survive undo and redo.
    m_redEyes->ApplyChanges();
    EXPECT_EQ(AppliedType(), DovizIded::IStatisticsEventHandler::VAL_RETOUCH_TYPE_AUTO);
}

// Two rounds, each closed by ApplyChanges: a hand stroke alone gives the manual type, a hand
// stroke followed by an automatic one gives the mixed type.
TEST_F(RedEyeSettingTest, TheAppliedStatisticsTellHandFromAutomaticPainting)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = m_document->Drawer();
    // Paints through the drawer directly, with the unmarked brush from SetUp, which is what makes
    // the stroke count as painted by hand.
    const auto stroke = [&drawer] {
        drawer->PaintStart(20, 20);
        drawer->Paint(40, 30);
        drawer->PaintStop(40, 30, false);
    };
    stroke();
    m_redEyes->ApplyChanges();
    EXPECT_EQ(AppliedType(), DovizIded::IStatisticsEventHandler::VAL_RETOUCH_TYPE_MANUAL);

    Testing::GetFaceScript().faces = 1;
    stroke();
    PressAndWait();
    // Makes sure the press really painted a marked stroke on top of the hand stroke. Without it a
    // wrong type below could not be told from a press that did nothing.
    ASSERT_FALSE(dynamic_cast<const DovizIded::SettingsPainter&>(*drawer->GetPaintRecord(-1).painter)
                     .GetAutomaticMark()
                     .empty());
    m_redEyes->ApplyChanges();
    EXPECT_EQ(AppliedType(), DovizIded::IStatisticsEventHandler::VAL_RETOUCH_TYPE_AUTO_AND_MANUAL);
}

// Needs no fixture: the item has neither a document nor a library path, and the press must still
// return without throwing and leave it available.
TEST(AutomaticallySettingWithoutDocumentTest, ThePressFailsQuietly)
{
    SP<GlareRemoveSetting> item = MakeGlareItem();
    EXPECT_NO_THROW(item->OnProcessAutomatically());
    EXPECT_TRUE(item->GetIsAvailable());
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
