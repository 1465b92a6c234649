// The face items on a real document: detection with its tips, the chosen face, the slider onto the
// effect's strength, and an item reopened on its own step.
#include "FaceDetectionDouble.h"
#include "PaintToolProbe.h"

#include <TirvaneRetouch/Settings/FaceToolsSettings.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Effects/BlurSettings.h>
#include <EditCore/Effects/FacePackageSettings.h>
#include <EditCore/Effects/ImplodeSettings.h>
#include <EditCore/Painters/SettingsPainterFace.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectImplode.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <MediaCore/Settings/SettingsEffectBlur.h>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// The tests check against these values: 25 is the slider's start and its fallback when a reopened
// step does not count, and the item name must match the one in a step for that step to be taken as
// the item's own.
IRetouchSetting::Initializer FaceItem()
{
    IRetouchSetting::Initializer initializer{IRetouchNames::EYE_WIDENING};
    initializer.intensity = {25, 0, 100, true};
    // One paint mode, so the probe holds exactly one entry after Initialize, which Activate relies
    // on.
    initializer.paintModes = {PaintTools::RETOUCH_EYE_WIDENING};
    return initializer;
}

// A stand-in effect with a "Strength" in 0..1.
DovizIded::IEffectSettings::Ptr Effect(double strength = 0.25)
{
    // The default 0.25 is the slider's default of 25 over 100, and a strength of 0.8 reads back as
    // slider value 80.
    Proc::SettingsEffectAutoEnhance enhance;
    enhance.Strength = strength;
    return DovizIded::IEffectSettings::Ptr(new DovizIded::AutoEnhanceSettings(enhance));
}

// Each test gets its own document, model file and item, while the face cache and the detection
// script are shared by the whole process. SetUp therefore resets the script and TearDown cleans
// the cache, or one test's faces would serve the next.
class FaceToolsSettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The size decides where the synthetic faces lie: at 320x200 a face is 320 / 8 = 40 wide,
        // face 0 starts at x 20 and face 1 at 20 + 60 = 80.
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(320, 200);
        Testing::UseFaceDetectionDouble();
        ASSERT_TRUE(m_libraries.isValid());
        // The file needs some content, because FacesCache::LibraryIsValid turns down an empty one.
        m_model = m_libraries.filePath(QStringLiteral("FaceDetectionDLib.dat")).toStdString();
        QFile file(QString::fromStdString(m_model));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("model");
        file.close();
        MakeItem();
    }
    // The eye-widening item over the document, its library delivered, its mode with a new paint tool.
    void MakeItem()
    {
        // The callback leaves the effects as they are and records the face it is called for, so a
        // test can tell how often and for which face the effects were built. It captures the
        // fixture, so the item must not outlive it.
        m_item = SP<FaceToolsSettings>(
            new FaceToolsSettings(FaceItem(), {Effect()},
                                  [this](std::vector<DovizIded::IEffectSettings::Ptr>&,
                                         const Proc::Face& face) { m_builtFor.push_back(face); }));
        m_item->SetWorkspaceController(m_document->document);
        m_item->SetDownloadedLibPath(m_model);
        // A new probe for each item: a second MakeItem in one test would otherwise add its mode to
        // the first one's, and Activate expects a single mode.
        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_item->Initialize(m_tool);
    }
    void TearDown() override
    {
        // The item goes first, while the cache and the document it works with still exist.
        m_item = nullptr;
        FacesCache::Cleanup();
        m_document.reset();
    }

    // Activates the item's mode as the paint tool does.
    void Activate()
    {
        // Callers that go on to wait for a status need the mode to be there; an empty list would
        // make front() undefined.
        ASSERT_EQ(m_tool->modes.size(), 1u);
        m_painter = DovizIded::SettingsPainterFace::Create();
        // The drawer and the mode's callback get the same painter, so what the item sets on it can
        // be checked through m_painter.
        m_document->Drawer()->SetSettingsPainter(m_painter, nullptr);
        m_tool->modes.front().painter(m_painter);
    }
    // Gives an empty string both when the view has no tip and when its tip is hidden, so comparing
    // with QString() means that nothing is shown to the user.
    QString TipText() const
    {
        const QList<DropDownTip*> tips = m_document->view->findChildren<DropDownTip*>();
        if (tips.isEmpty() || !tips.front()->isVisible())
            return QString();
        const QLabel* text = tips.front()->findChild<QLabel*>("textLabel");
        return text ? text->text() : QString();
    }
    // The status moves on through posted calls, so the condition runs the event loop itself before
    // each look. A passing status such as Detecting is seen because the detection returns to the
    // event loop after setting it.
    bool WaitForStatus(IFaceSetting::Status status) const
    {
        return Zelbor::Testing::WaitForCondition(
            [this, status] {
                QCoreApplication::processEvents();
                return m_item->GetStatus() == status;
            },
            5000);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    QTemporaryDir m_libraries;
    std::string m_model;
    SP<FaceToolsSettings> m_item;
    std::shared_ptr<Testing::PaintToolProbe> m_tool;
    SP<DovizIded::SettingsPainterFace> m_painter;
    // Faces passed to the effect builder, in call order; it stays empty as long as no choice has
    // been accepted.
    std::vector<Proc::Face> m_builtFor;
};

