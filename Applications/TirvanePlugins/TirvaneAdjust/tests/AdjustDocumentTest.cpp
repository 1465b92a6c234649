// The adjust tool on a real document, as the editing window loads it: slider drags become steps of the
// adjust package that the sliders read back, undo and redo move the sliders with the picture, the saved
// file shows the adjustment, and an adjustment inside a brush selection leaves the rest of the picture as
// it was, until Reset returns to the picture before the adjustments.
#include "AdjustPanelTestSupport.h"

#include <TirvaneAdjust/RudidPlugin.h>
#include <TirvaneAdjust/UI/AdjustToolsWidget.h>
#include <TirvaneAdjust/UI/OneAdjustEffectSettingsWidget.h>

#include <TirvanePluginsInt/IDrawingTool.h>
#include <TirvaneUtil/UI/SelectionToolsWidget.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/WorkspaceView.h>

#include <TirvanePluginsInt/IRudidPlugin.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/DrawerConstants.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Packages/SettingsCore.h>

#include <ImageQt/Images/ImageUtils.h>
#include <MediaCore/Settings/SettingsEffectColorBalance.h>

#include <Testing/WaitForCondition.h>

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {
namespace {

using namespace Testing;
using DovizIded::DrawerConstants;

// The limit given to WaitForCondition where a result arrives some time after the input that caused
// it.
constexpr int PATIENCE_MS = 30000;

// Fixture with a document of 640 by 480, the plugin, and the panel made by the plugin's first
// item. The tests act on the panel and read the outcome from the document's drawer, so they cover
// the whole path between the two.
class AdjustDocumentTest : public ::testing::Test
{
protected:
    // The order follows the dependencies: the plugin needs the document's registry, the panel
    // comes from the plugin, and the tool is announced once the panel has its controller. The
    // picture is taken last, before any drag, as the reference for later comparisons.
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(640, 480);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        m_panel.reset(static_cast<AdjustToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Adjust);
        m_original = Picture();
    }
    // Releases in the reverse order of SetUp, because the panel works on the document and was made
    // by the plugin.
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
    }

    // The name must be an object name from the slider table. For another name findChild returns
    // null, and the result is dereferenced.
    OneAdjustEffectSettingsWidget& Slider(const char* name) const
    {
        return *m_panel->findChild<OneAdjustEffectSettingsWidget*>(QString::fromLatin1(name));
    }
    QToolButton& Reset() const { return *m_panel->findChild<QToolButton*>("resetButton"); }
    unsigned Steps() const { return m_document->Drawer()->GetStepCount(); }
    // Comparing two QImage objects also compares their formats, so pictures are brought to RGB32
    // here and the saved file gets the same conversion.
    QImage Picture() const
    {
        return Util::ImageUtils::FrameToImage(m_document->Drawer()->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }
    DovizIded::EffectsSettings Current() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }
    // The drag, and the new step's frame read back into the sliders.
    void DragTo(const char* name, int value)
    {
        const unsigned steps = Steps();
        Drag(Slider(name), value);
        // The drag has to add one step: from 2 the count must reach 3. A failed ASSERT leaves
        // DragTo alone, and the calling test carries on.
        ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return Steps() == steps + 1; }, PATIENCE_MS))
            << name;
        Settle();
    }
    // Serves as a wait condition, so each poll settles again before it reads the two sliders.
    bool SlidersRead(int brightness, int contrast) const
    {
        Settle();
        return Slider("brightnessWidget").GetValue() == brightness &&
               Slider("contrastWidget").GetValue() == contrast;
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<AdjustToolsWidget> m_panel;
    QImage m_original;
};

