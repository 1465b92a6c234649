// The click, finger and colour tools of the retouch items on a real document, driven by synthetic mouse
// events over a scene of the image's size.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/DrawingTool/DrawingToolBlemishRemove.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolClickBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolColorBrush.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolGlareRemove.h>
#include <TirvaneRetouch/DrawingTool/DrawingToolReshapeFinger.h>
#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/Settings/ColorBrushSetting.h>
#include <TirvaneRetouch/Settings/ReshapeSetting.h>
#include <TirvaneRetouch/Stub.h>
#include <TirvaneRetouch/UI/RetouchList.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/AutoEnhanceSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBlenderWithBrush.h>
#include <EditCore/Painters/SettingsPainterEffectBrush.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <PictureParams/SettingsEffectAutoEnhance.h>
#include <PictureParams/SettingsEffectInpaint.h>
#include <PictureParams/SettingsEffectReduceLocalLuma.h>
#include <PictureParams/SettingsEffectReplaceChroma.h>

#include <Testing/ToolPanelDocument.h>

#include <QColor>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// Sends hand-made mouse events straight to the drawing tools and reads the outcome from the
// drawer: its step count, its current painter, its pixels and its frame. The fixture's view has
// the size of its scene, with no frame or scroll bars, so scene, view and image coordinates
// coincide. Tools that work for an item refuse presses until OnInitDrawingTool has given them a
// setting of their kind. The last test leaves the fixture aside and takes the modes of a whole
// RetouchList through the order a panel would use: create the tool, configure the painter, install
// it, activate the tool, then gesture.
class RetouchDrawingToolsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(200, 150);
        m_scene.setSceneRect(0, 0, 200, 150);
        // A frame or a scroll bar would take pixels from the viewport, and a 200 by 150 scene
        // would no longer fit it one to one.
        m_view.setFrameShape(QFrame::NoFrame);
        m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_view.setScene(&m_scene);
        m_view.resize(200, 150);
    }
    // The tools are locals of the tests, so they are gone before the document they draw on is
    // released.
    void TearDown() override { m_document.reset(); }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const { return m_document->Drawer(); }
    // Installs a new brush instead of changing the current one, so everything but the size is back
    // at its default after each call.
    void SetBrushSize(std::uint32_t size)
    {
        SP<DovizIded::SettingsBrush> brush(new DovizIded::SettingsBrush());
        brush->SetSize(size);
        Drawer()->SetBrush(brush);
    }
    QPoint At(int x, int y) const { return m_view.mapFromScene(QPointF(x, y)); }
    // The result is the tool's own answer whether it took the press. The button is passed twice
    // because at a press the changed button is also among those held.
    bool Press(IDrawingTool& tool, const QPoint& at, Qt::MouseButton button = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseButtonPress, at, button, button, Qt::NoModifier);
        return tool.HandleMousePressEvent(&event);
    }
    // A move changes no button, so Qt reports NoButton for it and the held ones go in the mask;
    // the mask is what tells a drag from a hover.
    bool Move(IDrawingTool& tool, const QPoint& at, Qt::MouseButtons buttons = Qt::LeftButton)
    {
        QMouseEvent event(QEvent::MouseMove, at, Qt::NoButton, buttons, Qt::NoModifier);
        return tool.HandleMouseMoveEvent(&event);
    }
    // The released button is no longer held, hence the empty mask.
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
    // The square is centred on pixel (100, 80): size 25 starts at 88 and 68 and covers 88 to 112
    // and 68 to 92, twelve pixels to each side. Size 1 is that pixel alone.
    const struct
    {
        std::uint32_t size;
        int x, y, width, height;
    } rows[] = {{25, 88, 68, 25, 25}, {1, 100, 80, 1, 1}};
    for (const auto& row : rows) {
        SetBrushSize(row.size);
        // Asks for the effects directly, without a press, so nothing is painted. The region below
        // is a reference into this container, which must outlive it.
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
    // The red-eye click adds no effects of its own, so a painter has to be in place before the
    // accepted press below.
    Drawer()->SetSettingsPainter(DovizIded::SettingsPainterEffectBrush::Create(), nullptr);
    const SP<IDrawingTool> redEye = DrawingToolClickBrush::Create(m_view, Drawer());
    EXPECT_TRUE(dynamic_cast<DrawingToolClickBrush&>(*redEye).GetEffectsForClick(QPointF(5, 5)).empty())
        << "the red-eye click paints with its painter alone";
    const unsigned steps = Drawer()->GetStepCount();
    EXPECT_FALSE(Press(*redEye, At(50, 50), Qt::RightButton));
    // A raw view point, since the left button is right here and only the position, three pixels
    // left of the image, is to be refused.
    EXPECT_FALSE(Press(*redEye, QPoint(-3, 20)));
    EXPECT_EQ(Drawer()->GetStepCount(), steps);
    EXPECT_TRUE(Press(*redEye, At(50, 50)));
    // Once the press is taken, the tool also claims the move and the release that follow it.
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
    // Activation switches the progress display to None and deactivation puts Dialog back. The
    // whole list is compared, so an extra signal or the reverse order fails too.
    blemish->setActive(true);
    blemish->setActive(false);
    EXPECT_EQ(progress, (std::vector<ProgressBarWidgetType>{ProgressBarWidgetType::None,
                                                            ProgressBarWidgetType::Dialog}));
}

