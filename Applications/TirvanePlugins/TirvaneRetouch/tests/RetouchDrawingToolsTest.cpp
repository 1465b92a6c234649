// The click, finger and colour tools of the retouch items on a real document, driven by synthetic mouse
// events over a scene of the image's size.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/DrawingTool/DrawingToolBlemishRemove.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolColorBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolGlareRemove.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolReshapeFinger.h>
#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Stub.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectReduceLocalLuma.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <Testing/ToolPanelDocument.h>

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

class RetouchDrawingToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(200, 150);
        m_scene.setSceneRect(0, 0, 200, 150);
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setScene(&m_scene);
        m_view.resize(200, 150);
    }
    void TearDown() override { m_document.reset(); }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return m_document->Drawer(); }
    void SetBrushSize(std::uint32_t size)
    {
        SP<DovizIded::SettingsBrush> brush(new DovizIded::SettingsBrush());
        brush->SetSize(size);
        Drawer()->SetBrush(brush);
    }
    QPoint At(int x, int y) const { return m_view.mapFromScene(QPointF(x, y)); }
    bool Press(IDrawingTool& tool, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        return tool.HandleMousePressEvent(&event);
    }
    bool Move(IDrawingTool& tool, const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
        return tool.HandleMouseMoveEvent(&event);
    }
    bool Release(IDrawingTool& tool, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonRelease, at, button, Qt::NoButton, Qt::NoModifier);
        return tool.HandleMouseReleaseEvent(&event);
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
    QGraphicsScene m_scene;
    QGraphicsView m_view;
};

TEST_F(RetouchDrawingToolsTest, GlareClicksCoverTheBrushSquareAroundThePoint)
{
    const SP<IDrawingTool> tool = DrawingToolGlareRemove::Create(m_view, Drawer());
    const auto& glare = dynamic_cast<const DrawingToolGlareRemove&>(*tool);
    const struct
    {
        std::uint32_t size;
        int x, y, width, height;
    } rows[] = {{25, 88, 68, 25, 25}, {1, 100, 80, 1, 1}};
    for (const auto& row : rows) {
        SetBrushSize(row.size);
        const auto effects = glare.GetEffectsForClick(QPointF(100.7, 80.2));
        ASSERT_EQ(effects.size(), 1u);
        const auto& region =
            dynamic_cast<const Proc::SettingsEffectReduceLocalLuma&>(effects.front()->GetEffectSettingsRef());
        EXPECT_EQ(region, Proc::SettingsEffectReduceLocalLuma(row.x, row.y, row.width, row.height, 1.0))
            << row.size;
    }
}

TEST_F(RetouchDrawingToolsTest, ClickToolsTakeOnlyLeftClicksInsideTheImage)
{
    Drawer()->SetSettingsPainter(DovizIded::SettingsPainterEffectBrush::Create(), nullptr);
    const SP<IDrawingTool> redEye = DrawingToolClickBrush::Create(m_view, Drawer());
    EXPECT_TRUE(dynamic_cast<DrawingToolClickBrush&>(*redEye).GetEffectsForClick(QPointF(5, 5)).empty())
        << "the red-eye click paints with its painter alone";
    const unsigned steps = Drawer()->GetStepCount();
    EXPECT_FALSE(Press(*redEye, At(50, 50), Qt::RightButton));
    EXPECT_FALSE(Press(*redEye, QPoint(-3, 20)));
    EXPECT_EQ(Drawer()->GetStepCount(), steps);
    EXPECT_TRUE(Press(*redEye, At(50, 50)));
    EXPECT_TRUE(Move(*redEye, At(60, 50)));
    EXPECT_TRUE(Release(*redEye, At(60, 50)));

    const SP<IDrawingTool> blemish = DrawingToolBlemishRemove::Create(m_view, Drawer());
    const auto effects = dynamic_cast<DrawingToolBlemishRemove&>(*blemish).GetEffectsForClick(QPointF(5, 5));
    ASSERT_EQ(effects.size(), 1u);
    const auto& inpaint =
        dynamic_cast<const Proc::SettingsEffectInpaint&>(effects.front()->GetEffectSettingsRef());
    EXPECT_DOUBLE_EQ(inpaint.Value, 15.0);
    EXPECT_EQ(inpaint.Mode, 11);

    std::vector<ProgressBarWidgetType> progress;
    QObject::connect(dynamic_cast<DrawingToolBlemishRemove*>(blemish.get()),
                     &DrawingToolBlemishRemove::setProgressBarWidget,
                     [&progress](ProgressBarWidgetType type) { progress.push_back(type); });
    blemish->setActive(true);
    blemish->setActive(false);
    EXPECT_EQ(progress, (std::vector<ProgressBarWidgetType>{ProgressBarWidgetType::None,
                                                            ProgressBarWidgetType::Dialog}));
}