// Runs four outcomes through one item, each from activation over the waiting tip to the final tip,
// to show that nothing of one outcome is left in the next.
TEST_F(FaceToolsSettingsTest, DetectionReportsItsOutcomeInTheTip)
{
    const struct
    {
        int faces;  // negative: the detection fails
        IFaceSetting::Status status;
        QString tip;
        bool available;
    } rows[] = {
        {1, IFaceSetting::OneFace, "The face has been successfully found.", true},
        {2, IFaceSetting::SeveralFaces, "Please choose the face you want to retouch.", true},
        {0, IFaceSetting::NoFaces, "No faces has been detected on this photo. Please try another picture.",
         false},
        {-1, IFaceSetting::ResourceCorrupted,
         "Downloadable resource file corrupted. Check your internet connection, restart program and try "
         "again",
         false},
    };
    for (const auto& row : rows) {
        // Without this the faces found in the previous row would still be valid and no new
        // detection would be needed.
        FacesCache::GetCache().Invalidate();
        Testing::GetFaceScript().faces = row.faces;
        // The spy is in place before the activation, so a signal sent at any point of the
        // detection is counted.
        QSignalSpy ready(m_item.get(), &FaceToolsSettings::retouchReady);
        Activate();
        // The painter is checked before any event has run: the callback itself gives it the names
        // and an effect, though no face is known yet.
        EXPECT_EQ(m_painter->GetPackageName(), RetouchSetting::GetPackageName());
        EXPECT_EQ(m_painter->GetItemName(), IRetouchNames::EYE_WIDENING);
        EXPECT_TRUE(m_painter->GetApply());
        ASSERT_TRUE(m_painter->GetEffect());
        ASSERT_TRUE(WaitForStatus(IFaceSetting::Detecting)) << row.faces;
        EXPECT_EQ(TipText(), "Please wait while faces are being detected.");
        EXPECT_FALSE(m_item->GetIsAvailable());
        ASSERT_TRUE(WaitForStatus(row.status)) << row.faces;
        EXPECT_EQ(TipText(), row.tip);
        EXPECT_EQ(m_item->GetIsAvailable(), row.available);
        // Finding no faces still counts as a finished detection and sends the signal once; a
        // failure (-1) sends none.
        EXPECT_EQ(ready.count(), row.faces >= 0 ? 1 : 0);
        // The failing row's -1 becomes max(-1, 0) = 0, so a failed detection must leave an empty
        // list.
        EXPECT_EQ(m_item->GetFaces().size(), static_cast<size_t>(std::max(row.faces, 0)));
        // Closing makes the item inactive, so the next row cannot meet a status left over from
        // this one.
        m_item->UserActionChanged(IFaceSetting::PickerClosed);
    }
}

