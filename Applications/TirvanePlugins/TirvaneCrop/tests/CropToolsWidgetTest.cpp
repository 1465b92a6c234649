// The crop panel with the crop plug-in's paint mode on real documents: boxes, tiles, Apply and Reset,
// leaving and returning, frame events, statistics and the plug-in entry.
#include "CropBusProbe.h"

#include <TirvaneCrop/RudidPlugin.h>
#include <TirvaneCrop/UI/CropPresetButton.h>
#include <TirvaneCrop/UI/CropToolsWidget.h>

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <Testing/ToolPanelDocument.h>

#include <QCheckBox>
#include <QGridLayout>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// Drives the panel the way a window does and reads the result back from its own controls. Open
// builds a document, makes the plug-in on the document's tool registry, takes the panel from the
// plug-in's first item, hands it the document and only then selects the crop tool. The tests click
// tiles and change spin boxes found by object name, then compare boxes, checked tile, recorded
// statistics and image size. Panel and paint tool hold the frame between them, so a change in one
// must show up in the other. TearDown destroys the panel before the plug-in and the documents it
// uses.
class CropToolsWidgetTest : public ::testing::Test
{
protected:
    void Open(int width, int height)
    {
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height);
        m_plugin = RudidPlugin::Create({}, m_document->registry);
        // The factory returns a plain pointer, which the unique_ptr takes over; the panel has to
        // be gone before the plug-in and document are released.
        m_panel.reset(static_cast<CropToolsWidget*>(m_plugin->items.at(0).panelFactory()));
        m_panel->SetWorkspaceController(m_document->document);
        m_panel->show();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Crop);
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        m_panel.reset();
        m_plugin = nullptr;
        m_document.reset();
        m_second.reset();
    }
    // A missing child is recorded with EXPECT, because ASSERT returns without a value and cannot
    // be used in a function that has a result.
    template <class T>
    T* Find(const char* name) const
    {
        T* child = m_panel->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }
    QToolButton* Tile(int id) const
    {
        // The temporary byte array lives until the end of the full expression, so the name pointer
        // stays valid throughout the Find call.
        return Find<QToolButton>(QString("presetButton%1").arg(id).toLatin1());
    }
    QSize Boxes() const
    {
        return QSize(Find<QSpinBox>("widthSpinBox")->value(), Find<QSpinBox>("heightSpinBox")->value());
    }
    // Each query also checks that Apply and Reset agree, so a test asking about one button covers
    // both.
    bool ApplyEnabled() const
    {
        const bool apply = Find<QToolButton>("applyToolButton")->isEnabled();
        EXPECT_EQ(apply, Find<QToolButton>("resetToolButton")->isEnabled());
        return apply;
    }
    // Plays a tool switch in order: the panel is told that the tool is about to change, the
    // registry moves to the empty mode, and crop is selected again. Events are processed after
    // each half so that queued work is done before the next step.
    void LeaveAndReturn()
    {
        m_panel->OnRequestToolChange();
        m_document->registry->ActivateMode(PaintTools::EMPTY);
        QCoreApplication::processEvents();
        m_panel->OnCurrentToolsChanged(DovizIded::IToolsId::Crop);
        QCoreApplication::processEvents();
    }
    // Gives -1 both when the tiles have no button group and when no tile in the group is checked.
    int CheckedPreset() const { return Tile(1)->group() ? Tile(1)->group()->checkedId() : -1; }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    std::unique_ptr<Testing::ToolPanelDocument> m_second;
    boost::intrusive_ptr<IRudidPlugin> m_plugin;
    std::unique_ptr<CropToolsWidget> m_panel;
};

