// The editor end to end: the crop, rotate and resize tools.
#include "EndToEndSupport.h"

#include <TirvaneUtil/UI/UIDefaultValue.h>

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The crop and resize tools as a user drives them: the crop tool's button, the Square tile, Apply; undo and
// redo; save; then undo, the resize tool at 50 %, Apply, save. Each saved file shows the change.
TEST_F(EndToEnd, CropsAndResizesWithTheirPanelsAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto imageSize = [&] {
        const std::shared_ptr<IWorkspaceController> open = DocumentOf(*window);
        const SP<DovizIded::IDovizIdedDrawer> drawer = open ? open->GetTirvaneDrawer() : nullptr;
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (drawer)
            drawer->GetImageSize(-1, width, height);
        return QSize(width, height);
    };
    const auto child = [&](const char* parent, const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QString::fromLatin1(parent));
        return panel ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto shown = [&](const char* parent, const char* name) {
        QAbstractButton* button = child(parent, name);
        return button && button->isVisible() && button->isEnabled();
    };

    scenario.Add(
        "the photo is open", [&] { return imageSize() == QSize(3000, 2000) && ToolButton(*window, "crop"); },
        [&] { Click(ToolButton(*window, "crop"), "crop tool"); });
    scenario.Add(
        "the crop panel shows", [&] { return shown("CropToolsWidget", "presetButton1"); },
        [&] { Click(child("CropToolsWidget", "presetButton1"), "Square"); });
    scenario.Add(
        "a square frame", [&] { return shown("CropToolsWidget", "applyToolButton"); },
        [&] { Click(child("CropToolsWidget", "applyToolButton"), "Apply"); });
    const auto undoable = [&] {
        QAction* undo = MenuAction(*window->Form().menuEdit, QStringLiteral("Undo changes"));
        return undo && undo->isEnabled();
    };
    scenario.Add(
        "cropped", [&] { return imageSize() == QSize(2000, 2000) && undoable(); }, [&] { Undo(*window); });
    scenario.Add(
        "crop undone",
        [&] {
            QAction* redo = MenuAction(*window->Form().menuEdit, QStringLiteral("Redo changes"));
            return imageSize() == QSize(3000, 2000) && redo && redo->isEnabled();
        },
        [&] { Redo(*window); });
    scenario.Add(
        "crop redone",
        [&] { return imageSize() == QSize(2000, 2000) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the crop is saved", [&] { return !EditingOf(*window)->HasUnsavedChanges() && undoable(); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(2000, 2000));
            const QPoint quadrants[] = {{250, 250}, {1750, 250}, {250, 1750}, {1750, 1750}};
            for (size_t quadrant = 0; quadrant < 4; ++quadrant) {
                const QColor seen = image.pixelColor(quadrants[quadrant]);
                EXPECT_TRUE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
            }
            Undo(*window);
        });
    scenario.Add(
        "back to the whole photo", [&] { return imageSize() == QSize(3000, 2000); },
        [&] { Click(ToolButton(*window, "resize"), "resize tool"); });
    scenario.Add(
        "the resize panel shows",
        [&] {
            return child("ResizeToolsWidget", "presetButton2_1") &&
                   shown("ResizeToolsWidget", "additionalSizesButton");
        },
        [&] { Click(child("ResizeToolsWidget", "presetButton2_1"), "50 %"); });
    scenario.Add(
        "half the size set", [&] { return shown("ResizeToolsWidget", "applyToolButton"); },
        [&] { Click(child("ResizeToolsWidget", "applyToolButton"), "Apply"); });
    scenario.Add(
        "resized", [&] { return imageSize() == QSize(1500, 1000) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the resize is saved", [&] { return !EditingOf(*window)->HasUnsavedChanges(); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(1500, 1000));
            const QColor seen = image.pixelColor(1300, 850);
            EXPECT_TRUE(NearColour(seen, colours[3])) << Describe(seen);
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 12u);
}

// The crop's frame and grid stay on the screen: the saved square is the photo's own pixels, byte for byte.
TEST_F(EndToEnd, TheCroppedPhotoIsThePhotosOwnPixels)
{
    QImage original(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            original.setPixel(x, y, qRgb(40 + x / 4 + (x * 7 + y * 13) % 11, 60 + y / 3, 200 - x / 5));
    ASSERT_TRUE(UsePngPhoto(original, QStringLiteral("wide.png")));

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto child = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("CropToolsWidget"));
        QAbstractButton* button =
            panel ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
        return button && button->isVisible() && button->isEnabled() ? button : nullptr;
    };
    const auto side = [&] {
        const std::shared_ptr<IWorkspaceController> open = window->GetWorkspaceController(false);
        std::int32_t width = 0;
        std::int32_t height = 0;
        if (open && open->GetTirvaneDrawer())
            open->GetTirvaneDrawer()->GetImageSize(-1, width, height);
        return width == height ? width : 0;
    };

    AddOpenTool(scenario, window, "crop", "crop tool");
    scenario.Add(
        "the crop panel shows", [&] { return child("presetButton1") != nullptr; },
        [&] { Click(child("presetButton1"), "Square"); });
    scenario.Add(
        "a square frame", [&] { return child("applyToolButton") != nullptr; },
        [&] { Click(child("applyToolButton"), "Apply"); });
    scenario.Add(
        "cropped", [&] { return side() == 400 && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(400, 400));
            bool found = false;
            for (int left = 0; left <= 200 && !found; ++left)
                found = saved == original.copy(left, 0, 400, 400);
            EXPECT_TRUE(found) << "the saved square is no part of the photo as it was";
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 5u);
}

