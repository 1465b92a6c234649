// The text drawing tool on real documents: the groups it builds per shape kind, the sizing of texts that
// come without a size, a new text from the panel (one step that an undo takes back, its dialog opening
// on a later turn of the event loop), the selection reset and a restored session's shapes.
#include <TirvaneText/DrawingTool/DrawingToolText.h>
#include <TirvaneText/IObjectsConnectorID.h>
#include <TirvaneText/RudidPlugin.h>
#include <TirvaneText/SceneItems/BalloonGroupItem.h>
#include <TirvaneText/SceneItems/TextGroupItem.h>
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/UI/TextEditDialog.h>
#include <TirvaneText/UI/TextToolsWidget.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include "ShapeGroupTestSupport.h"

#include "TextDialogWatch.h"

#include <Testing/ToolPanelDocument.h>
#include <Testing/WaitForCondition.h>

#include <QApplication>
#include <QGraphicsScene>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {
namespace {

using ShapeEvent = DovizIded::IDrawerEventHandler::DrawerEventShapeItem;

// Leaves width and height at the record's defaults, so whatever size a test finds later was worked
// out by the tool or the group. The empty default text matches a text nobody has typed into yet.
DovizIded::TextInfo NewText(const std::string& text = std::string())
{
    DovizIded::TextInfo record(DovizIded::IToolsId::Text);
    record.position.x = 0.25;
    record.position.y = 0.25;
    record.RenderingSettings().fontFamily = "Cantarell";
    record.RenderingSettings().fontSize = 96;
    record.RenderingSettings().text = text;
    return record;
}

// Sends new texts on TEXT_ITEM_ADD and resets on RESET_ITEM_SELECTION, as the panel does.
class PanelProbe : public QObject
{
    Q_OBJECT

public:
    // The leading 2 is what Qt's SIGNAL macro puts before a signature. The rest must match the
    // signal declared below, as Qt looks it up by this string at run time.
    PanelProbe()
    {
        Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::TEXT_ITEM_ADD, this,
                                                "2addTextItem(const DovizIded::ShapeInfo&)");
        Util::ObjectsConnector::registerEmitter(IObjectsConnectorID::RESET_ITEM_SELECTION, this,
                                                "2resetSelection()");
    }

signals:
    void addTextItem(const DovizIded::ShapeInfo& record);
    void resetSelection();
};

// The tool with its event handling open to the test.
class OpenTool : public DrawingToolText
{
public:
    using DrawingToolText::DrawingToolText;
    using DrawingToolText::HandleChangeShapeItemInternal;
};

// Serves two kinds of test. With the text mode registered, the document's registry can supply the
// tool through ActiveTool; without it, a test builds its own tool or registry on the same
// document.
class DrawingToolTextTest : public ::testing::Test
{
protected:
    // The paint modes are registered before the document is made, so that its registry is built
    // with the text mode already known.
    void Open(bool withTextMode = true)
    {
        if (withTextMode)
            RudidPlugin::RegisterPaintModes();
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(800, 600);
    }
    // The panel works on the document's registry, so it goes first. The paint modes are static and
    // would otherwise carry over into the next test, including those that call Open(false).
    void TearDown() override
    {
        m_panel.reset();
        m_document.reset();
        IPaintToolsRegistrator::s_paintModes.clear();
        IPaintToolsRegistrator::s_cachedPaintModes.clear();
    }
    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return m_document->Drawer(); }
    // Asks the document itself, not the tool, so it shows what was really stored.
    std::vector<DovizIded::ShapeInfo> Texts() const { return Drawer()->GetShapes(DovizIded::ShapeTypeText); }
    // The tool as the text panel activates it.
    DrawingToolText* ActiveTool()
    {
        // Needs Open with the text mode. Telling the panel that Text is current makes it switch
        // the registry's paint mode, after which the registry can return the matching tool. The
        // result is null if that tool is of another type, so callers assert on it.
        m_panel = std::make_unique<TextToolsWidget>(m_document->registry);
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Text);
        return dynamic_cast<DrawingToolText*>(
            m_document->registry->GetDrawingToolForCurrentPaintMode(true).get());
    }
    // Lets the document's events reach the interface thread.
    static void Settle()
    {
        // Handling one event may post further ones, so a single pass is not enough. The number of
        // passes is fixed, so a test that depends on one particular result uses WaitForCondition
        // instead.
        for (int i = 0; i < 20; ++i)
            QApplication::processEvents();
    }

    // Declared before the panel and therefore destroyed after it, even when TearDown has not run.
    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    std::unique_ptr<TextToolsWidget> m_panel;
};