TEST_F(RetouchDrawingToolsTest, TheFingerPushesOnlyWithinItsOwnDrag)
{
    const SP<IDrawingTool> finger = DrawingToolReshapeFinger::Create(m_view, Drawer());
    // The refused press starts no drag, yet the moves and the release below are still reported as
    // handled; their result therefore says nothing about whether anything was pushed.
    EXPECT_FALSE(Press(*finger, At(50, 50))) << "no reshape item yet";
    // A move without a drag of the finger is ignored, whatever it carries.
    EXPECT_TRUE(Move(*finger, At(60, 60), Qt::RightButton));
    EXPECT_TRUE(Move(*finger, At(60, 60), Qt::NoButton));
    EXPECT_TRUE(Release(*finger, At(60, 60)));
}

TEST_F(RetouchDrawingToolsTest, AFingerPressReleasedWithoutAMoveLeavesNoStep)
{
    // An item with the finger mode alone is enough, as the tool is given it directly and no mode
    // button takes part.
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
    // Without this call the press below would be refused, as in the test before.
    dynamic_cast<DrawingToolReshapeFinger&>(*finger).OnInitDrawingTool(reshape.get());
    // Taken after the whole setup, so that only the gestures can change the count.
    const unsigned steps = Drawer()->GetStepCount();
    EXPECT_FALSE(Press(*finger, At(50, 50), Qt::RightButton)) << "only the left button pushes";
    // The press is accepted and opens a stroke; the release at the same point has to drop it again
    // instead of leaving an empty step behind.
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
    // A skin item is a RetouchSetting but no colour setting, so the tool ignores it and the next
    // press is refused just as with no item at all.
    colourBrush.OnInitDrawingTool(other.get());
    EXPECT_FALSE(Press(*brush, At(20, 20)));

    // The item's mode set up as the paint tool does: the setting reaches the brush over the channel.
    auto tool = std::make_shared<Testing::PaintToolProbe>();
    lipstick->Initialize(tool);
    const SP<DovizIded::ISettingsPainter> painter =
        DovizIded::SettingsPainterEffectBlenderWithBrush::Create();
    // The callback of the first registered mode fills the painter before the drawer gets it, and
    // only then is the item handed to the tool. The press needs both: the setting to hold the base
    // colour and the painter to carry the replacement effect.
    tool->modes.front().painter(painter);
    Drawer()->SetSettingsPainter(painter, nullptr);
    colourBrush.OnInitDrawingTool(lipstick.get());
    SetBrushSize(5);

    // The picture's top-left quadrant is (200, 40, 40); the bottom-right one (40, 40, 200) in the scene.
    const Proc::Color first = Drawer()->GetColorAt(20, 20);
    EXPECT_TRUE(Press(*brush, At(20, 20)));
    // Ends the stroke, so that the second click starts one of its own.
    Release(*brush, At(20, 20));
    EXPECT_TRUE(lipstick->BaseColorIsSet());
    // Reads the painter from the drawer anew at each call and returns a copy, so each check sees
    // the state after the latest click. A painter of another kind, or another first effect, makes
    // the reference casts throw.
    const auto replacementOf = [this]() -> Proc::SettingsEffectReplaceChroma {
        const auto& blender =
            dynamic_cast<const DovizIded::SettingsPainterEffectBlenderBase&>(*Drawer()->GetSettingsPainter());
        return dynamic_cast<const Proc::SettingsEffectReplaceChroma&>(
            blender.GetEffectsSettings().GetEffects().at(0)->GetEffectSettingsRef());
    };
    EXPECT_EQ(replacementOf().KeyColor, first);
    EXPECT_EQ(replacementOf().SampleX, 20);
    EXPECT_EQ(replacementOf().SampleY, 20);

    // This point lies in the bottom-right quadrant, whose colour differs from the first, so
    // sampling again would change the key colour.
    EXPECT_TRUE(Press(*brush, At(170, 130)));
    Release(*brush, At(170, 130));
    EXPECT_EQ(replacementOf().KeyColor, first) << "later clicks keep the base colour";
}

