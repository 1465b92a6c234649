// The crop drawing tool on real documents: preset frames, turning, keep-ratio, mouse frames, the bus and
// the crop step it hands to the document.
#include "CropBusProbe.h"

#include <TirvaneCrop/DrawingTool/DrawingToolCrop.h>

#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/Statistics/IStatisticsEventHandler.h>

#include <MediaCore/Settings/SettingsEffectCrop.h>

#include <Testing/ToolPanelDocument.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <gtest/gtest.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCrop {
namespace {

using Statistics = DovizIded::IStatisticsEventHandler;

// Exercises the tool without a panel: it is built directly on a document's view and drawer, then
// driven by method calls, by signals on the crop bus and by made-up key and mouse events. Results
// are read from the tool's frame, preset and keep-ratio state, from what a bus probe recorded, and
// from the last step in the document's history. A crop writes the frame and its statistics into
// that step and changes the image size, after which the tool starts over on the new image. The
// tool refers to the document's view, so it is released before the document.
class DrawingToolCropTest : public ::testing::Test
{
protected:
    // May be called repeatedly in one test, as the table loops do. The old tool goes first because
    // it was built on the old document's view, and the old document goes before its successor is
    // made, so two never exist together.
    void Open(int width, int height)
    {
        m_tool = nullptr;
        m_document.reset();
        m_document = std::make_unique<Testing::ToolPanelDocument>(width, height);
        m_tool = SP<DrawingToolCrop>(new DrawingToolCrop(*m_document->view, m_document->Drawer()));
    }
    void TearDown() override
    {
        m_tool = nullptr;
        m_document.reset();
    }
    // The statistics and the crop of the document's last step.
    DovizIded::EffectsSettings LastStep() const
    {
        return m_document->Drawer()->GetSettingsCore(-1).GetEffectsSettings();
    }

