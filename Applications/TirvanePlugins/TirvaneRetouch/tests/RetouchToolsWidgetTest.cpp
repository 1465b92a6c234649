// The retouch tools panel: which page shows for which item, the way back to the list, following the
// document's undo, redo and resets, leaving the tool and coming back, the question before a tool change,
// and the list's margins beside its scroll bar.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/Settings/EffectBrushSetting.h>
#include <TirvaneRetouch/Settings/FacesCache.h>
#include <TirvaneRetouch/UI/RetouchList.h>
#include <TirvaneRetouch/UI/RetouchSettingsWidget.h>
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

#include <TirvaneUtil/UI/DropDownTip.h>
#include <TirvaneUtil/Workspace/DrawerEventHandlerUI.h>

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/RequestResponse.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/EmptySettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Tools/IToolsId.h>

#include <PictureParams/SettingsEffectEmpty.h>

#include <Testing/QuestionAnswer.h>
#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsView>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

class RetouchToolsWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tool = std::make_shared<Testing::PaintToolProbe>();
        m_panel = std::make_unique<RetouchToolsWidget>(m_tool);
    }
    QPushButton* ItemButton(const char* name) const
    {
        return m_panel->GetList()->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    Zelbor::Testing::ToolPanelDocument m_document{160, 120};
    std::shared_ptr<Testing::PaintToolProbe> m_tool;
    std::unique_ptr<RetouchToolsWidget> m_panel;
};

TEST_F(RetouchToolsWidgetTest, AnAvailableItemOpensItsPageAndBackReturnsToTheList)
{
    m_panel->SetWorkspaceController(m_document.document);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0);

    ItemButton("eyeWidening")->click();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0) << "without the face library the item is unavailable";

    ItemButton("teeth")->click();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    ASSERT_TRUE(m_panel->GetSettings()->GetRetouchSetting());
    EXPECT_EQ(m_panel->GetSettings()->GetRetouchSetting()->GetName(), "teeth");

    m_panel->GetList()->setCurrentIndex(2, false);  // the Lips group collapsed
    std::vector<std::pair<int, bool>> expanded;
    QObject::connect(m_panel->GetList(), &RetouchList::expandedChanged,
                     [&expanded](int index, bool open) { expanded.emplace_back(index, open); });
    m_panel->GetSettings()->findChild<QAbstractButton*>(QStringLiteral("backButton"))->click();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0);
    EXPECT_EQ(expanded, (std::vector<std::pair<int, bool>>{{2, true}})) << "the item's group shows again";
}

TEST_F(RetouchToolsWidgetTest, AToolChangeWithoutADocumentIsNeverRefused)
{
    ItemButton("teeth")->click();
    RequestResponse response;
    m_panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);
}

TEST_F(RetouchToolsWidgetTest, ErrorsOfItsHandlersGoOutOverThrowAndNeverIntoQt)
{
    int thrown = 0;
    QObject::connect(m_panel.get(), &RetouchToolsWidget::throwEvent, [&thrown] { ++thrown; });
    EXPECT_NO_THROW(m_panel->TrackPipetteClicked()) << "no document to report to";
    EXPECT_EQ(thrown, 1);
    m_tool.reset();
    EXPECT_NO_THROW(m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Retouch)) << "no paint tool";
    EXPECT_EQ(thrown, 2);
}

TEST_F(RetouchToolsWidgetTest, TheListMovesAsideForItsScrollBar)
{
    QScrollBar* bar = m_panel->GetScrollArea()->verticalScrollBar();
    QWidget* content = m_panel->GetScrollArea()->widget();
    QEvent show(QEvent::Show);
    EXPECT_TRUE(m_panel->eventFilter(bar, &show));
    EXPECT_EQ(content->contentsMargins(), QMargins(6, 0, 0, 0));
    QEvent hide(QEvent::Hide);
    EXPECT_TRUE(m_panel->eventFilter(bar, &hide));
    EXPECT_EQ(content->contentsMargins(), QMargins(12, 0, 0, 0));
    QEvent other(QEvent::Resize);
    EXPECT_FALSE(m_panel->eventFilter(bar, &other));
}

