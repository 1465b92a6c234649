// The compare tools over a real document: the unedited image turned, flipped and cropped like the
// history, the side-by-side layout and separator, and the scene given back when the compare ends.
#include "WorkspaceControllerProviderTestSupport.h"

#include <TirvaneUtil/DrawingTools/DrawingToolCompareImages.h>
#include <TirvaneUtil/DrawingTools/DrawingToolOriginalImage.h>
#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/SceneBackgroundMode.h>
#include <TirvaneUtil/UI/UIDefaultValue.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Utils/Channels/IObjectsConnectorID.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/ResizeSettings.h>
#include <EditCore/Effects/TransposeSettings.h>
#include <EditCore/History/IDovizIdedUndoBase.h>
#include <EditCore/History/ResetPackageRequest.h>
#include <EditCore/Packages/EffectsSettings.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <QGraphicsItemGroup>
#include <QGraphicsLineItem>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

using HistoryEdit = std::function<void(DovizIded::IDovizIdedDrawer&, DovizIded::IDovizIdedUndoBase&)>;

// Wraps the raw pointer in a Ptr at once, so callers pass a freshly created effect and do not keep
// it. Each call sends a package with one effect.
void Apply(DovizIded::IDovizIdedDrawer& drawer, DovizIded::IEffectSettings* effect)
{
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(DovizIded::IEffectSettings::Ptr(effect));
    drawer.ApplyEffectsSettings(package, {});
}

// The lambda runs after this function has returned, so it copies the argument. It creates the
// settings when run, so every run has its own object.
HistoryEdit Turn(int quarters)
{
    return [=](DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase&) {
        Apply(drawer, new DovizIded::TransposeSettings(Proc::SettingsEffectTranspose(quarters)));
    };
}

HistoryEdit Mirror()
{
    return [](DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase&) {
        Apply(drawer, new DovizIded::FlipSettings(Proc::SettingsEffectFlip(true, false)));
    };
}

HistoryEdit Crop(std::uint32_t width, std::uint32_t height)
{
    return [=](DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase&) {
        Apply(drawer, new DovizIded::CropSettings(Proc::SettingsEffectCrop(0, 0, width, height)));
    };
}

// Both sides are marked exact so that the result has the requested size even when the proportions
// change, which the resize out of shape relies on.
HistoryEdit Resize(int width, int height)
{
    return [=](DovizIded::IDovizIdedDrawer& drawer, DovizIded::IDovizIdedUndoBase&) {
        Proc::SettingsResizer settings;
        settings.Mode = Proc::SettingsResizer::MODE_SIZE;
        settings.Fit = Proc::SettingsResizer::FIT_EXACT;
        settings.Width = width;
        settings.Height = height;
        settings.ExactWidth = true;
        settings.ExactHeight = true;
        Apply(drawer, new DovizIded::ResizeSettings(settings));
    };
}

// The one edit that uses the undo engine, and the reason why every HistoryEdit receives it beside
// the drawer.
HistoryEdit ResetAll()
{
    return [](DovizIded::IDovizIdedDrawer&, DovizIded::IDovizIdedUndoBase& undo) {
        undo.ResetEffectsPackage(DovizIded::ResetPackageRequest(-1, false, false, DovizIded::ToolsId()));
    };
}

// The topmost item: the compare tool's root.
QGraphicsItem* Root(QGraphicsScene& scene)
{
    // The items are told apart by their depth value alone. Null means that no compare is showing,
    // which the tests use to check that a tool has cleaned up.
    for (QGraphicsItem* item : scene.items()) {
        if (item->zValue() == UIDefaultValue::ZValue::OriginalImage)
            return item;
    }
    return nullptr;
}

