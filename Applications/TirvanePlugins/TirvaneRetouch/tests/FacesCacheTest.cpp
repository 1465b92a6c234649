// The face cache that the face items share: detection on the document, validity across steps, undo and
// documents, the model file check and the drop-down tip.
#include "FaceDetectionDouble.h"

#include <TirvaneRetouch/Settings/FacesCache.h>

#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <PathHelper/ResourcePaths.h>

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

using Tool = DovizIded::IToolsId;
using Handler = DovizIded::IDrawerEventHandler;

// A face item: counts the cache resets it is told of.
class FaceSettingProbe : public FacesCache
{
public:
    using FacesCache::HandleFrameInternal;
    using FacesCache::HandleToolIdChangeInternal;

    // The cache is shared but each item is told of a reset separately, so the count belongs to
    // this probe alone.
    void OnCacheReset() override { ++resets; }

    int resets = 0;
};

// Two items on one document, so that a test can act through one and see the effect on the other
// through the shared cache.
class FacesCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(400, 300);
        Testing::UseFaceDetectionDouble();
        m_first.SetWorkspaceController(m_document->document);
        m_second.SetWorkspaceController(m_document->document);
        // Attaching to a document resets the items, so pending events are run and the counters
        // cleared before a test starts counting.
        QCoreApplication::processEvents();
        m_first.resets = m_second.resets = 0;
    }
    void TearDown() override
    {
        FacesCache::Cleanup();
        // The probes are members and live on after TearDown, so they let go of the document before
        // it is destroyed.
        m_first.SetWorkspaceController({});
        m_second.SetWorkspaceController({});
        m_document.reset();
    }
    // A step made by the tool.
    void Step(Tool::Value tool)
    {
        // The effect does nothing to the picture; what matters to the cache is the tool recorded
        // in the package.
        DovizIded::EffectsSettings step(DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()));
        step.GetPackage().SetName("TEST_STEP");
        step.GetPackage().SetCurrentTool(tool);
        // Applied through the drawer, so the items get the frame event a real step causes and not
        // a direct call.
        m_document->Drawer()->ApplyEffectsSettings(step, {});
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    FaceSettingProbe m_first;
    FaceSettingProbe m_second;
};

TEST_F(FacesCacheTest, OneDetectionServesEveryFaceItem)
{
    EXPECT_EQ(FacesCache::GetLibraryName(), "FaceDetectionDLib");
    Testing::GetFaceScript().faces = 3;
    // The search has finished when it returns. The file name given here does not reach the
    // detection, which gets the downloaded libraries' folder instead.
    EXPECT_TRUE(m_first.SearchFaces("unused.dat"));

    const std::string libraries = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
    EXPECT_EQ(Testing::GetFaceScript().parameter, libraries);
    EXPECT_EQ(m_second.GetCache().GetFaceSettings().Parameter, libraries);
    EXPECT_TRUE(m_second.GetCache().IsValid());
    ASSERT_EQ(m_second.GetCache().GetFaceSettings().Faces.size(), 3u);
    // The faces are laid out for the document's own size: at 400x300 a face is 50 wide and the
    // third starts at 25 + 2 * 75 = 175.
    EXPECT_EQ(m_second.GetCache().GetFaceSettings().Faces[2].rectangle,
              Testing::SyntheticFace(2, 400, 300).rectangle);
}

TEST_F(FacesCacheTest, AFailedDetectionKeepsThePreviousValidity)
{
    Testing::GetFaceScript().faces = 1;
    ASSERT_TRUE(m_first.SearchFaces(std::string()));
    Testing::GetFaceScript().faces = -1;
    // The failure is reported by the return value, while the face found before stays usable.
    EXPECT_FALSE(m_first.SearchFaces(std::string()));
    EXPECT_TRUE(FacesCache::GetCache().IsValid());
    EXPECT_EQ(FacesCache::GetCache().GetFaceSettings().Faces.size(), 1u);

    // With nothing valid to keep, the same failure must leave the cache invalid and empty.
    FacesCache::GetCache().Invalidate();
    EXPECT_FALSE(m_first.SearchFaces(std::string()));
    EXPECT_FALSE(FacesCache::GetCache().IsValid());
    EXPECT_TRUE(FacesCache::GetCache().IsEmpty());

    FaceSettingProbe withoutDocument;
    Testing::GetFaceScript().faces = 1;
    // An unchanged run count shows that the search gives up before the detection is started,
    // though the script would now succeed.
    const int runs = Testing::GetFaceScript().runs;
    EXPECT_FALSE(withoutDocument.SearchFaces(std::string()));
    EXPECT_EQ(Testing::GetFaceScript().runs, runs);
}