// Follows two drags through undo, redo and save. The expected pairs of brightness and contrast are
// (0, 0), (40, 0) and (40, 30), then (0, 0) after two undos and (40, 30) again after two redos.
TEST_F(AdjustDocumentTest, DragsAreStepsOfTheAdjustPackageThatUndoRedoAndSaveFollow)
{
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::ADJUST_DEFAULT);
    EXPECT_FALSE(Reset().isEnabled());

    DragTo("brightnessWidget", 40);
    const DovizIded::EffectsSettings first = Current();
    EXPECT_EQ(first.GetPackage().GetName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return SlidersRead(40, 0); }, PATIENCE_MS));
    // The dragged slider reads its value at once; Reset follows when the panel takes the document's frame.
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return Reset().isEnabled(); }, PATIENCE_MS));
    const QImage brighter = Picture();
    EXPECT_NE(brighter, m_original);
    // The inequality above would also hold for a darker picture. This checks the direction and
    // needs a pixel whose red is not already at 255.
    EXPECT_GT(qRed(brighter.pixel(10, 10)), qRed(m_original.pixel(10, 10)));

    DragTo("contrastWidget", 30);
    EXPECT_EQ(Current().GetPackage().GetName(), DrawerConstants::VAL_EFFECT_SETTINGS_PACKAGE_NAME_ADJUST);
    // The same index shows that the second drag continued the package of the first and did not
    // open its own.
    EXPECT_EQ(Current().GetPackage().GetIndex(), first.GetPackage().GetIndex());
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return SlidersRead(40, 30); }, PATIENCE_MS));
    // Kept as the reference for both the redone picture and the saved file.
    const QImage adjusted = Picture();

    const SP<DovizIded::IDovizIdedUndoBase> undo = m_document->document->GetUndoEngine();
    // One undo per drag, without a wait between them. The wait that follows looks for the end
    // state.
    undo->Undo();
    undo->Undo();
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return SlidersRead(0, 0); }, PATIENCE_MS));
    EXPECT_EQ(Picture(), m_original);
    EXPECT_FALSE(Reset().isEnabled());

    undo->Redo();
    undo->Redo();
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return SlidersRead(40, 30); }, PATIENCE_MS));
    EXPECT_EQ(Picture(), adjusted);
    EXPECT_TRUE(Reset().isEnabled());

    QTemporaryDir folder;
    IWorkspaceController::SaveSettings save;
    save.path = folder.filePath(QStringLiteral("adjusted.png"));
    ASSERT_EQ(m_document->document->Save(save), IWorkspaceController::SAVE_WRITTEN);
    // An exact comparison works because PNG is lossless.
    EXPECT_EQ(QImage(save.path).convertToFormat(QImage::Format_RGB32), adjusted);
}

TEST_F(AdjustDocumentTest, AnAdjustmentInsideABrushSelectionLeavesTheRestAndResetReturnsToTheStart)
{
    DragTo("contrastWidget", 20);
    // The reference is the picture from before the contrast drag. The right half after the
    // brightness drag and the whole picture after Reset are both expected to equal it.
    const QImage basic = m_original;

    SelectionToolsWidget* selection = m_panel->findChild<SelectionToolsWidget*>("selectionToolsWidget");
    selection->GetSlider(SelectionToolsWidget::Brush, QStringLiteral("sliderBrushSize"))->SetValue(100);
    selection->GetSelectorButton(SelectionToolsWidget::Brush, true)->click();
    // The tool fetched below depends on the active mode, so without the brush mode the stroke
    // would go to another tool.
    ASSERT_EQ(m_document->registry->GetActiveMode(), PaintTools::ADJUST_SELECT_BRUSH);

    // A stroke down the left half, given to the mode's drawing tool as the view hands it the mouse.
    WorkspaceView& view = *m_document->view;
    const SP<IDrawingTool> brush = m_document->registry->GetDrawingToolForCurrentPaintMode(true);
    ASSERT_TRUE(brush);
    // Builds an event at scene x 160, the middle of the left half, in view coordinates. The
    // buttons state describes the time after the event, so a release carries no button.
    const auto mouse = [&view](QEvent::Type type, double y) {
        return QMouseEvent(type, QPointF(view.mapFromScene(QPointF(160, y))), Qt::LeftButton,
                           type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                           Qt::NoModifier);
    };
    const unsigned steps = Steps();
    QMouseEvent press = mouse(QEvent::MouseButtonPress, 20);
    brush->HandleMousePressEvent(&press);
    // 22 moves, 20 apart, take the stroke from near the top to near the bottom of the 480 high
    // picture.
    for (int y = 40; y <= 460; y += 20) {
        QMouseEvent move = mouse(QEvent::MouseMove, y);
        brush->HandleMouseMoveEvent(&move);
    }
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, 460);
    brush->HandleMouseReleaseEvent(&release);
    // The stroke must have become a step before DragTo takes its own count. Otherwise the late
    // step of the stroke could pass for that of the drag.
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return Steps() > steps; }, PATIENCE_MS));
    Settle();
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::ADJUST_SELECT_BRUSH);

    DragTo("brightnessWidget", 60);
    const QImage local = Picture();
    // The right half starts at x 320, so the stroke around x 160 must not be so wide that it
    // reaches it. The pixel checked next lies on the stroke and has to differ.
    EXPECT_EQ(local.copy(320, 0, 320, 480), basic.copy(320, 0, 320, 480));
    EXPECT_NE(local.pixel(160, 240), basic.pixel(160, 240));

    // The panel reads the new step back before Reset takes a click.
    ASSERT_TRUE(Zelbor::Testing::WaitForCondition([&] { return SlidersRead(60, 20) && Reset().isEnabled(); },
                                                  PATIENCE_MS));
    Reset().click();
    // Picture and sliders are tested in one condition, so they have to agree at the same moment.
    EXPECT_TRUE(Zelbor::Testing::WaitForCondition([&] { return Picture() == basic && SlidersRead(0, 0); },
                                                  PATIENCE_MS));
    EXPECT_FALSE(Reset().isEnabled());
}

}  // namespace
}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