// A photo with a soft shading, a shiny spot and a darker patch; with an alpha channel or with three
// colour bytes a pixel.
QImage ShadedPhoto(bool alpha)
{
    QImage image(160, 120, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Runs from 90 to 149 along the diagonals, which keeps the channels computed from it
            // below within 0 to 255: level 120 gives (160, 120, 90).
            const int level = 90 + (x + y) % 60;
            // Strictly inside radius 12 around (80, 60): (80, 71) belongs to the spot, as 121 is
            // below 144, and (80, 72) does not.
            const bool spot = (x - 80) * (x - 80) + (y - 60) * (y - 60) < 12 * 12;
            // Columns 100 to 109 and rows 60 to 74, clear of the spot, which ends at column 91. At
            // (100, 60) the level is 130 and the patch colour (43, 32, 26).
            const bool patch = x >= 100 && x < 110 && y >= 60 && y < 75;
            image.setPixelColor(x, y,
                                spot    ? QColor(250, 250, 245)
                                : patch ? QColor(level / 3, level / 4, level / 5)
                                        : QColor(level + 40, level, level - 30));
        }
    }
    return image;
}

// Every paint mode of every retouch item, clicked and dragged over a photo with alpha and over one
// without, as the panel sets it up: each click and each stroke is a step of the photo's size and format
// (a glare click failed on a photo that was not in the effect's own format, and changed nothing). The face
// modes need a face and are tried with one in their own tests.
TEST(RetouchEveryModeTest, ClicksAndStrokesOfEveryModeKeepThePhotosSizeAndFormat)
{
    for (const bool alpha : {true, false}) {
        // Each pass has its own document, but all modes of a pass share it: later modes paint over
        // what earlier ones left.
        Zelbor::Testing::ToolPanelDocument document(ShadedPhoto(alpha));
        const SP<DovizIded::IDovizIdedDrawer> drawer = document.Drawer();
        QGraphicsScene scene;
        scene.setSceneRect(0, 0, 160, 120);
        QGraphicsView view(&scene);
        view.setFrameShape(QFrame::NoFrame);
        view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view.resize(160, 120);
        const auto at = [&view](int x, int y) { return view.mapFromScene(QPointF(x, y)); };
        const auto mouse = [](QEvent::Type type, const QPoint& point, Qt::MouseButton button,
                              Qt::MouseButtons buttons) {
            return QMouseEvent(type, point, button, buttons, Qt::NoModifier);
        };

        auto probe = std::make_shared<Testing::PaintToolProbe>();
        RetouchList list;
        // Fills the probe with the callbacks of all items; the loop below looks them up by mode
        // name.
        list.Initialize(probe);
        list.SetWorkspaceController(document.document);
        SP<DovizIded::SettingsBrush> brush(new DovizIded::SettingsBrush());
        brush->SetSize(20);
        drawer->SetBrush(brush);

        const SP<Proc::IDataVideo> opened = drawer->GetCurrentFrame();
        const int format = opened->GetPixelFormat();
        // A copy of the opened photo's size, kept so that every later frame is compared with the
        // start and not with the frame before it.
        const Conf::FrameInfo size = *opened->GetFrameInfo();
        std::set<std::string> tried;
        for (const RetouchPaintModes::Mode& mode : RetouchPaintModes::Table()) {
            if (mode.name == PaintTools::RETOUCH_EYE_WIDENING || mode.name == PaintTools::RETOUCH_FACE_SHAPE)
                continue;
            // The mode table supplies the factories for tool and painter, the item's registration
            // the callback that configures the painter. A mode without a registration would leave
            // nothing to call, so the test stops there.
            const auto registered = std::find_if(
                probe->modes.begin(), probe->modes.end(),
                [&mode](const Testing::PaintToolProbe::Mode& own) { return own.name == mode.name; });
            ASSERT_NE(registered, probe->modes.end()) << mode.name;
            const std::string name = mode.name + (alpha ? " with alpha" : " without alpha");
            // The tool is created before the callback runs: activating a mode can announce its
            // item by a signal, and a signal is not kept for listeners that come later.
            const SP<IDrawingTool> tool = mode.mode.drawingToolFactory(view, drawer);
            const SP<DovizIded::ISettingsPainter> painter = mode.mode.settingsPainterFactory();
            // Set on the bare painter, ahead of the item's callback and the hand-over to the
            // drawer, so the drawer receives it complete.
            painter->SetCurrentTool(DovizIded::IToolsId::Retouch);
            registered->painter(painter);
            drawer->SetSettingsPainter(painter, nullptr);
            tool->setActive(true);

            // A click on the shiny spot, then a stroke across the patch.
            const struct
            {
                QPoint from;
                QPoint to;
            } gestures[] = {{at(80, 60), at(80, 60)}, {at(95, 66), at(115, 70)}};
            for (const auto& gesture : gestures) {
                // Read anew for every gesture, since the steps of all modes add up in the same
                // drawer.
                const unsigned steps = drawer->GetStepCount();
                QMouseEvent press =
                    mouse(QEvent::MouseButtonPress, gesture.from, Qt::LeftButton, Qt::LeftButton);
                EXPECT_TRUE(tool->HandleMousePressEvent(&press)) << name;
                // A click sends no move at all, which is what makes the finger drop its stroke.
                if (gesture.to != gesture.from) {
                    QMouseEvent move = mouse(QEvent::MouseMove, gesture.to, Qt::NoButton, Qt::LeftButton);
                    tool->HandleMouseMoveEvent(&move);
                }
                QMouseEvent release =
                    mouse(QEvent::MouseButtonRelease, gesture.to, Qt::LeftButton, Qt::NoButton);
                tool->HandleMouseReleaseEvent(&release);
                // The finger pushes along a drag only: its click is no step.
                if (gesture.to != gesture.from || mode.name != PaintTools::RETOUCH_BRUSH_FINGER) {
                    EXPECT_GT(drawer->GetStepCount(), steps) << name << ": the gesture painted";
                }
                // The glare click tones the shiny spot down where it clicks (its effect comes after the
                // click's first point).
                if (mode.name == PaintTools::RETOUCH_GLARE_REMOVE && gesture.to == gesture.from) {
                    // The spot was drawn with green 250, so any toning down shows as a smaller
                    // value.
                    EXPECT_LT(drawer->GetColorAt(80, 60).g, 250) << name << ": the spot toned down";
                }
                // Fetched after the release, when the gesture is complete, and checked for every
                // mode, including the finger's click that paints nothing.
                const SP<Proc::IDataVideo> frame = drawer->GetCurrentFrame();
                EXPECT_EQ(frame->GetPixelFormat(), format) << name;
                EXPECT_EQ(frame->GetFrameInfo()->width, size.width) << name;
                EXPECT_EQ(frame->GetFrameInfo()->height, size.height) << name;
            }
            // Each tool is switched off before the next mode brings its own, so two are never
            // active together.
            tool->setActive(false);
            tried.insert(mode.name);
        }
        // The list registers 29 modes and the two face modes are skipped, which leaves 27. A set
        // counts names once, so a repeated table entry cannot make up for one that is absent.
        EXPECT_EQ(tried.size(), 27u);
    }
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