TEST_F(DrawingToolTextTest, ANewTextIsSizedStoredAsOneStepThatUndoTakesBackAndItsDialogOpensLater)
{
    Open();
    DrawingToolText* tool = ActiveTool();
    ASSERT_NE(tool, nullptr);
    PanelProbe panel;
    DialogWatch watch;
    const SP<DovizIded::IDovizIdedUndoBase> undo = m_document->document->GetUndoEngine();
    emit panel.addTextItem(DovizIded::ShapeInfo(NewText()));
    // Storing happens inside the emit and the dialog does not: the text is already in the document
    // here, while the dialog waits for the event loop to turn.
    EXPECT_EQ(watch.opened, 0);
    ASSERT_EQ(Texts().size(), 1u);
    const DovizIded::ShapeInfo text = Texts().front();
    const auto& stored = text->ToTextInfo().RenderingSettings();
    // Even an empty text gets a size greater than zero, and sizing it must not put any characters
    // into it.
    EXPECT_GT(stored.width, 0);
    EXPECT_GT(stored.height, 0);
    EXPECT_TRUE(stored.text.empty());
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return watch.opened == 1; }, 10000));
    EXPECT_TRUE(dynamic_cast<TextGroupItem*>(tool->GetCurrentItem()));
    Settle();
    // One step: the undo takes the text away and keeps the redo.
    ASSERT_TRUE(undo->CanUndo());
    // Were adding and sizing two steps, this single undo would take back just the sizing and leave
    // the text. CanRedo then shows that the tool stored nothing in answer to the undo, as a new
    // step would have dropped the redo.
    undo->Undo();
    Settle();
    EXPECT_TRUE(Texts().empty());
    EXPECT_TRUE(undo->CanRedo());
    undo->Redo();
    Settle();
    EXPECT_EQ(Texts().size(), 1u);
    EXPECT_FALSE(undo->CanRedo());
}

// The user chooses another tool before a new text's dialog has opened: no dialog opens, neither on the new
// text nor on the text that was current before it (keys typed there would reach no document).
TEST_F(DrawingToolTextTest, ANewTextsDialogDoesNotOpenOnceAnotherToolIsChosen)
{
    Open();
    DrawingToolText* tool = ActiveTool();
    ASSERT_NE(tool, nullptr);
    PanelProbe panel;
    DialogWatch watch;
    emit panel.addTextItem(DovizIded::ShapeInfo(NewText()));
    // Letting the first dialog open gives the tool a current text, so the second half can also
    // catch a dialog that opens on the wrong text.
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return watch.opened == 1; }, 10000));
    ASSERT_NE(tool->GetCurrentItem(), nullptr);

    emit panel.addTextItem(DovizIded::ShapeInfo(NewText()));
    // Comes directly after the emit, with no turn of the event loop between them, so the second
    // text is stored while its dialog is still pending.
    tool->setActive(false);
    ASSERT_EQ(Texts().size(), 2u);
    const unsigned second = static_cast<unsigned>(Texts().back()->id);
    // The group appears even though the tool is inactive. Waiting for it, and then settling, gives
    // a wrongly pending dialog its chance to open before the count is checked.
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return tool->GetItem(second) != nullptr; }, 10000));
    Settle();
    EXPECT_EQ(watch.opened, 1);

    // Back on the text tool, a new text's dialog opens again.
    tool->setActive(true);
    emit panel.addTextItem(DovizIded::ShapeInfo(NewText()));
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return watch.opened == 2; }, 10000));
    EXPECT_EQ(Texts().size(), 3u);
}