TEST_F(CropToolsWidgetTest, PluginRegistersTheCropModeAndOnePanel)
{
    Open(400, 300);
    const auto mode = IPaintToolsRegistrator::s_paintModes.find(PaintTools::CROP);
    ASSERT_NE(mode, IPaintToolsRegistrator::s_paintModes.end());
    EXPECT_EQ(mode->second.toolId, DovizIded::IToolsId::Crop);
    // The mode is registered, yet nothing for it may sit in the cached map.
    EXPECT_EQ(IPaintToolsRegistrator::s_cachedPaintModes.count(PaintTools::CROP), 0u);
    // ASSERT rather than EXPECT, since the next lines index the first item.
    ASSERT_EQ(m_plugin->items.size(), 1u);
    EXPECT_EQ(m_plugin->items[0].toolId, DovizIded::IToolsId::Crop);
    EXPECT_EQ(m_plugin->items[0].name, QStringLiteral("crop"));
    EXPECT_EQ(m_document->registry->GetActiveMode(), PaintTools::CROP);
}

TEST_F(CropToolsWidgetTest, TilesLieInTwoColumnsAndFollowTheImage)
{
    Open(4000, 3000);
    auto* grid = Find<QGridLayout>("presetsGridLayout");
    for (int id = 1; id <= 6; ++id) {
        int row = -1, column = -1, rows = 0, columns = 0;
        // The grid holds each tile's parent widget, not the tile itself, so that parent is looked
        // up. Ids start at 1 and fill row by row: id 1 is at row 0, column 0, id 4 at row 1,
        // column 1, and id 6 at row 2, column 1.
        const int index = grid->indexOf(Tile(id)->parentWidget());
        ASSERT_GE(index, 0) << id;
        grid->getItemPosition(index, &row, &column, &rows, &columns);
        EXPECT_EQ(row, (id - 1) / 2) << id;
        EXPECT_EQ(column, (id - 1) % 2) << id;
        EXPECT_EQ(Tile(id)->property("orientation").toString(), QString()) << id;
    }
    Find<QToolButton>("rotateCropToolButton")->click();
    EXPECT_EQ(Tile(3)->property("orientation").toString(), QStringLiteral("vertical"));
    // Built alone, outside any panel, the tile must still name the panel in its style selector. Qt
    // style sheets write the :: of a namespaced class as --, and the id ends up in the last part,
    // #presetButton4.
    CropPresetButton tile(4);
    EXPECT_TRUE(tile.createCustomStyleSheet().startsWith(
        "Zelbor--Tirvane--TirvaneCrop--CropToolsWidget #sizePresetsView #presetButton4 "));
}

TEST_F(CropToolsWidgetTest, TilesBoxesAndButtonsDriveTheFrame)
{
    Open(4000, 3000);
    EXPECT_EQ(Boxes(), QSize(4000, 3000));
    EXPECT_FALSE(ApplyEnabled());

    Tile(Square)->click();
    // The largest square in 4000 x 3000 has the shorter side, 3000.
    EXPECT_EQ(Boxes(), QSize(3000, 3000));
    EXPECT_TRUE(Find<QCheckBox>("keepRatioCheckBox")->isChecked());
    EXPECT_EQ(CheckedPreset(), Square);
    EXPECT_TRUE(ApplyEnabled());

    // The checked tile again: Custom, the whole image.
    Tile(Square)->click();
    EXPECT_EQ(CheckedPreset(), Custom);
    EXPECT_EQ(Boxes(), QSize(4000, 3000));
    EXPECT_FALSE(Find<QCheckBox>("keepRatioCheckBox")->isChecked());

    // A width past the image is held at the image's width.
    Find<QSpinBox>("widthSpinBox")->setValue(2000);
    // Created after the width went to 2000, so that earlier change cannot be among the recorded
    // areas.
    CropBusProbe probe;
    Find<QSpinBox>("widthSpinBox")->setValue(5000);
    EXPECT_EQ(Find<QSpinBox>("widthSpinBox")->value(), 4000);
    // The expected area has width 4000 and height 0. It is searched for rather than compared with
    // the whole list, so other areas may be sent around it.
    EXPECT_NE(std::find(probe.areas.begin(), probe.areas.end(), QRect(0, 0, 4000, 0)), probe.areas.end());
}