TEST_F(FacesCacheTest, AStepOfAFaceMovingToolInvalidatesAtTheNextFrameEvent)
{
    ASSERT_TRUE(m_first.SearchFaces(std::string()));
    Step(Tool::Crop);
    // Each face item takes the frame event in its own posted call: both have had it before the next search.
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition(
        [this] {
            QCoreApplication::processEvents();
            return m_first.resets > 0 && m_second.resets > 0;
        },
        5000));
    EXPECT_FALSE(FacesCache::GetCache().IsValid());
    EXPECT_TRUE(FacesCache::GetCache().IsEmpty());

    // A step of another tool leaves the faces alone.
    ASSERT_TRUE(m_first.SearchFaces(std::string()));
    // Taken after the new search, so that only resets caused by the next step can change it.
    const int resets = m_first.resets;
    Step(Tool::Adjust);
    // Nothing is expected to happen, so there is no condition to wait for; the delay lets a posted
    // frame event arrive.
    QTest::qWait(100);
    EXPECT_EQ(m_first.resets, resets);
    EXPECT_TRUE(FacesCache::GetCache().IsValid());
}

TEST_F(FacesCacheTest, UndoAndRedoInvalidateOnlyWhileAFaceMovingToolIsCurrent)
{
    // Both parts must fit: undo, redo or refresh as the kind, and a tool such as Crop, Rotate or
    // Retouch as the current one. Crop with FrameNewStep changes nothing here, as the event is
    // sent without a step made by that tool.
    const struct
    {
        Tool::Value current;
        int kind;
        bool invalidates;
    } rows[] = {
        {Tool::Adjust, Handler::FrameUndo, false},
        {Tool::Adjust, Handler::FrameRedo, false},
        {Tool::Crop, Handler::FrameUndo, true},
        {Tool::Rotate, Handler::FrameRedo, true},
        {Tool::Retouch, Handler::FrameRefresh, true},
        {Tool::Crop, Handler::FrameNewStep, false},
        {Tool::Effects, Handler::FrameMaskChanged, false},
        {Tool::Text, Handler::FrameRedo, false},
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(m_first.SearchFaces(std::string()));
        Handler::DrawerEventToolIdChange tool;
        tool.toolId = row.current;
        // The tool must be known before the frame event comes, since the handler judges the event
        // by the current tool. Both handlers are called directly, so no events need to be run.
        m_first.HandleToolIdChangeInternal(tool);
        Handler::DrawerEventFrame frame;
        frame.kind = row.kind;
        m_first.HandleFrameInternal(frame);
        EXPECT_EQ(FacesCache::GetCache().IsValid(), !row.invalidates) << row.current << " " << row.kind;
        EXPECT_EQ(m_first.resets, row.invalidates ? 1 : 0) << row.current << " " << row.kind;
        m_first.resets = 0;

        // An invalidation forgets the current tool.
        if (row.invalidates) {
            // The same tool is not announced again: an undo that would have invalidated a moment
            // ago now leaves the new faces valid.
            ASSERT_TRUE(m_first.SearchFaces(std::string()));
            frame.kind = Handler::FrameUndo;
            m_first.HandleFrameInternal(frame);
            EXPECT_TRUE(FacesCache::GetCache().IsValid()) << row.current << " " << row.kind;
            EXPECT_EQ(m_first.resets, 0);
        }
        // A row that invalidates nothing keeps its tool, so it is set back to Adjust, under which
        // an undo does no harm.
        tool.toolId = Tool::Adjust;
        m_first.HandleToolIdChangeInternal(tool);
    }
}