    std::unique_ptr<Testing::ToolPanelDocument> m_document;
    SP<DrawingToolCrop> m_tool;
};

TEST_F(DrawingToolCropTest, PresetsGiveTheLargestCentredFrameOfTheirRatio)
{
    EXPECT_EQ(PresetName.at(Custom), "Custom");
    EXPECT_EQ(PresetName.at(SocialNetworks), "Social Networks");
    EXPECT_EQ(PresetName.size(), 7u);
    // Frames are centred, so offsets can be half pixels. Phone on 4000 x 3000 has height 4000 * 2
    // / 3 = 2667 rounded, and starts at (3000 - 2667) / 2 = 166.5. Social Networks has height 4000
    // * 9 / 16 = 2250 and starts at 375. On the upright image the Phone ratio is turned as well.
    const struct
    {
        QSize image;
        Preset preset;
        QRectF frame;
    } rows[] = {
        {{4000, 3000}, Square, {500, 0, 3000, 3000}},  {{4000, 3000}, Phone, {0, 166.5, 4000, 2667}},
        {{4000, 3000}, Video, {0, 0, 4000, 3000}},     {{4000, 3000}, Custom, {0, 0, 4000, 3000}},
        {{3000, 4000}, Phone, {166.5, 0, 2667, 4000}}, {{4000, 3000}, SocialNetworks, {0, 375, 4000, 2250}},
    };
    for (const auto& row : rows) {
        Open(row.image.width(), row.image.height());
        m_tool->ApplyPreset(row.preset);
        EXPECT_EQ(m_tool->GetFrameAreaF(), row.frame) << row.preset;
        EXPECT_EQ(m_tool->GetPreset(), row.preset);
        // Custom is the one preset in the table that leaves the ratio free.
        EXPECT_EQ(m_tool->IsKeepRatio(), row.preset != Custom);
    }
}

TEST_F(DrawingToolCropTest, TurningKeepsThePresetAndCustomTurnsBack)
{
    Open(3000, 4000);
    m_tool->ApplyPreset(Phone);
    m_tool->OnRotateCropArea();
    EXPECT_EQ(m_tool->GetPreset(), Phone);
    // Applied again so that the frame is worked out in the turned direction: the full width of
    // 3000 gives a height of 2000, starting at (4000 - 2000) / 2 = 1000.
    m_tool->ApplyPreset(Phone);
    EXPECT_EQ(m_tool->GetFrameAreaF(), QRectF(0, 1000, 3000, 2000));
    // Custom drops the turn, so the next Phone follows the upright image again and is 2667 x 4000.
    m_tool->ApplyPreset(Custom);
    m_tool->ApplyPreset(Phone);
    EXPECT_EQ(m_tool->GetFrameAreaF(), QRectF(166.5, 0, 2667, 4000));
}

TEST_F(DrawingToolCropTest, KeepRatioOffOrANewMouseFrameMeansCustom)
{
    Open(4000, 3000);
    CropBusProbe probe;
    m_tool->ApplyPreset(Square);
    // Forgets what applying Square sent, leaving only the effect of the keep-ratio change to be
    // checked.
    probe.Clear();
    m_tool->OnKeepRatioChange(false);
    // Custom is announced; the preset the frame came from stays recorded.
    EXPECT_EQ(m_tool->GetPreset(), Square);
    EXPECT_EQ(m_tool->GetFrameAreaF(), QRectF(500, 0, 3000, 3000));
    EXPECT_EQ(probe.presets, std::vector<Preset>{Custom});
    // The tool announces the Custom preset but does not send the keep-ratio value back.
    EXPECT_TRUE(probe.keeps.empty());

    // A press outside the frame, inside the image, starts a new free frame.
    m_tool->ApplyPreset(Square);
    // Brings the whole image into view, so that the scene point maps to a place inside the view.
    // The square frame starts at x = 500, which puts x = 200 outside it but still on the image.
    m_document->view->fitInView(QRectF(0, 0, 4000, 3000));
    const QPoint outside = m_document->view->mapFromScene(QPointF(200, 1500));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(outside), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // The press alone must switch to Custom; no move or release follows.
    m_tool->HandleMousePressEvent(&press);
    EXPECT_EQ(m_tool->GetPreset(), Custom);
    EXPECT_FALSE(m_tool->IsKeepRatio());
}

TEST_F(DrawingToolCropTest, NeverHearsItsOwnEmissions)
{
    Open(4000, 3000);
    CropBusProbe probe;
    m_tool->ApplyPreset(Square);
    // Comparing whole lists also catches a repeated emission, which would appear if the tool
    // answered its own signal.
    EXPECT_EQ(probe.presets, std::vector<Preset>{Square});
    EXPECT_EQ(probe.keeps, std::vector<bool>{true});
    ASSERT_EQ(probe.areas.size(), 1u);
    EXPECT_EQ(probe.areas[0], QRect(500, 0, 3000, 3000));
    // What others send does reach it.
    emit probe.preset(Tablet);
    // Read right after the emit with no events processed in between, so the tool has to receive
    // bus signals directly, not queued.
    EXPECT_EQ(m_tool->GetPreset(), Tablet);
}

TEST_F(DrawingToolCropTest, CropIsOneUndoableStepWithItsStatistics)
{
    Open(4000, 3000);
    CropBusProbe probe;
    m_tool->ApplyPreset(Square);
    emit probe.apply();
    // No waiting is needed here: the new size must be in place when the emit returns.
    EXPECT_EQ(m_document->ImageSize(), QSize(3000, 3000));
    // Null means that the override cursor stack is empty, so a cursor set during the crop must
    // have been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Kept in a named variable because the crop pointer and the statistics reference below point
    // into it.
    const DovizIded::EffectsSettings step = LastStep();
    ASSERT_EQ(step.GetEffects().size(), 1u);
    const auto* crop =
        dynamic_cast<const Proc::SettingsEffectCrop*>(&step.GetEffects()[0]->GetEffectSettingsRef());
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(*crop, Proc::SettingsEffectCrop(500, 0, 3000, 3000));
    const DovizIded::StatisticSettings& statistics = step.GetStatisticSettings();
    EXPECT_EQ(statistics.GetName(), Statistics::NAME_CROP);
    // The complete parameter list is compared, so an extra entry fails too. The ratio is text with
    // one decimal: 3000 / 3000 gives "1.0".
    EXPECT_EQ(statistics.GetParams(),
              (DovizIded::ParamListString{{Statistics::KEY_PRESET_APPLIED, Statistics::VAL_YES},
                                          {Statistics::KEY_PRESET_NAME, "Square"},
                                          {Statistics::KEY_CROP_WIDTH_TO_HEIGHT, "1.0"},
                                          {Statistics::KEY_SAVE_PROPORTION, Statistics::VAL_YES}}));
    EXPECT_EQ(statistics.GetEffectNames(), std::vector<std::string>{Proc::SettingsEffectCrop::CLASS_ID});

    // Then Custom over the whole new image.
    EXPECT_EQ(m_tool->GetPreset(), Custom);
    EXPECT_EQ(m_tool->GetFrameAreaF(), QRectF(0, 0, 3000, 3000));

    // A single Undo must bring back the full image, so neither the statistics nor the return to
    // Custom may add a step of their own.
    m_document->document->GetUndoEngine()->Undo();
    EXPECT_EQ(m_document->ImageSize(), QSize(4000, 3000));
}

TEST_F(DrawingToolCropTest, ReturnCropsTheFrameAsTheImageAllows)
{
    // Ratios are taken from the resulting crop and cut to one decimal place by rounding: 1600 /
    // 900 = 1.78 gives "1.8". In the last row the start 0.5 rounds to 1, and 1 + 400 would end at
    // 401, so the width becomes 399 and the height likewise 299.
    const struct
    {
        QSize image;
        QRectF frame;
        Proc::SettingsEffectCrop crop;
        const char* ratio;
    } rows[] = {
        // The whole image, free.
        {{1600, 900}, {0, 0, 1600, 900}, {0, 0, 1600, 900}, "1.8"},
        // A frame of no size still crops one pixel.
        {{400, 300}, {10, 20, 0, 0}, {10, 20, 1, 1}, "1.0"},
        // Half-pixel starts reach one pixel past the image once rounded: the crop stays inside.
        {{400, 300}, {0.5, 0.5, 400, 300}, {1, 1, 399, 299}, "1.3"},
    };
    for (const auto& row : rows) {
        Open(row.image.width(), row.image.height());
        m_tool->SetFrameArea(row.frame);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // A true result means that the tool used the key.
        EXPECT_TRUE(m_tool->HandleKeyPressEvent(&enter));
        const DovizIded::EffectsSettings step = LastStep();
        ASSERT_EQ(step.GetEffects().size(), 1u);
        const auto* crop =
            dynamic_cast<const Proc::SettingsEffectCrop*>(&step.GetEffects()[0]->GetEffectSettingsRef());
        ASSERT_NE(crop, nullptr);
        EXPECT_EQ(*crop, row.crop) << crop->X << " " << crop->Y << " " << crop->Width << " " << crop->Height;
        const DovizIded::ParamListString& params = step.GetStatisticSettings().GetParams();
        EXPECT_EQ(params.at(Statistics::KEY_CROP_WIDTH_TO_HEIGHT), row.ratio);
        EXPECT_EQ(params.at(Statistics::KEY_PRESET_APPLIED), Statistics::VAL_NO);
        // Without a preset the name is left out altogether, not sent empty.
        EXPECT_EQ(params.count(Statistics::KEY_PRESET_NAME), 0u);
        EXPECT_EQ(params.at(Statistics::KEY_SAVE_PROPORTION), Statistics::VAL_NO);
        EXPECT_EQ(m_document->ImageSize(), QSize(row.crop.Width, row.crop.Height));
    }
}

TEST_F(DrawingToolCropTest, AfterKeepRatioOffTheCropStillReportsThePreset)
{
    Open(4000, 3000);
    m_tool->ApplyPreset(Phone);
    m_tool->OnKeepRatioChange(false);
    EXPECT_EQ(m_tool->GetPreset(), Phone);
    EXPECT_FALSE(m_tool->IsKeepRatio());
    m_tool->DoCrop();
    // Copied, not bound by reference, because the step returned by LastStep is a temporary that
    // ends with this statement.
    const DovizIded::ParamListString params = LastStep().GetStatisticSettings().GetParams();
    EXPECT_EQ(params.at(Statistics::KEY_PRESET_APPLIED), Statistics::VAL_YES);
    EXPECT_EQ(params.at(Statistics::KEY_PRESET_NAME), PresetName.at(Phone));
    EXPECT_EQ(params.at(Statistics::KEY_SAVE_PROPORTION), Statistics::VAL_NO);
    // The frame runs from 166.5 to 2833.5, well inside the height of 3000, so its full 2667 rows
    // survive rounding.
    EXPECT_EQ(m_document->ImageSize(), QSize(4000, 2667));
}

}  // namespace
}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