// Undoing a turn fits the photo to the window as opening it did, at the default window size and at a
// full HD one.
TEST_F(EndToEnd, UndoingATurnFitsThePhotoAsOpeningItDid)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto scale = [&] { return ViewOf(*window)->GetCurrentScalePercent(); };
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto upright = [&] {
        return drawer() && drawer()->GetFrameInfo(-1).width == QuadrantPhoto::uprightWidth;
    };
    const auto rotateButton = [&](const char* name) -> QAbstractButton* {
        auto* panel = window->findChild<QWidget*>(QStringLiteral("RotateToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    // The whole photo shown, touching two opposite sides of the view.
    const auto fitted = [&] {
        const QRect shown = ViewOf(*window)->mapFromScene(ViewOf(*window)->sceneRect()).boundingRect();
        const QRect port = ViewOf(*window)->viewport()->rect();
        return port.adjusted(-2, -2, 2, 2).contains(shown) &&
               (std::abs(shown.width() - port.width()) <= 2 || std::abs(shown.height() - port.height()) <= 2);
    };
    double opened = 0;
    SettledView settled([&] { return std::vector<QColor>{ViewShot(*ViewOf(*window)).Centre()}; });

    scenario.Add(
        "the photo shows upright", [&] { return upright() && ShowsTheUprightPhoto(*window); },
        [&] { Click(ToolButton(*window, "rotate"), "rotate tool"); });
    for (const QSize size : {QSize(1280, 685), QSize(1920, 1080)}) {
        const std::string at = " at " + std::to_string(size.width()) + " x " + std::to_string(size.height());
        scenario.Add(
            "the rotate panel is shown" + at, [&] { return rotateButton("rotateRightButton") != nullptr; },
            [&, size] { window->resize(size); });
        scenario.Add(
            "the photo is fitted" + at,
            [&, size] { return window->size() == size && upright() && fitted() && settled(); },
            [&] {
                opened = scale();
                Click(rotateButton("rotateRightButton"), "Rotate Clockwise");
            });
        scenario.Add(
            "turned" + at, [&] { return !upright() && EditEnabled(*window, QStringLiteral("Undo changes")); },
            [&] { Undo(*window); });
        scenario.Add(
            "the turn is undone and the photo fitted as opened" + at,
            [&] { return upright() && std::abs(scale() - opened) < 0.01 && fitted(); }, [] {},
            [&] { return "scale " + std::to_string(scale()) + ", opened " + std::to_string(opened); });
    }
    scenario.Add(
        "done", [] { return true; }, [&] { CloseDiscarding(scenario, *window); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// Compare before and after once the photo was resized, turned, flipped and cropped, at each of those
// steps: the two halves of the side-by-side compare show at one scale (the unedited photo fitted into the
// edited one's size: of one size where the history replays on it, fitted and touching its sides where a
// crop after the resize does not), and holding Original shows the whole unedited photo in the edited one's
// place at the view's zoom. The turn and the flip are replayed on the unedited photo: where the history
// replays, it shows each quadrant where the edited one does.
TEST_F(EndToEnd, CompareShowsBothPhotosAtOneScaleAfterAResizeATurnAndACrop)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto panelButton = [&](const char* panelName, const char* name) -> QAbstractButton* {
        auto* panel = window->findChild<QWidget*>(QString::fromLatin1(panelName));
        auto* button = panel && panel->isVisible()
                           ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                           : nullptr;
        // The resize panel's preset sizes lie in a part of their own: the panel shown, the button enabled.
        return button && button->isEnabled() ? button : nullptr;
    };
    const auto size = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        const Conf::FrameInfo info = drawer ? drawer->GetFrameInfo(-1) : Conf::FrameInfo();
        return QSize(static_cast<int>(info.width), static_cast<int>(info.height));
    };
    // The compare's pictures on the scene, left to right (none while no compare shows).
    const auto pictures = [&] {
        std::vector<QRectF> shown;
        auto* scene = qobject_cast<QGraphicsScene*>(ViewOf(*window)->scene());
        for (QGraphicsItem* item : scene ? scene->items() : QList<QGraphicsItem*>()) {
            if (item->topLevelItem()->zValue() == UIDefaultValue::ZValue::OriginalImage &&
                dynamic_cast<CanvasItem*>(item))
                shown.push_back(item->sceneBoundingRect());
        }
        std::sort(shown.begin(), shown.end(),
                  [](const QRectF& a, const QRectF& b) { return a.left() < b.left(); });
        return shown;
    };
    // The unedited picture fits the edited one's size: of one size (same), or touching two of its sides.
    const auto fits = [](const QSizeF& unedited, const QSizeF& edited, bool same) {
        const bool inside =
            unedited.width() <= edited.width() + 1 && unedited.height() <= edited.height() + 1;
        const bool wide = std::abs(unedited.width() - edited.width()) <= 1;
        const bool high = std::abs(unedited.height() - edited.height()) <= 1;
        return inside && (same ? wide && high : wide || high);
    };
    const auto describe = [&] {
        std::string text =
            "photo " + std::to_string(size().width()) + " x " + std::to_string(size().height());
        for (const QRectF& rect : pictures())
            text += ", picture at " + std::to_string(rect.x()) + ", " + std::to_string(rect.y()) + " of " +
                    std::to_string(rect.width()) + " x " + std::to_string(rect.height());
        return text;
    };
    // What the view shows well inside each quarter of a picture on the scene.
    const auto quadrants = [&](const QRectF& picture) {
        const QImage shot = ViewOf(*window)->viewport()->grab().toImage();
        std::vector<QColor> seen;
        for (const QPointF at :
             {QPointF(0.25, 0.25), QPointF(0.75, 0.25), QPointF(0.25, 0.75), QPointF(0.75, 0.75)}) {
            const QPoint point = ViewOf(*window)->mapFromScene(QPointF(
                picture.left() + picture.width() * at.x(), picture.top() + picture.height() * at.y()));
            seen.push_back(shot.rect().contains(point) ? shot.pixelColor(point) : QColor());
        }
        return seen;
    };
    // The view settled on the compare's pictures (the edited photo while none shows), each quadrant of
    // each in the viewport.
    SettledView shows([&] {
        std::vector<QRectF> shown = pictures();
        if (shown.empty())
            shown.push_back(ViewOf(*window)->sceneRect());
        std::vector<QColor> seen;
        for (const QRectF& picture : shown) {
            const std::vector<QColor> four = quadrants(picture);
            seen.insert(seen.end(), four.begin(), four.end());
        }
        return seen;
    });
    // Settled, and at least one quadrant of each picture in the viewport.
    const auto settled = [&] {
        const size_t pictureCount = std::max<size_t>(1, pictures().size());
        if (!shows() || shows.last.size() != 4 * pictureCount)
            return false;
        for (size_t first = 0; first < shows.last.size(); first += 4) {
            if (std::none_of(shows.last.begin() + first, shows.last.begin() + first + 4,
                             [](const QColor& colour) { return colour.isValid(); }))
                return false;
        }
        return true;
    };
    // Where both show in the viewport, the quadrants are of one colour; at least one pair compared.
    const auto sameQuadrants = [&](const std::vector<QColor>& unedited, const std::vector<QColor>& edited,
                                   const std::string& what) {
        size_t compared = 0;
        for (size_t quadrant = 0; quadrant < 4; ++quadrant) {
            if (!unedited[quadrant].isValid() || !edited[quadrant].isValid())
                continue;
            ++compared;
            EXPECT_TRUE(NearColour(unedited[quadrant], edited[quadrant]))
                << quadrant << ": " << Describe(unedited[quadrant]) << " unedited, "
                << Describe(edited[quadrant]) << " edited; " << what;
        }
        EXPECT_GE(compared, 1u) << what;
    };
    QAbstractButton* sideBySide = nullptr;
    QAbstractButton* original = nullptr;
    QTransform zoom;
    std::vector<QColor> edited;

    struct Row
    {
        const char* name;
        const char* tool;
        const char* panel;
        const char* button;
        QSize edited;
        // The history replays on the unedited photo: it shows of the edited one's size.
        bool same;
    };
    const Row rows[] = {
        {"a resize", "resize", "ResizeToolsWidget", "presetButton2_1", QSize(1500, 1000), true},
        {"a turn", "rotate", "RotateToolsWidget", "rotateRightButton", QSize(1000, 1500), true},
        {"a flip", "rotate", "RotateToolsWidget", "horizontalFlipButton", QSize(1000, 1500), true},
        {"a crop", "crop", "CropToolsWidget", "presetButton1", QSize(1000, 1000), false},
    };
    scenario.Add(
        "the photo is open", [&] { return size() == QSize(3000, 2000) && ToolButton(*window, "resize"); },
        [&] {
            sideBySide = EditingOf(*window)->Form().compareSideBySideBtn;
            original = EditingOf(*window)->Form().compareOverlayBtn;
        });
    for (const Row& row : rows) {
        const std::string after = std::string(" after ") + row.name;
        scenario.Add(
            std::string("ready for ") + row.name, [&] { return ToolButton(*window, row.tool) != nullptr; },
            [&] { Click(ToolButton(*window, row.tool), row.tool); });
        scenario.Add(
            std::string("the panel of ") + row.name,
            [&] { return panelButton(row.panel, row.button) != nullptr; },
            [&] { Click(panelButton(row.panel, row.button), row.button); });
        if (std::string(row.tool) != "rotate") {
            scenario.Add(
                std::string("applying ") + row.name,
                [&] { return panelButton(row.panel, "applyToolButton") != nullptr; },
                [&] { Click(panelButton(row.panel, "applyToolButton"), "Apply"); });
        }
        scenario.Add(
            "edited by" + after,
            [&] { return size() == row.edited && sideBySide->isEnabled() && pictures().empty(); },
            [&] {
                shows.Forget();
                sideBySide->click();
            });
        scenario.Add(
            "side by side" + after, [&] { return pictures().size() == 2 && settled(); },
            [&] {
                const std::vector<QRectF> shown = pictures();
                EXPECT_EQ(shown[1].size(), QSizeF(row.edited)) << describe();
                EXPECT_TRUE(fits(shown[0].size(), shown[1].size(), row.same)) << describe();
                // On the screen too: the halves of one width where they are of one size.
                const QRect left = ViewOf(*window)->mapFromScene(shown[0]).boundingRect();
                const QRect right = ViewOf(*window)->mapFromScene(shown[1]).boundingRect();
                if (row.same) {
                    EXPECT_LE(std::abs(left.width() - right.width()), 2) << describe();
                    EXPECT_LE(std::abs(left.height() - right.height()), 2) << describe();
                    // Turned and flipped like the edited one: each quadrant's colour in the same place.
                    sameQuadrants(quadrants(shown[0]), quadrants(shown[1]), describe());
                }
                shows.Forget();
                sideBySide->click();
            },
            describe);
        scenario.Add(
            "the side-by-side compare ended" + after,
            [&] {
                return pictures().empty() && ViewOf(*window)->sceneRect().size() == QSizeF(row.edited) &&
                       settled();
            },
            [&] {
                zoom = ViewOf(*window)->transform();
                edited = shows.last;
                shows.Forget();
                QTest::mousePress(original, Qt::LeftButton);
            });
        scenario.Add(
            "Original held" + after, [&] { return pictures().size() == 1 && settled(); },
            [&] {
                const QRectF shown = pictures().front();
                const QRectF place(QPointF(0, 0), QSizeF(row.edited));
                EXPECT_EQ(ViewOf(*window)->sceneRect(), place) << describe();
                EXPECT_TRUE(place.adjusted(-1, -1, 1, 1).contains(shown)) << describe();
                EXPECT_TRUE(fits(shown.size(), place.size(), row.same)) << describe();
                EXPECT_EQ(ViewOf(*window)->transform(), zoom);
                if (row.same) {
                    sameQuadrants(quadrants(shown), edited, describe());
                }
                QTest::mouseRelease(original, Qt::LeftButton);
            },
            describe);
        scenario.Add(
            "Original let go" + after, [&] { return pictures().empty(); }, [] {});
    }
    scenario.Add(
        "done", [] { return true; }, [&] { CloseDiscarding(scenario, *window); });

    // Seven steps a row, and Apply for the resize and the crop.
    EXPECT_EQ(RunOnThePhoto(scenario, window), 1u + 4u * 7u + 2u + 1u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