TEST_F(FacesCacheTest, ANewDocumentInvalidatesAndResetsEveryFaceItem)
{
    ASSERT_TRUE(m_first.SearchFaces(std::string()));
    m_first.resets = m_second.resets = 0;
    Zelbor::Testing::ToolPanelDocument other(200, 200);
    // The first item to move already invalidates the shared cache; the second must still get its
    // own reset, and the first must not be told twice.
    m_first.SetWorkspaceController(other.document);
    EXPECT_FALSE(FacesCache::GetCache().IsValid());
    m_second.SetWorkspaceController(other.document);
    EXPECT_EQ(m_first.resets, 1);
    EXPECT_EQ(m_second.resets, 1);

    // The new document's size shows in the result: at 200x200 a face is 25 wide and starts at x
    // 12, not at 25 as on the 400x300 document.
    ASSERT_TRUE(m_second.SearchFaces(std::string()));
    EXPECT_EQ(FacesCache::GetCache().GetFaceSettings().Faces.front().rectangle,
              Testing::SyntheticFace(0, 200, 200).rectangle);
    // The other document ends with this test, so the probes go back to the fixture's before it is
    // destroyed.
    m_first.SetWorkspaceController(m_document->document);
    m_second.SetWorkspaceController(m_document->document);
}

TEST_F(FacesCacheTest, TheTipAppearsOnlyOverAnOpenDocument)
{
    const QString context = QStringLiteral("Zelbor::Tirvane::TirvaneRetouch::DropDownTip");
    // Without a document there is no view to put the tip on, so it must appear neither there nor
    // as a window of its own.
    FaceSettingProbe withoutDocument;
    withoutDocument.ShowTip(context, QStringLiteral("Please wait while faces are being detected."), 2, 0);
    EXPECT_TRUE(m_document->view->findChildren<DropDownTip*>().isEmpty());
    for (QWidget* widget : QApplication::allWidgets())
        EXPECT_EQ(qobject_cast<DropDownTip*>(widget), nullptr);

    m_first.ShowTip(context, QStringLiteral("Please wait while faces are being detected."), 2, 0);
    const QList<DropDownTip*> tips = m_document->view->findChildren<DropDownTip*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_TRUE(tips.front()->isVisible());
    // The second item's tip takes the place of the first one's instead of adding another widget to
    // the view.
    m_second.ShowTip(context, QStringLiteral("Face recognition failed. Please use the manual mode"), 1, 3000);
    EXPECT_EQ(m_document->view->findChildren<DropDownTip*>().size(), 1);
    FacesCache::HideTip();
    // The tip is hidden but not deleted, so the pointer taken earlier can still be asked.
    EXPECT_FALSE(tips.front()->isVisible());
}

TEST(FacesCacheLibraryTest, OnlyARegularNonEmptyFileIsAModel)
{
    QTemporaryDir libraries;
    ASSERT_TRUE(libraries.isValid());
    const QString model = libraries.filePath(QStringLiteral("FaceDetectionDLib.dat"));
    QFile file(model);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("model");
    file.close();
    const QString empty = libraries.filePath(QStringLiteral("empty.dat"));
    // Opening for writing creates the file, and the temporary QFile closes it with nothing
    // written.
    QFile(empty).open(QIODevice::WriteOnly);
    // A folder with a model-like name exists on disk, so a check for existence alone would accept
    // it.
    const QString folder = libraries.filePath(QStringLiteral("folder.dat"));
    ASSERT_TRUE(QDir().mkpath(folder));

    const struct
    {
        QString path;
        bool valid;
    } rows[] = {
        {model, true},      {empty, false},
        {folder, false},    {libraries.filePath(QStringLiteral("missing.dat")), false},
        {QString(), false},
    };
    for (const auto& row : rows)
        EXPECT_EQ(FacesCache::LibraryIsValid(row.path.toStdString()), row.valid) << row.path.toStdString();
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