// Without its library the item still opens and says what it waits for; a failed download is told with
// the library's name, and a library that arrives later is used at once.
TEST_F(FaceToolsSettingsTest, WithoutItsLibraryTheItemTellsWhatIsMissing)
{
    FacesCache::GetCache().Invalidate();
    Testing::GetFaceScript().faces = 1;
    // Takes back the model path that MakeItem delivered.
    m_item->SetDownloadedLibPath(std::string());
    EXPECT_FALSE(m_item->GetIsAvailable()) << "the closed item waits for its library";
    m_item->SetDownloadFailed(true);
    EXPECT_TRUE(m_item->GetIsAvailable()) << "after a failed download it opens to say so";
    m_item->SetDownloadFailed(false);
    Activate();
    ASSERT_TRUE(WaitForStatus(IFaceSetting::LibraryDownloading));
    EXPECT_EQ(TipText(), "Please wait while recognition library is being downloaded");
    EXPECT_FALSE(m_item->GetIsAvailable());

    // No events run between this call and the checks: an open item changes its status and tip
    // within the call.
    m_item->SetDownloadFailed(true);
    EXPECT_EQ(m_item->GetStatus(), IFaceSetting::LibraryMissing);
    EXPECT_EQ(TipText(),
              "The face recognition library FaceDetectionDLib is missing: it could not be downloaded.");
    EXPECT_FALSE(m_item->GetIsAvailable());

    // The mode is not activated again, so reaching OneFace shows that the arriving path itself
    // starts the detection of an open item.
    m_item->SetDownloadFailed(false);
    m_item->SetDownloadedLibPath(m_model);
    ASSERT_TRUE(WaitForStatus(IFaceSetting::OneFace));
    EXPECT_EQ(m_item->GetFaces().size(), 1u);
    m_item->UserActionChanged(IFaceSetting::PickerClosed);
}

TEST_F(FaceToolsSettingsTest, TheChoiceTipFollowsThePointerAndAClosedItemStaysQuiet)
{
    // The choice tip needs at least two faces; with one the status would be OneFace.
    Testing::GetFaceScript().faces = 2;
    Activate();
    ASSERT_TRUE(WaitForStatus(IFaceSetting::SeveralFaces));
    // Leaving the view hides the tip but keeps the status, which is why the pointer's return can
    // show the same text without a new detection.
    m_item->UserActionChanged(IFaceSetting::PointerOutside);
    EXPECT_EQ(TipText(), QString());
    EXPECT_EQ(m_item->GetStatus(), IFaceSetting::SeveralFaces);
    m_item->UserActionChanged(IFaceSetting::PointerInside);
    EXPECT_EQ(TipText(), "Please choose the face you want to retouch.");

    // Closed before a detection ends: its result shows no tip.
    FacesCache::GetCache().Invalidate();
    m_item->UserActionChanged(IFaceSetting::PickerClosed);
    // Called directly on the closed item, so whatever the detection reports arrives when no picker
    // is open.
    m_item->DetectFaces();
    // The wait is expected to run out: false means that no tip text turned up in any round of
    // events.
    EXPECT_FALSE(Zelbor::Testing::WaitForCondition(
        [this] {
            QCoreApplication::processEvents();
            return !TipText().isEmpty();
        },
        600));
    EXPECT_EQ(m_item->GetStatus(), IFaceSetting::Inactive);
}

TEST_F(FaceToolsSettingsTest, AnItemGoneBeforeItsDetectionRunsNothing)
{
    // The detection waits twice: before it looks at the library and before it runs.
    for (const bool waitingToRun : {false, true}) {
        SCOPED_TRACE(waitingToRun ? "gone while detecting" : "gone before detecting");
        // The cache starts invalid and the run count at 0, so the two checks at the end can only
        // fail through a detection of this pass.
        FacesCache::GetCache().Invalidate();
        Testing::GetFaceScript() = Testing::FaceDetectionScript();
        MakeItem();
        Activate();
        // In the first pass no event has run since the activation, so the first posted call is
        // still waiting; in the second, events run until that call has set Detecting and the next
        // one waits.
        if (waitingToRun) {
            ASSERT_TRUE(WaitForStatus(IFaceSetting::Detecting));
        }
        m_item = nullptr;
        // Half a second of events gives a call left behind by the item time to run and be noticed.
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 500)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(Testing::GetFaceScript().runs, 0);
        EXPECT_FALSE(FacesCache::GetCache().IsValid());
    }
}

TEST_F(FaceToolsSettingsTest, OnlyFacesOfTheListCanBeChosen)
{
    Testing::GetFaceScript().faces = 2;
    Activate();
    ASSERT_TRUE(WaitForStatus(IFaceSetting::SeveralFaces));
    // With two faces the valid indexes are 0 and 1: -1 lies below them, 2 is the first one past
    // the end and 7 is well beyond.
    for (int outside : {-1, 2, 7}) {
        m_item->SetActiveFace(outside);
        EXPECT_EQ(m_item->GetActiveFace(), -1);
    }
    // A refused index must not reach the effect builder either.
    EXPECT_TRUE(m_builtFor.empty());
    m_item->SetActiveFace(1);
    EXPECT_EQ(m_item->GetActiveFace(), 1);
    // Read back from the drawer, since that is the painter the document will use for the next
    // step.
    const auto& painter =
        dynamic_cast<const DovizIded::SettingsPainterFace&>(*m_document->Drawer()->GetSettingsPainter());
    EXPECT_EQ(painter.GetActiveFace(), 1);
    EXPECT_EQ(painter.GetFaces().size(), 2u);
    ASSERT_EQ(m_builtFor.size(), 1u);
    EXPECT_EQ(m_builtFor.front(), m_item->GetFaces()[1]);
}