TEST_F(DrawingToolTextTest, TextsWithoutASizeAreSizedWhenTheyComeIntoTheDocumentOnly)
{
    Open(false);
    // Made by hand and fed events directly, so that each row can choose its own change kind.
    SP<OpenTool> tool(new OpenTool(*m_document->view, Drawer()));
    // Two things decide: the width and how the record arrived. A width up to 1e-5 counts as none,
    // while 2e-5 is kept. Added and replayed records are sized, but an undone or changed one is
    // left alone, although its width is 0 too.
    const struct
    {
        const char* label;
        double width;
        double height;
        bool saved;
        int kind;
        bool sized;
    } rows[] = {
        {"unsized", 0, 50, true, DovizIded::IDrawerEventHandler::ShapeAdded, true},
        {"hidden", 0, 50, false, DovizIded::IDrawerEventHandler::ShapeAdded, false},
        {"width 1e-5", 1e-5, 50, true, DovizIded::IDrawerEventHandler::ShapeAdded, true},
        {"width 2e-5", 2e-5, 50, true, DovizIded::IDrawerEventHandler::ShapeAdded, false},
        {"restored", 0, 50, true, DovizIded::IDrawerEventHandler::ShapeReplay, true},
        {"undone to", 0, 50, true, DovizIded::IDrawerEventHandler::ShapeUndo, false},
        {"changed", 0, 50, true, DovizIded::IDrawerEventHandler::ShapeChanged, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        DovizIded::TextInfo record = NewText("Sized");
        record.saved = row.saved;
        record.RenderingSettings().width = row.width;
        record.RenderingSettings().height = row.height;
        // The record as the document holds it (a hidden new record is not stored).
        DovizIded::ShapeInfoBase::Ptr stored;
        Drawer()->StoreShape(DovizIded::ShapeInfo(record), stored);
        Settle();
        const size_t before = Texts().size();
        ShapeEvent event;
        // The stored record is preferred because it is the document's own; when nothing was
        // stored, the event carries the record as it was built.
        event.shapeInfo = stored ? DovizIded::ShapeInfo(*stored) : DovizIded::ShapeInfo(record);
        event.changeKind = row.kind;
        tool->HandleChangeShapeItemInternal(event);
        Settle();
        // Sizing must update the text already in the document, not add a second one.
        ASSERT_EQ(Texts().size(), before);
        if (before == 1) {
            const DovizIded::ShapeInfo text = Texts().back();
            const auto& values = text->ToTextInfo().RenderingSettings();
            // The expected size comes from the same TextItem::UpdateRendering, run on a copy, so
            // the test does not depend on the fonts of the machine. Rows that are not sized must
            // keep the width and height they came with.
            DovizIded::TextInfoDetails::RenderingType expected = record.RenderingSettings();
            if (row.sized)
                TextItem::UpdateRendering(expected);
            EXPECT_DOUBLE_EQ(values.width, expected.width);
            EXPECT_DOUBLE_EQ(values.height, expected.height);
        } else {
            // Guards the table itself: a row that expects a size but was not stored would
            // otherwise pass unchecked.
            EXPECT_FALSE(row.sized);
        }
        // Empties the document again, since the next row counts on finding its own text alone.
        Drawer()->RemoveShapes(DovizIded::ShapeTypeText);
        Settle();
    }
}

TEST_F(DrawingToolTextTest, BuildsATextGroupForTextsABalloonGroupForBalloonsAndNothingForOtherKinds)
{
    Open(false);
    SP<OpenTool> tool(new OpenTool(*m_document->view, Drawer()));
    tool->setActive(true);
    // The ids are set by hand because nothing is stored here, and GetItem looks groups up by id.
    // The text also gets a size, so that sizing plays no part.
    DovizIded::TextInfo text = NewText("Kind");
    text.id = 1;
    text.RenderingSettings().width = 10;
    text.RenderingSettings().height = 10;
    DovizIded::BalloonInfo balloon(DovizIded::IToolsId::Text);
    balloon.id = 2;
    balloon.name = "circle";
    // A text record that belongs to the Crop tool; it must yield no group, which leaves two items
    // for three events.
    DovizIded::ShapeInfo other(DovizIded::TextInfo(DovizIded::IToolsId::Crop));
    for (const DovizIded::ShapeInfo& record :
         {DovizIded::ShapeInfo(text), DovizIded::ShapeInfo(balloon), other}) {
        ShapeEvent event;
        event.shapeInfo = record;
        // A change to a shape the tool does not know yet builds its group too, so no added event
        // has to come first.
        event.changeKind = DovizIded::IDrawerEventHandler::ShapeChanged;
        tool->HandleChangeShapeItemInternal(event);
    }
    ASSERT_EQ(tool->GetItems().size(), 2u);
    EXPECT_NE(dynamic_cast<TextGroupItem*>(tool->GetItem(1)), nullptr);
    EXPECT_NE(dynamic_cast<BalloonGroupItem*>(tool->GetItem(2)), nullptr);
    // The group built last becomes the current one.
    EXPECT_EQ(tool->GetCurrentItem(), tool->GetItem(2));

    PanelProbe panel;
    emit panel.resetSelection();
    EXPECT_EQ(tool->GetCurrentItem(), nullptr);
}

TEST_F(DrawingToolTextTest, ARestoredSessionShowsItsTextsAndBalloonsWhileAnotherToolIsCurrent)
{
    Open(false);
    DovizIded::TextInfo text = NewText("Restored");
    // Sized before storing, as a text from an earlier session would be.
    TextItem::UpdateRendering(text.RenderingSettings());
    DovizIded::BalloonInfo balloon(DovizIded::IToolsId::Text);
    balloon.name = "heart";
    DovizIded::ShapeInfoBase::Ptr stored;
    Drawer()->StoreShape(DovizIded::ShapeInfo(text), stored);
    Drawer()->StoreShape(DovizIded::ShapeInfo(balloon), stored);
    Settle();

    // The text mode is registered after the shapes are stored, and a second registry is built
    // because the document's own was made without that mode. Attaching it to the document is what
    // brings the existing shapes in, as on restoring a session.
    RudidPlugin::RegisterPaintModes();
    const auto registry =
        std::make_shared<PaintDrawingTools>(*m_document->view, *m_document->view->GetToolTipManager());
    registry->SetWorkspaceController(m_document->document);
    Settle();
    std::vector<QGraphicsItem*> groups;
    // The scene holds other items as well, so the groups are picked by type, and just the visible
    // ones count.
    for (QGraphicsItem* item : m_document->view->scene()->items()) {
        if ((dynamic_cast<TextGroupItem*>(item) || dynamic_cast<BalloonGroupItem*>(item)) &&
            item->isVisible())
            groups.push_back(item);
    }
    ASSERT_EQ(groups.size(), 2u);
    // The shapes are on show although no paint mode has been activated.
    EXPECT_EQ(registry->GetActiveMode(), PaintTools::EMPTY);

    TextToolsWidget panel(registry);
    panel.OnCurrentToolsChanged(DovizIded::IToolsId::Text);
    EXPECT_EQ(registry->GetActiveMode(), PaintTools::TEXT);
    auto* tool = dynamic_cast<DrawingToolText*>(registry->GetDrawingToolForCurrentPaintMode(true).get());
    ASSERT_NE(tool, nullptr);
    ASSERT_EQ(tool->GetItems().size(), 2u);
    // Compares pointers: activating the tool must take over the groups already on the scene, not
    // build new ones over them.
    for (ISceneItem* item : tool->GetItems())
        EXPECT_NE(std::find(groups.begin(), groups.end(), item->GetGraphicsItem()), groups.end());
}

// A document whose every store fails with a core error.
class FailingStore : public Tirvane::Testing::ShapeStore
{
public:
    // Uses the same 800 x 600 as the document that Open creates.
    FailingStore() : ShapeStore(800, 600) {}
    void StoreShape(const DovizIded::ShapeInfo&, DovizIded::ShapeInfoBase::Ptr&) override { Fail(); }
    void ApplyShape(const DovizIded::ShapeInfo&, DovizIded::ShapeInfoBase::Ptr&) override { Fail(); }

private:
    // Throws the core's exception type. BOOST_THROW_EXCEPTION also records the place of the throw
    // in the exception.
    static void Fail()
    {
        BOOST_THROW_EXCEPTION(AddStack(DovizIded::DovizIdedException("the document is full")));
    }
};

// Counts what reaches THROW.
class ThrowProbe : public QObject
{
    Q_OBJECT

public:
    ThrowProbe()
    {
        // The leading 1 is what Qt's SLOT macro adds, the counterpart of the 2 used for signals in
        // PanelProbe.
        Util::ObjectsConnector::registerReceiver(TirvaneInt::IObjectsConnectorID::THROW, this,
                                                 "1OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&)");
    }
    int thrown = 0;

public slots:
    void OnThrow(const DovizIded::ICoreEventHandler::ThrowEvent&) { ++thrown; }
};

TEST_F(DrawingToolTextTest, CoreFailuresOfAddingAndSizingAreLoggedAndReportedNotThrown)
{
    Open(false);
    // Declared before the tool that uses it. The view still belongs to the real document; just the
    // storing is replaced.
    const SP<FailingStore> store(new FailingStore());
    SP<OpenTool> tool(new OpenTool(*m_document->view, store));
    tool->setActive(true);
    ThrowProbe probe;
    PanelProbe panel;
    // An exception from a directly called slot would come out of the emit, so this line shows that
    // the tool catches it. One failed store gives one report.
    EXPECT_NO_THROW(emit panel.addTextItem(DovizIded::ShapeInfo(NewText("Full"))));
    EXPECT_EQ(probe.thrown, 1);

    // An unsized text coming in: the group and the tool's sizing both fail to hand it back.
    DovizIded::TextInfo record = NewText("Full");
    record.id = 3;
    ShapeEvent event;
    event.shapeInfo = DovizIded::ShapeInfo(record);
    event.changeKind = DovizIded::IDrawerEventHandler::ShapeAdded;
    EXPECT_NO_THROW(tool->HandleChangeShapeItemInternal(event));
    // The count goes from 1 to 3: one report for the group's failed attempt and one for the
    // tool's.
    EXPECT_EQ(probe.thrown, 3);
    // The failed stores do not undo the building of the group; the text stays on view under its
    // id.
    EXPECT_NE(tool->GetItem(3), nullptr);
}

}  // namespace
}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor

#include "DrawingToolTextTest.moc"