// Opens a real document from a generated picture and gives the tools a scene and a view to work
// on. Edits go through the drawer or the undo engine, and a tool created afterwards reads the
// result from the drawer.
class DrawingToolCompareTest : public ProviderFixture
{
protected:
    void SetUp() override
    {
        ProviderFixture::SetUp();
        // Four quadrants of their own colour, so every turn and flip shows.
        QImage image(WIDTH, HEIGHT, QImage::Format_RGB32);
        // The index is 0 for top left, 1 for top right, 2 for bottom left and 3 for bottom right.
        const QRgb colours[] = {qRgb(200, 30, 30), qRgb(30, 200, 30), qRgb(30, 30, 200), qRgb(220, 220, 40)};
        for (int y = 0; y < HEIGHT; ++y) {
            for (int x = 0; x < WIDTH; ++x)
                image.setPixel(x, y, colours[(y >= HEIGHT / 2 ? 2 : 0) + (x >= WIDTH / 2 ? 1 : 0)]);
        }
        const QString path = m_folder.filePath("images/quadrants.png");
        ASSERT_TRUE(image.save(path));
        m_documents = std::make_unique<WorkspaceControllerProvider>(false, nullptr, false);
        m_controller = WorkspaceController::Create(*m_documents, ioPath(path.toStdString()), std::string());
        m_drawer = m_controller->GetTirvaneDrawer();
        m_scene.setSceneRect(0, 0, WIDTH, HEIGHT);
        m_view.setScene(&m_scene);
        m_view.resize(400, 300);
    }
    void TearDown() override
    {
        // Released in the reverse order of creation: the drawer came from the controller, and the
        // controller was created from the provider.
        m_drawer.reset();
        m_controller.reset();
        m_documents.reset();
        ProviderFixture::TearDown();
    }
    QImage Current() const
    {
        // Brought to the same format as the overlay's image, so that comparing the two is about
        // pixels and not about storage format.
        return Util::ImageUtils::FrameToImage(m_drawer->GetCurrentFrame())
            .convertToFormat(QImage::Format_RGB32);
    }

    std::unique_ptr<WorkspaceControllerProvider> m_documents;
    std::shared_ptr<IWorkspaceController> m_controller;
    SP<DovizIded::IDovizIdedDrawer> m_drawer;
    QGraphicsScene m_scene;
    // Declared after the scene, so the view is destroyed first.
    WorkspaceView m_view;
};

TEST_F(DrawingToolCompareTest, TheOverlayReplaysTurnsFlipsAndOnlyTheCropsThatStillFit)
{
    struct Case
    {
        const char* name;
        std::vector<HistoryEdit> edits;
        // The unedited frame as the overlay holds it.
        QSize size;
        // Where it shows: in the edited image's place, at the edited image's scale (the scene keeps the
        // edited image's size, so the view's zoom shows it whole).
        QRectF shown;
        // Geometric edits only: the overlay equals the edited image.
        bool likeCurrent;
    };
    // The resize out of shape shows how the frame is fitted: scaled to a height of 24 it is 32
    // wide, and centring leaves 16 on each side, so the picture is 64 by 48. A crop that follows a
    // resize is measured in resized pixels and is not replayed; the whole frame is then shown in
    // the 16 by 12 place.
    const Case cases[] = {
        {"turn and flip", {Turn(1), Mirror()}, QSize(HEIGHT, WIDTH), QRectF(0, 0, HEIGHT, WIDTH), true},
        {"two turns merge",
         {Turn(1), Turn(1), Mirror()},
         QSize(WIDTH, HEIGHT),
         QRectF(0, 0, WIDTH, HEIGHT),
         true},
        {"a resize", {Resize(16, 12)}, QSize(WIDTH, HEIGHT), QRectF(0, 0, 16, 12), false},
        {"a resize out of shape", {Resize(WIDTH, 24)}, QSize(WIDTH, HEIGHT), QRectF(16, 0, 32, 24), false},
        {"crop before a resize is replayed",
         {Crop(32, 24), Resize(16, 12)},
         QSize(32, 24),
         QRectF(0, 0, 16, 12),
         false},
        {"crop after a resize is not",
         {Resize(32, 24), Crop(16, 12)},
         QSize(WIDTH, HEIGHT),
         QRectF(0, 0, 16, 12),
         false},
        {"a turn after a resize",
         {Resize(32, 24), Turn(1)},
         QSize(HEIGHT, WIDTH),
         QRectF(0, 0, 24, 32),
         false},
        {"reset all discards what came before",
         {Turn(1), ResetAll(), Mirror()},
         QSize(WIDTH, HEIGHT),
         QRectF(0, 0, WIDTH, HEIGHT),
         true},
    };
    for (const Case& c : cases) {
        // Every case starts from a newly opened document, so no history carries over from the case
        // before.
        SetUp();
        for (const HistoryEdit& edit : c.edits)
            edit(*m_drawer, *m_controller->GetUndoEngine());
        const Conf::FrameInfo current = m_drawer->GetFrameInfo(-1);
        {
            // The inner scope ends the tool before the check that its root has left the scene.
            const SP<IDrawingTool> tool = DrawingToolOriginalImage::Create(m_view, m_drawer);
            // Here the root is the picture itself, while the side-by-side tool has a group as its
            // root.
            auto* canvas = dynamic_cast<CanvasItem*>(Root(m_scene));
            ASSERT_NE(canvas, nullptr) << c.name;
            const QImage shown = canvas->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(shown.size(), c.size) << c.name;
            // The pixmap keeps its own pixels and the item is scaled: after a resize to 16 by 12
            // the 64 by 48 pixmap covers 16 by 12 scene units.
            EXPECT_EQ(canvas->sceneBoundingRect(), c.shown) << c.name;
            EXPECT_EQ(m_scene.sceneRect(), QRectF(0, 0, current.width, current.height)) << c.name;
            if (c.likeCurrent) {
                EXPECT_EQ(shown, Current()) << c.name;
            }
        }
        EXPECT_EQ(Root(m_scene), nullptr) << c.name;
        TearDown();
    }
    // The last pass has already taken the fixture down, so it is set up again for the TearDown
    // that the test framework runs.
    SetUp();
}