TEST_F(RetouchDrawingToolsTest, TheFingerPushesOnlyWithinItsOwnDrag)
{
    const SP<IDrawingTool> finger = DrawingToolReshapeFinger::Create(m_view, Drawer());
    EXPECT_FALSE(Press(*finger, At(50, 50))) << "no reshape item yet";
    // A move without a drag of the finger is ignored, whatever it carries.
    EXPECT_TRUE(Move(*finger, At(60, 60), Qt::RightButton));
    EXPECT_TRUE(Move(*finger, At(60, 60), Qt::NoButton));
    EXPECT_TRUE(Release(*finger, At(60, 60)));
}

TEST_F(RetouchDrawingToolsTest, AFingerPressReleasedWithoutAMoveLeavesNoStep)
{
    IRetouchSetting::Initializer initializer{IRetouchNames::RESHAPE};
    initializer.size = 40;
    initializer.intensity = {30, 0, 100, false};
    initializer.paintModes = {PaintTools::RETOUCH_BRUSH_FINGER};
    ReshapeSetting::ModeEffects effects;
    effects.emplace(PaintTools::RETOUCH_BRUSH_FINGER,
                    new DovizIded::AutoEnhanceSettings(Proc::SettingsEffectAutoEnhance()));
    SP<ReshapeSetting> reshape(new ReshapeSetting(std::move(initializer), effects));
    reshape->SetWorkspaceController(m_document->document);
    Drawer()->SetSettingsPainter(DovizIded::SettingsPainterEffectBrush::Create(), nullptr);

    const SP<IDrawingTool> finger = DrawingToolReshapeFinger::Create(m_view, Drawer());
    dynamic_cast<DrawingToolReshapeFinger&>(*finger).OnInitDrawingTool(reshape.get());
    const unsigned steps = Drawer()->GetStepCount();
    EXPECT_FALSE(Press(*finger, At(50, 50), Qt::RightButton)) << "only the left button pushes";
    EXPECT_TRUE(Press(*finger, At(50, 50)));
    EXPECT_TRUE(Release(*finger, At(50, 50)));
    EXPECT_EQ(Drawer()->GetStepCount(), steps);
    // The cancelled stroke is over: a move now pushes nothing either.
    EXPECT_TRUE(Move(*finger, At(70, 50)));
    EXPECT_TRUE(Release(*finger, At(70, 50)));
    EXPECT_EQ(Drawer()->GetStepCount(), steps);
}

TEST_F(RetouchDrawingToolsTest, TheFirstColourClickSamplesTheBaseColour)
{
    IRetouchSetting::Initializer initializer{IRetouchNames::LIPSTICK};
    initializer.size = 10;
    initializer.color = Proc::Color(200, 0, 0);
    initializer.paintModes = {PaintTools::RETOUCH_LIPSTICK_BRUSH, PaintTools::RETOUCH_LIPSTICK_ERASE};
    SP<ColorBrushSetting> lipstick(new ColorBrushSetting(std::move(initializer), true));
    lipstick->SetWorkspaceController(m_document->document);

    const SP<IDrawingTool> brush = DrawingToolColorBrush::Create(m_view, Drawer());
    EXPECT_FALSE(Press(*brush, At(20, 20))) << "no colour item yet";
    auto& colourBrush = dynamic_cast<DrawingToolColorBrush&>(*brush);
    // Other kinds of settings on the channel are not the brush's.
    SP<RetouchSetting> other(new RetouchSetting(IRetouchSetting::Initializer(IRetouchNames::SKIN)));
    colourBrush.OnInitDrawingTool(other.get());
    EXPECT_FALSE(Press(*brush, At(20, 20)));

    // The item's mode set up as the paint tool does: the setting reaches the brush over the channel.
    auto tool = std::make_shared<Testing::PaintToolProbe>();
    lipstick->Initialize(tool);
    const SP<DovizIded::ISettingsPainter> painter =
        DovizIded::SettingsPainterEffectBlenderWithBrush::Create();
    tool->modes.front().painter(painter);
    Drawer()->SetSettingsPainter(painter, nullptr);
    colourBrush.OnInitDrawingTool(lipstick.get());
    SetBrushSize(5);

    // The picture's top-left quadrant is (200, 40, 40); the bottom-right one (40, 40, 200) in the scene.
    const Proc::Color first = Drawer()->GetColorAt(20, 20);
    EXPECT_TRUE(Press(*brush, At(20, 20)));
    Release(*brush, At(20, 20));
    EXPECT_TRUE(lipstick->BaseColorIsSet());
    const auto replacementOf = [this]() -> Proc::SettingsEffectReplaceChroma {
        const auto& blender =
            dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase&>(*Drawer()->GetSettingsPainter());
        return dynamic_cast<const Proc::SettingsEffectReplaceChroma&>(
            blender.GetEffectsSettings().GetEffects().at(0)->GetEffectSettingsRef());
    };
    EXPECT_EQ(replacementOf().KeyColor, first);
    EXPECT_EQ(replacementOf().SampleX, 20);
    EXPECT_EQ(replacementOf().SampleY, 20);

    EXPECT_TRUE(Press(*brush, At(170, 130)));
    Release(*brush, At(170, 130));
    EXPECT_EQ(replacementOf().KeyColor, first) << "later clicks keep the base colour";
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