// An item outside the list that keeps the state events the panel tells it; the test decides whether it is
// available.
class EventRecordingItem : public EffectBrushSetting
{
public:
    static const std::string& Name()
    {
        static const std::string name = "recordingItem";
        return name;
    }

    // Its one brush is never registered with the paint tool: the item paints nothing.
    EventRecordingItem() : EffectBrushSetting(Brush(), {}) {}
    void OnStateUpdate(Event event) override
    {
        events.push_back(event);
        EffectBrushSetting::OnStateUpdate(event);
    }
    bool GetIsAvailable() const override { return available; }

    std::vector<int> events;
    bool available = true;

private:
    static Initializer Brush()
    {
        Initializer initializer(Name());
        initializer.paintModes = {PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH};
        return initializer;
    }
};

// Keeps the kinds of the document's frame events once they reached the interface thread. Registered after
// the panel, it sees each frame after the panel has handled it.
class FrameWatch : public DrawerEventHandlerUI
{
public:
    explicit FrameWatch(std::shared_ptr<IWorkspaceController> document) : m_document(std::move(document))
    {
        m_document->RegisterDrawerEventHandler(this);
    }
    ~FrameWatch() override { m_document->UnregisterDrawerEventHandler(this); }

    std::vector<int> kinds;

protected:
    void HandleFrameInternal(const DrawerEventFrame& event) override { kinds.push_back(event.kind); }

private:
    std::shared_ptr<IWorkspaceController> m_document;
};

// A face item's tip: shows the shared tip of the face items over the document.
class FaceTip : public FacesCache
{
};

using Frame = DovizIded::IDrawerEventHandler;