TEST_F(FaceToolsSettingsTest, TheSliderSetsTheStrengthAndAReopenedStepGivesItsFaceBack)
{
    EXPECT_EQ(m_item->GetIntensityDisplayRange(), std::make_pair(0, 100));
    EXPECT_EQ(m_item->GetIntensity(), 25);
    // No face is detected or chosen in this part: the slider has to reach the effect's strength
    // without one, here 50 / 100 = 0.5.
    m_document->Drawer()->SetSettingsPainter(DovizIded::SettingsPainterFace::Create(), nullptr);
    m_item->SetIntensity(50);
    m_item->IntensityChangeEnd();
    EXPECT_DOUBLE_EQ(
        InvokeEffectHelper::InvokeGet("Strength", m_item->CreateEffectSettings().GetEffects().at(0)), 0.5);

    // The item's own step with two faces, the second chosen, at strength 0.8.
    DovizIded::SettingsEffectFacePackage faces;
    // The strengths differ so that the source of the value shows: 80 comes from the active second
    // entry, while reading the first would give 10.
    for (int i = 0; i < 2; ++i)
        faces.Entries.push_back({Testing::SyntheticFace(i, 320, 200), Effect(i == 1 ? 0.8 : 0.1)});
    faces.ActiveIndex = 1;
    DovizIded::EffectsSettings step;
    step.GetEffects().push_back(DovizIded::IEffectSettings::Ptr(new DovizIded::FacePackageSettings(faces)));
    // The package name and the item name together mark the step as this item's own.
    step.GetPackage().SetName(RetouchSetting::GetPackageName());
    step.GetPackage().SetItemName(IRetouchNames::EYE_WIDENING);
    QSignalSpy changed(m_item.get(), &FaceToolsSettings::activeFaceChanged);
    m_item->SetupFromEffectSettings(step);
    EXPECT_EQ(m_item->GetActiveFace(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toInt(), 1);
    EXPECT_EQ(m_item->GetFaces().size(), 2u);
    // No detection ran in this test: the faces of the step itself fill the shared cache.
    EXPECT_TRUE(FacesCache::GetCache().IsValid());
    EXPECT_EQ(m_item->GetIntensity(), 80);

    // Another item's step, or an active index outside the entries, gives no face and the default value.
    step.GetPackage().SetItemName(IRetouchNames::FACE_SHAPE);
    m_item->SetupFromEffectSettings(step);
    EXPECT_EQ(m_item->GetIntensity(), 25);
    // Two entries allow the indexes 0 and 1, so 5 must be handled as no choice and not used to
    // read an entry.
    faces.ActiveIndex = 5;
    DovizIded::EffectsSettings outside;
    outside.GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::FacePackageSettings(faces)));
    outside.GetPackage().SetName(RetouchSetting::GetPackageName());
    outside.GetPackage().SetItemName(IRetouchNames::EYE_WIDENING);
    m_item->SetupFromEffectSettings(outside);
    EXPECT_EQ(m_item->GetActiveFace(), -1);
    EXPECT_EQ(m_item->GetIntensity(), 25);
}

// Needs no fixture, as the constructor itself refuses the effect before any document or tool is
// involved.
TEST(FaceToolsSettingsEffectsTest, AnEffectWithoutStrengthIsRefused)
{
    try {
        // The deformations answer "Strength"; a blur has no such field.
        FaceToolsSettings item(FaceItem(), {new DovizIded::BlurSettings(Proc::SettingsEffectBlur())}, {});
        ADD_FAILURE() << "no exception";
    } catch (const std::invalid_argument& error) {
        const std::string expected = "Slider Setting(effectID: " + Proc::SettingsEffectBlur::CLASS_ID +
                                     ", parameter: Strength) is not valid!";
        // rfind from position 0 returning 0 means "starts with", so the message may carry more
        // text after the expected part.
        EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
