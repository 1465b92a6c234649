// The editor end to end: the copy-and-paste tool.
#include "EndToEndSupport.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The copy-and-paste tool as a new user drives it: the tool's button, a rectangle dragged inside the top
// left quadrant, the Edit menu's Copy and Paste (the copy lies at the visible centre), the copy dragged
// into the bottom right quadrant, Enter applies it; undo brings the pending copy back, redo applies it
// again; save. The file shows the top left colour where the copy lies, and nothing else changed.
TEST_F(EndToEnd, CopiesAnAreaPastesItMovesItAppliesUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto pasted = [&] {
        const std::shared_ptr<IWorkspaceController> open = window->GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = open ? open->GetTirvaneDrawer() : nullptr;
        return drawer ? drawer->GetShapes(DovizIded::ShapeTypePixmap) : std::vector<DovizIded::ShapeInfo>();
    };
    const auto pastedAt = [&](double x, double y) {
        const std::vector<DovizIded::ShapeInfo> shapes = pasted();
        return shapes.size() == 1 && std::abs(shapes[0]->position.x - x) < 0.02 &&
               std::abs(shapes[0]->position.y - y) < 0.02;
    };
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto panel = [&] { return window->findChild<QWidget*>(QStringLiteral("CopyPasteToolWidget")); };
    // The copy's rectangle on the photo, in its pixels, as the document holds it before its apply.
    QRectF area;
    QSize copiedSize;

    AddOpenTool(scenario, window, "copyPaste", "copy and paste tool");
    scenario.Add(
        "the copy and paste tool is current", [&] { return panel() && panel()->isVisible(); },
        [&] { DragOverPhoto(view(), QPointF(0.1, 0.1), QPointF(0.3, 0.3)); });
    scenario.Add(
        "an area is selected", [&] { return EditEnabled(*window, QStringLiteral("Copy")); },
        [&] { Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Copy")), "Copy"); });
    scenario.Add(
        "the area is on the clipboard",
        [&] {
            // The drag's ends fall on view pixels: the area is as large as the rectangle within a few pixels.
            copiedSize = QApplication::clipboard()->image().size();
            return std::abs(copiedSize.width() - 600) <= 10 && std::abs(copiedSize.height() - 400) <= 10 &&
                   EditEnabled(*window, QStringLiteral("Paste"));
        },
        [&] { Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Paste")), "Paste"); });
    // The pending copy's item shows on the scene (its close button with it).
    const auto itemShown = [&] {
        for (QGraphicsItem* item : view()->scene()->items()) {
            auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
            if (proxy && proxy->isVisible() && proxy->widget() &&
                proxy->widget()->objectName() == QStringLiteral("CloseItemButton"))
                return true;
        }
        return false;
    };
    scenario.Add(
        "the copy lies at the visible centre", [&] { return pastedAt(0.5, 0.5) && itemShown(); },
        [&] { DragOverPhoto(view(), QPointF(0.5, 0.5), QPointF(0.75, 0.75)); });
    scenario.Add(
        "the copy moved into the bottom right quadrant", [&] { return pastedAt(0.75, 0.75) && itemShown(); },
        [&] {
            const DovizIded::ShapeInfo shape = pasted().front();
            const double width = copiedSize.width() * shape->scale.X;
            const double height = copiedSize.height() * shape->scale.Y;
            area = QRectF(shape->position.x * QuadrantPhoto::uprightWidth - width / 2,
                          shape->position.y * QuadrantPhoto::uprightHeight - height / 2, width, height);
            view()->setFocus();
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(view()->viewport(), &press);
        });
    scenario.Add(
        "the copy is applied as one step",
        [&] { return pasted().empty() && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] { Undo(*window); });
    // One undo takes the paste, its move and its apply back together: the photo as it was before the paste.
    scenario.Add(
        "the photo is as before the paste",
        [&] {
            const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
            return pasted().empty() && EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) ==
                       Util::ImageUtils::FrameToImage(drawer->GetUneditedFrame());
        },
        [&] { Redo(*window); });
    scenario.Add(
        "the copy is applied again",
        [&] {
            // The redo taken: before it, too, nothing is pasted and the photo may be saved.
            return pasted().empty() && !EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            ASSERT_TRUE(QRectF(1500, 1000, 1500, 1000).contains(area)) << area.x() << ", " << area.y();
            // Inside the copy the top left colour, around it the bottom right one.
            const QRect inside = area.adjusted(12, 12, -12, -12).toRect();
            int wrong = 0;
            for (int y = inside.top(); y <= inside.bottom(); y += 10)
                for (int x = inside.left(); x <= inside.right(); x += 10)
                    wrong += !NearColour(image.pixelColor(x, y), colours[0]);
            EXPECT_EQ(wrong, 0) << "inside the copy";
            const QRect around = area.adjusted(-12, -12, 12, 12).toRect();
            int foreign = 0;
            for (int x = around.left(); x <= around.right(); x += 5)
                for (const int y : {around.top(), around.bottom()})
                    foreign += !NearColour(image.pixelColor(x, y), colours[3]);
            for (int y = around.top(); y <= around.bottom(); y += 5)
                for (const int x : {around.left(), around.right()})
                    foreign += !NearColour(image.pixelColor(x, y), colours[3]);
            EXPECT_EQ(foreign, 0) << "around the copy";
            // The other quadrants, the copied area among them, as they were (the centre patch aside).
            int changed = 0;
            const QRect patch(1180, 780, 640, 440);
            for (int y = 20; y < 1980; y += 20)
                for (int x = 20; x < 2980; x += 20) {
                    const QPoint point(x, y);
                    if (patch.contains(point) || around.contains(point) || x == 1500 || y == 1000)
                        continue;
                    const int quadrant = (y >= 1000 ? 2 : 0) + (x >= 1500 ? 1 : 0);
                    changed += std::abs(x - 1500) > 12 && std::abs(y - 1000) > 12 &&
                               !NearColour(image.pixelColor(point), colours[quadrant]);
                }
            EXPECT_EQ(changed, 0) << "elsewhere";
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// The lasso drawn as a drag and let go far from its start closes back to it: Copy and Cut apply to the
// triangle it outlines, and the cut takes out that triangle and nothing else.
TEST_F(EndToEnd, CutsTheAreaOfALassoLetGoAwayFromItsStartAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    ASSERT_TRUE(UsePngPhoto(QuadrantPhoto::Upright(), QStringLiteral("quadrants.png")));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto lasso = [&]() -> QAbstractButton* {
        auto* panel = window->findChild<QWidget*>(QStringLiteral("CopyPasteToolWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QStringLiteral("lassoBtn"))
                                           : nullptr;
    };
    // A triangle in the top left quadrant: the drag ends at its third corner, half the photo's height
    // away from the first.
    const std::vector<QPointF> corners = {{0.05, 0.05}, {0.45, 0.05}, {0.45, 0.45}};

    AddOpenTool(scenario, window, "copyPaste", "copy and paste tool");
    scenario.Add(
        "the copy and paste tool is current", [&] { return lasso() != nullptr; },
        [&] { Click(lasso(), "Lasso"); });
    scenario.Add(
        "the lasso is chosen", [&] { return lasso()->isChecked(); },
        [&] { DragAlongPhoto(view(), corners); });
    scenario.Add(
        "the outline is closed",
        [&] {
            return EditEnabled(*window, QStringLiteral("Copy")) &&
                   EditEnabled(*window, QStringLiteral("Cut"));
        },
        [&] { Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Cut")), "Cut"); });
    scenario.Add(
        "the triangle is cut",
        [&] {
            const QImage copied = QApplication::clipboard()->image();
            return !copied.isNull() && window->Form().actionSave->isEnabled();
        },
        [&] {
            const QImage copied = QApplication::clipboard()->image();
            EXPECT_NEAR(copied.width(), QuadrantPhoto::uprightWidth * 0.4, 10);
            EXPECT_NEAR(copied.height(), QuadrantPhoto::uprightHeight * 0.4, 10);
            SaveOverTheFile(scenario, *window);
        });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto().convertToFormat(QImage::Format_ARGB32);
            ASSERT_EQ(image.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            const auto pixel = [&](double x, double y) {
                return image.pixel(static_cast<int>(x * image.width()), static_cast<int>(y * image.height()));
            };
            // Inside the triangle, near its closing side too, the photo is gone.
            for (const QPointF& inside : {QPointF(0.40, 0.10), QPointF(0.30, 0.25), QPointF(0.43, 0.40)})
                EXPECT_EQ(qAlpha(pixel(inside.x(), inside.y())), 0) << inside.x() << ", " << inside.y();
            // Across the closing side and around the triangle it stays.
            for (const QPointF& outside :
                 {QPointF(0.10, 0.40), QPointF(0.20, 0.30), QPointF(0.48, 0.25), QPointF(0.25, 0.02)}) {
                EXPECT_EQ(qAlpha(pixel(outside.x(), outside.y())), 255) << outside.x() << ", " << outside.y();
                EXPECT_TRUE(NearColour(QColor(pixel(outside.x(), outside.y())), colours[0]));
            }
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