// The panel over a real document, with the editing window's paint-mode registry and the retouch modes in
// it, shown as the retouch tool is.
class RetouchToolsWidgetDocumentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RetouchPaintModes::Register();
        m_panel = std::make_unique<RetouchToolsWidget>(m_document.registry);
        m_panel->SetWorkspaceController(m_document.document);
        m_panel->show();
        m_frames = std::make_unique<FrameWatch>(m_document.document);
        // The document tells its first listeners to read it (a refresh frame) on a thread of its own; on a
        // busy machine that frame could reach the panel in the middle of a test and close the open item.
        // It is let through first (the watch may have missed it, hence the short bound and no check).
        Zelbor::Testing::WaitForCondition(
            [&] {
                return std::find(m_frames->kinds.begin(), m_frames->kinds.end(), Frame::FrameRefresh) !=
                       m_frames->kinds.end();
            },
            1000);
        m_frames->kinds.clear();
    }
    void TearDown() override
    {
        FacesCache::Cleanup();
        m_frames.reset();
        m_panel.reset();
    }

    QAbstractButton* Button(QWidget* parent, const char* name) const
    {
        return parent->findChild<QAbstractButton*>(QString::fromLatin1(name));
    }
    // Opens a list item as the user does.
    RetouchSettingPtr Open(const char* name)
    {
        Button(m_panel->GetList(), name)->click();
        EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1) << name;
        return m_panel->GetSettings()->GetRetouchSetting();
    }
    // Opens an item as the list announces it.
    void Announce(const RetouchSettingPtr& item) { emit m_panel->GetList()->openRetouchSettings(item); }
    // Runs the interface until the panel has handled the document's next frame; its kind.
    int NextFrame()
    {
        const size_t seen = m_frames->kinds.size();
        EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return m_frames->kinds.size() > seen; }, 5000));
        return m_frames->kinds.size() > seen ? m_frames->kinds.back() : -1;
    }
    // A stroke of the active drawing tool across the upper half of the photo, as the mouse makes it: one
    // step of the document.
    void Stroke()
    {
        const SP<IDrawingTool> tool = m_document.registry->GetDrawingToolForCurrentPaintMode(true);
        ASSERT_TRUE(tool);
        const QGraphicsView& view = *m_document.view;
        const QRectF photo = view.sceneRect();
        const auto at = [&view, &photo](double x, double y) {
            return view.mapFromScene(
                QPointF(photo.left() + photo.width() * x, photo.top() + photo.height() * y));
        };
        QMouseEvent press(QEvent::MouseButtonPress, at(0.25, 0.25), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        EXPECT_TRUE(tool->HandleMousePressEvent(&press));
        for (int step = 1; step <= 8; ++step) {
            QMouseEvent move(QEvent::MouseMove, at(0.25 + step * 0.06, 0.25), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            tool->HandleMouseMoveEvent(&move);
        }
        QMouseEvent release(QEvent::MouseButtonRelease, at(0.73, 0.25), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        tool->HandleMouseReleaseEvent(&release);
        NextFrame();
    }
    // A step of another tool.
    void OtherToolStep()
    {
        DovizIded::EffectsSettings step(DovizIded::IEffectSettings::ConstPtr(new DovizIded::EmptySettings()));
        step.GetPackage().SetName("TEST_STEP");
        step.GetPackage().SetCurrentTool(DovizIded::IToolsId::Adjust);
        m_document.Drawer()->ApplyEffectsSettings(step, {});
        NextFrame();
    }
    SP<DovizIded::IDovizIdedUndoBase> Undo() const { return m_document.document->GetUndoEngine(); }
    const std::string& ActiveMode() const { return m_document.registry->GetActiveMode(); }
    bool Usable(const char* name) const { return Button(m_panel->GetSettings(), name)->isEnabled(); }

    Zelbor::Testing::ToolPanelDocument m_document{160, 120};
    std::unique_ptr<RetouchToolsWidget> m_panel;
    std::unique_ptr<FrameWatch> m_frames;
};

TEST_F(RetouchToolsWidgetDocumentTest, AStrokeIsOneStepAndApplyAddsTheMarkerStep)
{
    const RetouchSettingPtr skin = Open("skin");
    EXPECT_EQ(ActiveMode(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    EXPECT_FALSE(Usable("applyBtn"));
    const unsigned steps = m_document.Drawer()->GetStepCount();
    Stroke();
    EXPECT_EQ(m_document.Drawer()->GetStepCount(), steps + 1);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    EXPECT_TRUE(Usable("applyBtn"));
    EXPECT_TRUE(Usable("resetBtn"));

    Button(m_panel->GetSettings(), "applyBtn")->click();
    EXPECT_EQ(NextFrame(), Frame::FrameNewStep);
    EXPECT_EQ(m_document.Drawer()->GetStepCount(), steps + 2);
    const DovizIded::EffectsSettings marker = m_document.Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(marker.GetPackage().GetName(),
              DovizIded::IDovizIdedDrawer::VAL_EFFECT_SETTINGS_PACKAGE_NAME_RETOUCH);
    EXPECT_EQ(marker.GetPackage().GetItemName(), "skin");
    ASSERT_EQ(marker.GetEffects().size(), 1u);
    EXPECT_TRUE(DovizIded::IEffectSettings::Find(marker.GetEffects(), Proc::SettingsEffectEmpty::CLASS_ID));
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1) << "the applied item stays open";
    EXPECT_EQ(m_panel->GetSettings()->GetRetouchSetting(), skin);
    EXPECT_FALSE(Usable("applyBtn"));
    EXPECT_FALSE(Usable("resetBtn"));
}

// The reshape finger dragged across the photo's middle border: the border moves as one step of the open
// item, the page stays with Apply ready, undo brings the photo back, and the panel follows every frame on
// the interface thread.
TEST_F(RetouchToolsWidgetDocumentTest, AFingerDragReshapesThePhotoAsOneStepOfTheOpenItem)
{
    std::vector<QThread*> pageThreads;
    QObject::connect(m_panel->GetStack(), &QStackedWidget::currentChanged,
                     [&pageThreads](int) { pageThreads.push_back(QThread::currentThread()); });
    const RetouchSettingPtr reshape = Open("reshape");
    EXPECT_EQ(ActiveMode(), PaintTools::RETOUCH_BRUSH_FINGER);
    // The photo's pixels, folded into one number.
    const auto checksum = [this] {
        const SP<Proc::IDataVideo> frame = m_document.Drawer()->GetCurrentFrame();
        const Proc::ConstPlane plane = frame->GetPlane(0);
        std::uint64_t sum = 1469598103934665603ull;
        for (std::uint32_t y = 0; y < plane.rows; ++y) {
            const std::uint8_t* row = plane.GetOffsetPtr(0, y);
            for (std::uint32_t x = 0; x < plane.widthBytes; ++x)
                sum = (sum ^ row[x]) * 1099511628211ull;
        }
        return sum;
    };
    const std::uint64_t original = checksum();
    const unsigned steps = m_document.Drawer()->GetStepCount();

    Stroke();
    EXPECT_EQ(m_document.Drawer()->GetStepCount(), steps + 1);
    EXPECT_NE(checksum(), original) << "the drag moved the border";
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    EXPECT_EQ(m_panel->GetSettings()->GetRetouchSetting(), reshape);
    EXPECT_TRUE(Usable("applyBtn"));
    const DovizIded::EffectsSettingsPackage package =
        m_document.Drawer()->GetSettingsCore(-1).GetEffectsSettings().GetPackage();
    EXPECT_EQ(package.GetItemName(), "reshape");
    EXPECT_EQ(package.GetPaintModeName(), PaintTools::RETOUCH_BRUSH_FINGER);

    Undo()->Undo();
    EXPECT_EQ(NextFrame(), Frame::FrameUndo);
    EXPECT_EQ(checksum(), original);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0) << "no retouch step is left";
    ASSERT_FALSE(pageThreads.empty());
    for (QThread* thread : pageThreads)
        EXPECT_EQ(thread, qApp->thread());
}

TEST_F(RetouchToolsWidgetDocumentTest, UndoAndResetsTellTheOpenItemWhetherItStays)
{
    // How the document comes to a step without retouch settings, as the frame tells it.
    struct Case
    {
        const char* what;
        std::function<void()> prepare;  // before the item opens
        std::function<void()> act;
        int kind;
        int event;  // what the open item is told
        int page;
    };
    const Case cases[] = {
        {"undoing the retouch step", [] {}, [this] { Undo()->Undo(); }, Frame::FrameUndo,
         IRetouchSetting::FrameLeftItem, 0},
        {"a reset of the retouch tool", [] {},
         [this] {
             Undo()->ResetEffectsPackage(DovizIded::ResetPackageRequest(
                 0, false, false, DovizIded::ToolsId(DovizIded::IToolsId::Retouch)));
         },
         Frame::FrameRefresh, IRetouchSetting::ChangesEmptied, 1},
        {"undoing back onto a reset of no tool",
         [this] {
             Undo()->ResetEffectsPackage(
                 DovizIded::ResetPackageRequest(0, false, false, DovizIded::ToolsId(-1)));
             NextFrame();
             OtherToolStep();
         },
         [this] { Undo()->Undo(); }, Frame::FrameUndo, IRetouchSetting::ChangesEmptied, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("skin");
        Stroke();
        c.prepare();
        const SP<EventRecordingItem> item(new EventRecordingItem());
        Announce(item);
        ASSERT_EQ(m_panel->GetStack()->currentIndex(), 1);
        c.act();
        EXPECT_EQ(NextFrame(), c.kind);
        EXPECT_EQ(item->events, std::vector<int>{c.event});
        EXPECT_EQ(m_panel->GetStack()->currentIndex(), c.page);
        EXPECT_EQ(m_panel->GetSettings()->GetRetouchSetting(), item);
        if (c.page == 0) {
            EXPECT_EQ(ActiveMode(), PaintTools::EMPTY) << "no painting on the list";
        }
        // Back to the list for the next case.
        m_panel->OnHideRetouch(QString());
        OtherToolStep();
    }
}

TEST_F(RetouchToolsWidgetDocumentTest, RedoToAnotherItemsStepActivatesItsModeAndOpensIt)
{
    const RetouchSettingPtr skin = Open("skin");
    Stroke();
    const DovizIded::EffectsSettings painted = m_document.Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    EXPECT_EQ(painted.GetPackage().GetPaintModeName(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    Undo()->Undo();
    NextFrame();
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0);

    Open("teeth");
    EXPECT_EQ(ActiveMode(), PaintTools::RETOUCH_TEETH_BRUSH);
    Undo()->Redo();
    EXPECT_EQ(NextFrame(), Frame::FrameRedo);
    EXPECT_EQ(ActiveMode(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    EXPECT_EQ(m_panel->GetSettings()->GetRetouchSetting(), skin);
    EXPECT_TRUE(Usable("applyBtn"));
}

TEST_F(RetouchToolsWidgetDocumentTest, ComingBackToTheToolReactivatesTheOpenItemsDrawingTool)
{
    Open("skin");
    ASSERT_EQ(ActiveMode(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
    m_document.registry->ActivateMode(PaintTools::EMPTY);  // what the other tool does
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Retouch);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 1);
    EXPECT_EQ(ActiveMode(), PaintTools::RETOUCH_SKIN_SMOOTH_BRUSH);

    // An item that is no longer available is closed on the way back.
    const SP<EventRecordingItem> item(new EventRecordingItem());
    Announce(item);
    ASSERT_EQ(m_panel->GetStack()->currentIndex(), 1);
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
    item->available = false;
    m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Retouch);
    EXPECT_EQ(m_panel->GetStack()->currentIndex(), 0);
    EXPECT_EQ(ActiveMode(), PaintTools::EMPTY);
}

TEST_F(RetouchToolsWidgetDocumentTest, AToolChangeWithChangesAsksAndAlwaysDeletesTheFaceTip)
{
    struct Case
    {
        const char* press;
        bool accepted;
        bool changesLeft;
    };
    FaceTip tip;
    tip.SetWorkspaceController(m_document.document);
    for (const Case& c :
         {Case{"Cancel", false, true}, Case{"Apply", true, false}, Case{"Reset", true, false}}) {
        SCOPED_TRACE(c.press);
        const RetouchSettingPtr skin = Open("skin");
        Stroke();
        ASSERT_TRUE(skin->HasChanges());
        tip.ShowTip(QStringLiteral("Zelbor::Tirvane::TirvaneRetouch::DropDownTip"),
                    QStringLiteral("The face has been successfully found."), DropDownTip::AddStretch, 2000);
        ASSERT_EQ(m_document.view->findChildren<DropDownTip*>().size(), 1);

        Zelbor::Testing::Answer answer;
        answer.press = QString::fromLatin1(c.press);
        Zelbor::Testing::AnswerNextBox(answer);
        RequestResponse response;
        response.toolId = DovizIded::IToolsId::Adjust;
        m_panel->OnRequestToolChange(response);
        EXPECT_TRUE(answer.asked);
        EXPECT_EQ(answer.text,
                  "<b>Would you like to save changes?</b><br>All unsaved changes will be lost if you leave.");
        EXPECT_EQ(response.accepted, c.accepted);
        EXPECT_EQ(skin->HasChanges(), c.changesLeft);
        EXPECT_TRUE(m_document.view->findChildren<DropDownTip*>().isEmpty()) << "the face tip is deleted";
        if (c.changesLeft)
            skin->ResetChanges();
        NextFrame();
        m_panel->OnHideRetouch(QString());
    }

    // Without changes nothing is asked and the change goes ahead.
    Open("skin");
    RequestResponse response;
    m_panel->OnRequestToolChange(response);
    EXPECT_TRUE(response.accepted);
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