TEST_F(DrawingToolCompareTest, SideBySideCentresThePairAndTheSeparatorSpansTheVisibleHeight)
{
    Resize(WIDTH, HEIGHT / 2)(*m_drawer, *m_controller->GetUndoEngine());
    // Widens the permitted zoom range so that the 300 and 700 percent used below are not cut back.
    m_view.SetRestrictionForScale(IScalableView::ScaleMaximum, 1000);
    m_view.SetRestrictionForScale(IScalableView::ScaleMinimum, 5);
    m_view.show();
    // The expected margin depends on the viewport's real size, so the window has to be on screen
    // before the tool measures it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_view));

    auto* visible = m_scene.addRect(0, 0, 10, 10);
    // Hidden before the compare starts, so it must still be hidden afterwards; the tool may show
    // again only what it hid itself.
    auto* hiddenByUser = m_scene.addRect(0, 0, 5, 5);
    hiddenByUser->setVisible(false);

    std::vector<int> backgrounds;
    // The receiver and the list live outside the block, so they are still there for a signal sent
    // while the tool is destroyed.
    QObject receiver;
    {
        const SP<IDrawingTool> tool = DrawingToolCompareImages::Create(m_view, m_drawer);
        QObject::connect(dynamic_cast<DrawingToolOriginalBase*>(tool.get()),
                         &DrawingToolOriginalBase::sceneBgModeChanged, &receiver,
                         [&](SceneBackgroundMode mode) { backgrounds.push_back(mode); });
        auto* group = dynamic_cast<QGraphicsItemGroup*>(Root(m_scene));
        ASSERT_NE(group, nullptr);
        EXPECT_FALSE(visible->isVisible());

        std::vector<CanvasItem*> pictures;
        QGraphicsLineItem* separator = nullptr;
        // The order of the children is not relied on: the type separates the pictures from the
        // line, and the x position later tells left from right.
        for (QGraphicsItem* child : group->childItems()) {
            if (auto* canvas = dynamic_cast<CanvasItem*>(child))
                pictures.push_back(canvas);
            else
                separator = dynamic_cast<QGraphicsLineItem*>(child);
        }
        ASSERT_EQ(pictures.size(), 2u);
        ASSERT_NE(separator, nullptr);
        CanvasItem* left = pictures[0]->x() < pictures[1]->x() ? pictures[0] : pictures[1];
        CanvasItem* right = left == pictures[0] ? pictures[1] : pictures[0];
        // The unedited image at the edited one's scale: fitted into its size (the resize halved the
        // height only, so it keeps its shape at half the size), both of one height.
        EXPECT_EQ(left->pixmap().height(), HEIGHT);
        EXPECT_EQ(right->pixmap().height(), HEIGHT / 2);
        // The edited image is 64 by 24, so the unedited 64 by 48 is scaled by a half to 32 by 24.
        EXPECT_EQ(left->sceneBoundingRect().size(), QSizeF(WIDTH / 2, HEIGHT / 2));
        EXPECT_EQ(right->sceneBoundingRect().size(), QSizeF(WIDTH, HEIGHT / 2));
        EXPECT_DOUBLE_EQ(left->y(), 0);
        EXPECT_DOUBLE_EQ(right->y(), 0);

        // The margin of about 20 screen pixels at the zoom that fits the pair (a fit above 2 here): the
        // group's offset, the gap on each side of the separator and the room right of the pair.
        const double fit = std::min(m_view.viewport()->width() / (1.5 * WIDTH + 4),
                                    m_view.viewport()->height() / (HEIGHT / 2.0));
        // Read from the scene and compared with the formula loosely, then used for the other
        // positions, which can so be checked tightly. With a viewport 400 wide the fit would be
        // 400 / 100 = 4 and the margin about 20 / 4 + 1 = 6, putting the separator at 38 and the
        // right picture at 44.
        const double margin = group->x();
        EXPECT_NEAR(margin, 20 / fit + 1, 0.1);
        EXPECT_NEAR(separator->x(), WIDTH / 2 + margin, 1e-9);
        EXPECT_NEAR(right->x(), WIDTH / 2 + 2 * margin, 1e-9);
        const QRectF bounds = group->boundingRect();
        // With a margin of 6 the group is 32 + 12 + 64 = 108 wide, and the margin on either side
        // makes the scene 120 wide.
        EXPECT_EQ(m_scene.sceneRect(), QRectF(0, 0, std::trunc(std::round(bounds.width()) + 2 * margin),
                                              std::round(bounds.height())));

        EXPECT_EQ(separator->pen().color(), QColor("#E54A2F"));
        EXPECT_EQ(separator->pen().widthF(), 2.0);
        // A cosmetic pen keeps its width of 2 in screen pixels whatever the zoom.
        EXPECT_TRUE(separator->pen().isCosmetic());
        for (const double percent : {300.0, 700.0}) {
            m_view.ScaleToPercent(percent);
            // Scrolled to the middle, the visible area no longer starts at the scene's top, so a
            // line that merely spans the picture would not pass.
            m_view.verticalScrollBar()->setValue(m_view.verticalScrollBar()->maximum() / 2);
            const QRectF shown =
                m_view.mapToScene(QRect(QPoint(0, 0), m_view.viewport()->size())).boundingRect();
            // The line's ends are in the separator's own coordinates and have to be mapped before
            // they can be compared with the visible area.
            const QLineF line(separator->mapToScene(separator->line().p1()),
                              separator->mapToScene(separator->line().p2()));
            EXPECT_NEAR(line.p1().y(), shown.top(), 1e-6) << percent;
            EXPECT_NEAR(line.p2().y(), shown.bottom(), 1e-6) << percent;
        }
    }
    // The connection is made after Create, so this counts signals from then on: one, asking for
    // the default background.
    EXPECT_EQ(backgrounds, (std::vector<int>{SceneBgDefault}));
    EXPECT_TRUE(visible->isVisible());
    EXPECT_FALSE(hiddenByUser->isVisible());
    EXPECT_EQ(Root(m_scene), nullptr);
    // SetUp gave the scene the full height, so the rectangle left behind is that of the edited
    // image and not the earlier one.
    EXPECT_EQ(m_scene.sceneRect(), QRectF(0, 0, WIDTH, HEIGHT / 2));
}