TEST_F(CropToolsWidgetTest, LeavingReportsADiscardedFrameOnceAndReturningRestoresIt)
{
    Open(4000, 3000);
    const std::string reset = Statistics::NAME_CROP + Statistics::SUFFIX_RESETED;
    // The frame still covers the whole image, so leaving discards nothing and no reset is counted.
    LeaveAndReturn();
    EXPECT_EQ(m_document->statistics.Count(reset), 0u);

    Find<QSpinBox>("widthSpinBox")->setValue(2000);
    // With keep-ratio off, only the width changes and the height stays at 3000.
    EXPECT_EQ(Boxes(), QSize(2000, 3000));
    LeaveAndReturn();
    EXPECT_EQ(m_document->statistics.Count(reset), 1u);
    EXPECT_EQ(Boxes(), QSize(2000, 3000));
    EXPECT_TRUE(ApplyEnabled());

    // A preset comes back as its centred frame.
    Tile(Phone)->click();
    // Phone gives 4000 x 2667 here, as two thirds of 4000 is 2666.7. The edited height of 1000 is
    // meant to be lost: a free frame returns as it was left, a preset is worked out anew.
    Find<QSpinBox>("heightSpinBox")->setValue(1000);
    LeaveAndReturn();
    EXPECT_EQ(Boxes(), QSize(4000, 2667));
    EXPECT_EQ(CheckedPreset(), Phone);
}

TEST_F(CropToolsWidgetTest, ACropEndsInCustomOverTheNewImage)
{
    Open(4000, 3000);
    Tile(Square)->click();
    Find<QToolButton>("applyToolButton")->click();
    // The boxes already show 3000 x 3000 before Apply, so the size alone proves nothing; the
    // buttons becoming disabled shows that the panel has taken in the cropped image.
    EXPECT_TRUE(
        Testing::WaitForCondition([this] { return Boxes() == QSize(3000, 3000) && !ApplyEnabled(); }, 20000));
    EXPECT_EQ(m_document->ImageSize(), QSize(3000, 3000));
    EXPECT_EQ(CheckedPreset(), Custom);
    // The tiles follow the new, square image (counted as landscape).
    EXPECT_EQ(Tile(1)->property("orientation").toString(), QString());
}

TEST_F(CropToolsWidgetTest, APanelLeavesItsDocumentsBehind)
{
    Open(400, 300);
    // A new document: only its statistics handler hears the panel.
    m_second = std::make_unique<Testing::ToolPanelDocument>(200, 100);
    m_panel->SetWorkspaceController(m_second->document);
    QCoreApplication::processEvents();
    // A width of 50 in an image 200 wide makes a changed frame, which leaving then has to report.
    Find<QSpinBox>("widthSpinBox")->setValue(50);
    m_panel->OnRequestToolChange();
    const std::string reset = Statistics::NAME_CROP + Statistics::SUFFIX_RESETED;
    EXPECT_EQ(m_second->statistics.Count(reset), 1u);
    EXPECT_EQ(m_document->statistics.Count(reset), 0u);

    // A destroyed panel hears no more of the documents it listened to.
    m_panel.reset();
    for (const auto& document : {m_document.get(), m_second.get()}) {
        DovizIded::EffectsSettings crop(DovizIded::IEffectSettings::ConstPtr(
            new DovizIded::CropSettings(Proc::SettingsEffectCrop(0, 0, 10, 10))));
        document->Drawer()->ApplyEffectsSettings(crop, {});
    }
    // Runs the event loop for a while, so that frame events from both crops are delivered while
    // the panel is already gone.
    QTest::qWait(50);
    // Shows that the crop really took place, without which the wait would have tested nothing.
    EXPECT_EQ(m_second->ImageSize(), QSize(10, 10));
}

TEST(CropPanelWithoutDocument, LeavingAndFrameEventsNeedNoDocument)
{
    // The document only lends its registry and its statistics record; the panel is never given a
    // workspace controller.
    Testing::ToolPanelDocument document(100, 80);
    CropToolsWidget panel(document.registry);
    panel.show();
    panel.OnRequestToolChange();
    panel.OnCurrentToolsChanged(DovizIded::IToolsId::Crop);
    panel.findChild<QToolButton*>(QStringLiteral("resetToolButton"))->click();
    QCoreApplication::processEvents();
    // Leaving, returning and Reset all ran, and none of them may have reported anything.
    EXPECT_TRUE(document.statistics.events.empty());
}

}  // namespace
}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