TEST_F(DrawingToolCompareTest, ADocumentChangeForgetsHiddenItemsAndEmptyViewportOrGoneSceneAreSafe)
{
    auto* item = m_scene.addRect(0, 0, 10, 10);
    {
        const SP<IDrawingTool> tool = DrawingToolOriginalImage::Create(m_view, m_drawer);
        EXPECT_FALSE(item->isVisible());
        // Makes the tool forget which items it hid, so its end leaves the item hidden instead of
        // showing it again.
        tool->HandleResetWorkspaceController();
    }
    EXPECT_FALSE(item->isVisible());

    // A viewport without area keeps the margin finite.
    m_view.resize(0, 0);
    {
        const SP<IDrawingTool> tool = DrawingToolCompareImages::Create(m_view, m_drawer);
        // Nothing was edited, so the pair is two full widths plus four margins. The upper bound
        // therefore keeps one margin below about 25 although there is no area to compute a zoom
        // from.
        EXPECT_GT(m_scene.sceneRect().width(), 2 * WIDTH);
        EXPECT_LT(m_scene.sceneRect().width(), 2 * WIDTH + 100);
    }

    // An item deleted while the compare shows is not touched when it ends; the others show again.
    m_view.resize(400, 300);
    // Still hidden from the first block; it has to be visible for the next tool to hide it and
    // bring it back.
    item->setVisible(true);
    auto* gone = m_scene.addRect(20, 20, 10, 10);
    {
        const SP<IDrawingTool> tool = DrawingToolCompareImages::Create(m_view, m_drawer);
        EXPECT_FALSE(gone->isVisible());
        // Deleting an item also takes it out of the scene, so the tool may not rely on the
        // pointers it noted when hiding.
        delete gone;
    }
    EXPECT_TRUE(item->isVisible());
    // One item left means that the deleted one and the tool's own root are both gone.
    EXPECT_EQ(m_scene.items().size(), 1);

    auto scene = std::make_unique<QGraphicsScene>();
    m_view.setScene(scene.get());
    const SP<IDrawingTool> tool = DrawingToolCompareImages::Create(m_view, m_drawer);
    // Deleting a scene deletes the items in it, the tool's root among them, and detaches the scene
    // from its view.
    scene.reset();
    // The tool's destructor runs after its scene is gone.
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
