// The editor end to end: the adjust tool's sliders, selections, white balance and automatic adjustments.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The panel's action button of the name shows, takes clicks and is not busy.
bool ActionButtonUsable(const QObject& window, const char* name)
{
    QWidget* button = ShownChild(window, name);
    return button && button->isEnabled() && button->property("styleTag").toString() == "normal";
}

TEST_F(EndToEnd, AdjustsBrightnessWithItsSliderUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto brightness = [&]() -> AbstractSliderWidget* {
        auto* slider = window->findChild<AbstractSliderWidget*>(QStringLiteral("brightnessWidget"));
        return slider && slider->isVisible() ? slider : nullptr;
    };

    AddOpenTool(scenario, window, "adjust", "adjust");
    scenario.Add(
        "the sliders show", [&] { return brightness() != nullptr; },
        [&] {
            // A drag of the brightness slider to 40, one step at a time.
            DragSliderTo(brightness(), 40);
        });
    UndoRedoSave steps;
    steps.applied = "adjusted as one step";
    steps.onApplied = [&] { EXPECT_EQ(brightness()->GetValue(), 40); };
    steps.undoneShows = [&] { return brightness()->GetValue() == 0; };
    steps.redoneShows = [&] { return brightness()->GetValue() == 40; };
    steps.saved = "the brighter photo is saved";
    steps.check = [&] {
        ExpectEachQuadrant(SavedPhoto(), [&](const QColor& seen, size_t quadrant) {
            EXPECT_GT(ChannelSum(seen), ChannelSum(colours[quadrant]) + 3 * COLOUR_TOLERANCE)
                << quadrant << ": " << Describe(seen);
        });
    };
    AddUndoRedoSave(scenario, window, steps);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
}

TEST_F(EndToEnd, SelectionsAndStrokesLeaveThePhotoAsItWasOutsideThem)
{
    using Gesture = SelectionEdge::Gesture;
    struct Case
    {
        const char* what;
        const char* tool;     // the tool bar's button
        const char* control;  // the selection tool's button in adjust, the item in retouch
        Gesture gesture;
        std::vector<QPoint> points;  // in the photo's pixels
    };
    const Case cases[] = {
        {"adjust: brush", "adjust", "brushButton", Gesture::Drag, {{140, 100}, {380, 130}}},
        {"adjust: magic wand", "adjust", "wandButton", Gesture::Click, {{256, 256}}},
        {"adjust: lasso",
         "adjust",
         "lassoButton",
         Gesture::Lasso,
         {{120, 120}, {390, 140}, {360, 400}, {140, 380}}},
        {"adjust: polygonal lasso",
         "adjust",
         "polygonButton",
         Gesture::Polygon,
         {{100, 110}, {400, 100}, {380, 420}, {120, 390}}},
        {"adjust: rectangle", "adjust", "rectButton", Gesture::Drag, {{130, 150}, {370, 330}}},
        {"retouch: skin brush", "retouch", "skin", Gesture::Drag, {{90, 450}, {420, 440}}},
    };
    const QImage original = SelectionEdge::Photo();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UsePngPhoto(original, QStringLiteral("portrait.png")));
        // Each case starts the program as on a first start.
        StartAfresh();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const bool adjust = std::string(c.tool) == "adjust";

        const auto drawer = [&] { return DrawerOf(*window); };
        // A button of the tool's panel; the lasso's two kinds sit in its button's menu, shown or not.
        const auto panelButton = [&](const char* name) -> QAbstractButton* {
            auto* panel = window->findChild<QWidget*>(adjust ? QStringLiteral("AdjustToolsWidget")
                                                             : QStringLiteral("RetouchToolsWidget"));
            return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                               : nullptr;
        };
        const auto usable = [&](const char* name) {
            QAbstractButton* button = panelButton(name);
            return button && button->isVisible() && button->isEnabled();
        };
        const auto brightness = [&]() -> AbstractSliderWidget* {
            auto* slider = window->findChild<AbstractSliderWidget*>(QStringLiteral("brightnessWidget"));
            return slider && slider->isVisible() ? slider : nullptr;
        };
        unsigned frames = 0;
        QImage selection;
        double diameter = 0;

        AddOpenTool(scenario, window, c.tool, c.tool);
        if (adjust) {
            scenario.Add(
                "the selection tools show", [&] { return brightness() && panelButton(c.control); },
                [&] { Click(panelButton(c.control), c.control); });
            scenario.Add(
                "the selection tool is chosen", [&] { return panelButton(c.control)->isChecked(); },
                [&] {
                    frames = drawer()->GetFrameCount();
                    SelectionEdge::Make(ViewOf(*window), c.gesture, c.points);
                });
            scenario.Add(
                "the selection is made",
                [&] {
                    const SP<DovizIded::IDovizIdedDrawer> document = drawer();
                    return document->GetFrameCount() > frames && document->GetSelectionMask(-1);
                },
                [&] {
                    selection = SelectionEdge::MaskImage(drawer()->GetSelectionMask(-1));
                    frames = drawer()->GetFrameCount();
                    // A drag of the brightness slider to -60, one step at a time.
                    DragSliderTo(brightness(), -60);
                });
            scenario.Add(
                "adjusted",
                [&] {
                    return drawer()->GetFrameCount() > frames && brightness()->GetValue() == -60 &&
                           window->Form().actionSave->isEnabled();
                },
                [&] { SaveOverTheFile(scenario, *window); });
        } else {
            scenario.Add(
                "the item list shows", [&] { return usable(c.control); },
                [&] { Click(panelButton(c.control), c.control); });
            scenario.Add(
                "the item's brush is ready", [&] { return usable("backButton"); },
                [&] {
                    diameter = drawer()->GetBrush()->GetSize();
                    SelectionEdge::Make(ViewOf(*window), c.gesture, c.points);
                });
            scenario.Add(
                "the stroke is made", [&] { return usable("applyBtn"); },
                [&] { Click(panelButton("applyBtn"), "Apply"); });
            scenario.Add(
                "applied", [&] { return !usable("applyBtn") && window->Form().actionSave->isEnabled(); },
                [&] { SaveOverTheFile(scenario, *window); });
        }
        scenario.Add(
            "saved", [&] { return Saved(*window); },
            [&] {
                const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
                if (adjust)
                    SelectionEdge::CheckAgainstSelection(saved, original, selection);
                if (c.gesture == Gesture::Click)
                    SelectionEdge::CheckStopsAtTheSquare(saved, original);
                if (!adjust)
                    SelectionEdge::CheckAgainstStroke(saved, original, c.points.front(), c.points.back(),
                                                      diameter);
                QCoreApplication::exit(0);
            });

        EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
    }
}

// Clear Selection throws the rectangle away: it neither limits nor adds to the next adjustment. A stroke
// made after it is all that Brightness changes; with nothing selected after it Brightness changes the
// whole photo. Leaving the tool with the stroke's selection (and its question answered) leaves the view
// without the dimmed overlay over the other tool.
TEST_F(EndToEnd, AClearedSelectionNeitherLimitsNorAddsToTheNextAdjustment)
{
    using Gesture = SelectionEdge::Gesture;
    constexpr int SIDE = SelectionEdge::SIDE;
    // The rectangle, cleared; the stroke lies below it.
    const QRect rectangle(QPoint(130, 150), QPoint(370, 330));
    const std::vector<QPoint> stroke = {{100, 450}, {400, 450}};
    struct Case
    {
        const char* what;
        bool strokeAfterClear;
    };
    const Case cases[] = {{"a stroke after the clear", true}, {"nothing selected after the clear", false}};
    const QImage original = SelectionEdge::Photo();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(UsePngPhoto(original, QStringLiteral("portrait.png")));
        StartAfresh();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;

        const auto drawer = [&] { return DrawerOf(*window); };
        const auto panelButton = [&](const char* name) -> QAbstractButton* {
            auto* panel = window->findChild<QWidget*>(QStringLiteral("AdjustToolsWidget"));
            return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                               : nullptr;
        };
        const auto brightness = [&]() -> AbstractSliderWidget* {
            auto* slider = window->findChild<AbstractSliderWidget*>(QStringLiteral("brightnessWidget"));
            return slider && slider->isVisible() ? slider : nullptr;
        };
        const auto selected = [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            return document && document->HasMarks({});
        };
        unsigned frames = 0;
        QImage selection;
        // A drag of the brightness slider to 50, one step at a time.
        const auto brighten = [&] {
            frames = drawer()->GetFrameCount();
            DragSliderTo(brightness(), 50);
        };

        AddOpenTool(scenario, window, "adjust", "adjust");
        scenario.Add(
            "the selection tools show", [&] { return brightness() && panelButton("rectButton"); },
            [&] { Click(panelButton("rectButton"), "rectangle"); });
        scenario.Add(
            "the rectangle tool is chosen", [&] { return panelButton("rectButton")->isChecked(); },
            [&] {
                frames = drawer()->GetFrameCount();
                SelectionEdge::Make(ViewOf(*window), Gesture::Drag,
                                    {rectangle.topLeft(), rectangle.bottomRight()});
            });
        scenario.Add(
            "the rectangle is selected",
            [&] {
                QAbstractButton* clear = panelButton("clearButton");
                return drawer()->GetFrameCount() > frames && selected() && clear && clear->isEnabled();
            },
            [&] {
                frames = drawer()->GetFrameCount();
                Click(panelButton("clearButton"), "Clear Selection");
            });
        // The clear is two steps (the empty effect, then the selection dropped): the next step waits for
        // both, as a click made between them is refused while the second is made.
        scenario.Add(
            "the selection is cleared",
            [&] {
                const bool busy = QApplication::overrideCursor() &&
                                  QApplication::overrideCursor()->shape() == Qt::BusyCursor;
                return drawer()->GetFrameCount() > frames && !panelButton("clearButton")->isEnabled() &&
                       !selected() && !busy && panelButton("brushButton")->isEnabled();
            },
            [&] {
                if (c.strokeAfterClear) {
                    // The brush may show as chosen still from an earlier scenario of this process, without
                    // being the view's tool: another tool is chosen first, so that the brush's click chooses
                    // it afresh.
                    if (panelButton("brushButton")->isChecked())
                        Click(panelButton("rectButton"), "rectangle");
                } else
                    Undo(*window);
            });
        if (!c.strokeAfterClear) {
            // The clear is one action: one undo brings the rectangle back, one redo clears it again.
            scenario.Add(
                "one undo brings the rectangle back",
                [&] { return selected() && panelButton("clearButton")->isEnabled(); },
                [&] { Redo(*window); });
            scenario.Add(
                "one redo clears it again",
                [&] {
                    return !selected() && !panelButton("clearButton")->isEnabled() &&
                           !EditEnabled(*window, QStringLiteral("Redo changes"));
                },
                [&] { brighten(); });
        }
        if (c.strokeAfterClear) {
            scenario.Add(
                "another tool than the brush is chosen",
                [&] {
                    return !panelButton("brushButton")->isChecked() &&
                           panelButton("brushButton")->isEnabled();
                },
                [&] { Click(panelButton("brushButton"), "brush"); });
            scenario.Add(
                "the brush is chosen", [&] { return panelButton("brushButton")->isChecked(); },
                [&] {
                    frames = drawer()->GetFrameCount();
                    SelectionEdge::Make(ViewOf(*window), Gesture::Drag, stroke);
                });
            scenario.Add(
                "the stroke is selected", [&] { return drawer()->GetFrameCount() > frames && selected(); },
                [&] {
                    selection = SelectionEdge::MaskImage(drawer()->GetSelectionMask(-1));
                    brighten();
                });
        }
        scenario.Add(
            "brightened",
            [&] {
                return drawer()->GetFrameCount() > frames && brightness()->GetValue() == 50 &&
                       window->Form().actionSave->isEnabled();
            },
            [&] { SaveOverTheFile(scenario, *window); });
        scenario.Add(
            "saved", [&] { return Saved(*window); },
            [&] {
                const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(saved.size(), original.size());
                // Inside the cleared rectangle, away from its edge and from what the stroke selected.
                int kept = 0;
                int changed = 0;
                for (int y = rectangle.top() + 4; y <= rectangle.bottom() - 4; ++y) {
                    for (int x = rectangle.left() + 4; x <= rectangle.right() - 4; ++x) {
                        if (!selection.isNull() && selection.scanLine(y)[x] != 0)
                            continue;
                        const int change = SelectionEdge::Change(saved.pixel(x, y), original.pixel(x, y));
                        kept += change == 0;
                        changed += change != 0;
                    }
                }
                if (c.strokeAfterClear) {
                    EXPECT_EQ(changed, 0) << "of " << kept + changed << " in the cleared rectangle";
                    SelectionEdge::CheckAgainstSelection(saved, original, selection);
                } else {
                    EXPECT_EQ(kept, 0) << "of " << kept + changed << " in the cleared rectangle";
                    // Round the rectangle too: the whole photo brightens.
                    for (const QPoint at : {QPoint(20, 20), QPoint(SIDE - 20, 60), QPoint(60, SIDE - 20)})
                        EXPECT_GT(SelectionEdge::Change(saved.pixel(at), original.pixel(at)), 0)
                            << at.x() << ", " << at.y();
                }
                if (!c.strokeAfterClear) {
                    QCoreApplication::exit(0);
                    return;
                }
                // The stroke's selection is the adjust tool's: leaving the tool asks, and Continue clears it.
                scenario.Expect(QStringLiteral("Continue"));
                Click(ToolButton(*window, "retouch"), "retouch tool");
            });
        if (c.strokeAfterClear) {
            scenario.Add(
                "the retouch tool shows the photo without the overlay",
                [&] {
                    auto* list = window->findChild<QWidget*>(QStringLiteral("retouchList"));
                    return list && list->isVisible() && !selected();
                },
                [&] {
                    // Away from the stroke the view shows the document's own pixels, not ones greyed halfway
                    // to mid-grey (a change of 30 and more here); the grain of the photo is within 12 of its
                    // mean round a point.
                    const QImage current = Util::ImageUtils::FrameToImage(drawer()->GetCurrentFrame())
                                               .convertToFormat(QImage::Format_RGB32);
                    const ViewShot shot(*ViewOf(*window));
                    for (const QPointF at : {QPointF(0.5, 0.5), QPointF(0.1, 0.1), QPointF(0.9, 0.15)}) {
                        const QColor seen = shot.At(at.x(), at.y());
                        const QPoint centre(static_cast<int>(at.x() * SIDE), static_cast<int>(at.y() * SIDE));
                        const QColor mean = MeanAround(current, centre, 4);
                        EXPECT_LE(SelectionEdge::Change(seen.rgb(), mean.rgb()), 16)
                            << at.x() << ", " << at.y() << ": " << Describe(seen) << " for "
                            << Describe(mean);
                    }
                    QCoreApplication::exit(0);
                });
        }

        EXPECT_EQ(RunOnThePhoto(scenario, window), c.strokeAfterClear ? 11u : 9u);
    }
}

// White balance from a picked spot: on a photo with a warm cast, the pipette's pick of a spot that should
// be grey makes that spot grey as one step, which undo and redo move and the saved file shows.
TEST_F(EndToEnd, BalancesWhiteFromAPickedSpotUndoesRedoesAndSaves)
{
    // A grey ramp from left to right under a warm cast: red 30 above the grey level, blue 30 below it.
    QImage cast(3000, 2000, QImage::Format_RGB32);
    for (int x = 0; x < cast.width(); ++x) {
        const int grey = 60 + 150 * x / cast.width();
        const QRgb pixel = qRgb(grey + 30, grey, grey - 30);
        for (int y = 0; y < cast.height(); ++y)
            cast.setPixel(x, y, pixel);
    }
    ASSERT_TRUE(cast.save(m_photo, "JPG", 95));
    const QColor spot = cast.pixelColor(1500, 1000);

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto pipette = [&]() -> PipetteButton* {
        auto* button = window->findChild<PipetteButton*>(QStringLiteral("pipetteButton"));
        return button && button->isVisible() ? button : nullptr;
    };
    // How far a spot is from grey.
    const auto castOf = [](const QColor& colour) { return std::abs(colour.red() - colour.blue()); };

    AddOpenTool(scenario, window, "adjust", "the adjust tool");
    scenario.Add(
        "the white balance shows", [&] { return pipette() != nullptr; },
        [&] {
            // The screen the pick reads: the spot in the middle of the photo wherever the pointer is.
            PipetteScreenAccess screen;
            screen.screens = [] { return QList<QRect>{QRect(0, 0, 1600, 1000)}; };
            screen.screenAt = [](const QPoint&) { return 0; };
            screen.colorFromPixel = [spot](int, const QPoint&) { return spot; };
            screen.pixmapFromArea = [spot](int, const QPoint&, int width, int height) {
                QPixmap area(width, height);
                area.fill(spot);
                return area;
            };
            screen.accessMissing = [] { return false; };
            screen.requestAccess = [] {};
            pipette()->SetScreenAccess(screen);
            Click(pipette(), "the pipette");
        });
    scenario.Add(
        "the pick runs", [&] { return !pipette()->ScreenViews().empty(); },
        [&] {
            ScreenView* view = pipette()->ScreenViews().back();
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                QPointF(view->geometry().topLeft() + QPoint(5, 5)), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(view->viewport(), &release);
        });
    UndoRedoSave steps;
    steps.applied = "balanced as one step";
    steps.saved = "the balanced photo is saved";
    steps.check = [&] {
        const QImage image = SavedPhoto();
        ASSERT_EQ(image.size(), QSize(3000, 2000));
        EXPECT_GT(castOf(spot), 50) << Describe(spot);
        const QColor balanced = image.pixelColor(1500, 1000);
        EXPECT_LT(castOf(balanced), 12) << Describe(balanced);
        EXPECT_LT(castOf(image.pixelColor(600, 1000)), castOf(spot)) << Describe(image.pixelColor(600, 1000));
    };
    AddUndoRedoSave(scenario, window, steps);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// HDR lighting with generated models: one click on the strip's button paints the enhancement off the
// interface thread as one step and shows its intensity; undo and redo move the strip with the document;
// the saved photo is the enhanced one.
TEST_F(EndToEnd, LightsThePhotoWithHdrLightingUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    std::string unavailable;

    const auto intensity = [&]() -> QSlider* {
        return qobject_cast<QSlider*>(ShownChild(*window, "intensitySlider"));
    };

    AddOpenTool(scenario, window, "adjust", "adjust", &unavailable);
    scenario.Add(
        "the HDR-lighting button is usable", [&] { return ActionButtonUsable(*window, "deepEnhanceButton"); },
        [&] {
            PressAndRelease(ShownChild(*window, "deepEnhanceButton"), "HDR lighting");
            // The strip takes the click on the next turn of the loop; the enhancement then renders off the
            // interface thread: the click returns under the busy cursor.
            QCoreApplication::sendPostedEvents(ShownChild(*window, "HDRLightingWidget"), QEvent::MetaCall);
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        });
    UndoRedoSave steps;
    steps.applied = "lit as one step";
    steps.appliedShows = [&] { return intensity() != nullptr && !QApplication::overrideCursor(); };
    steps.onApplied = [&] { EXPECT_EQ(intensity()->value(), 70); };
    steps.undoneShows = [&] { return ShownChild(*window, "deepEnhanceButton") != nullptr; };
    steps.redoneShows = [&] { return intensity() != nullptr; };
    steps.saved = "the lit photo is saved";
    steps.check = [&] {
        ExpectEachQuadrant(SavedPhoto(), [&](const QColor& seen, size_t quadrant) {
            // The stand-in enhancer halves the values: the photo is darker everywhere.
            EXPECT_LT(ChannelSum(seen), ChannelSum(colours[quadrant]) - 3 * COLOUR_TOLERANCE)
                << quadrant << ": " << Describe(seen);
        });
    };
    AddUndoRedoSave(scenario, window, steps);

    // The models are in place before the panel looks for them.
    m_beforeWindow = [&] { unavailable = InstallHdrLightingModels(); };
    const size_t done = RunOnThePhoto(scenario, window);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    EXPECT_EQ(done, 6u);
}

// Adjust Automatically with generated models (the adjuster answers brightness and contrast 30, vibrance
// 40, exposure 15, shadows 50, highlights 70): the click returns under the busy cursor while the estimate
// and the render run off the interface thread; the step is one, the sliders show the values chosen, one
// undo shows the photo as before with the sliders at zero, redo the adjusted photo again, and the saved
// photo is the adjusted one.
TEST_F(EndToEnd, AdjustsThePhotoAutomaticallyUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    std::string unavailable;

    const auto slider = [&](const char* name) {
        auto* found = window->findChild<AbstractSliderWidget*>(QString::fromLatin1(name));
        return found ? found->GetValue() : -1000;
    };
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    // The document's picture at each quadrant's point.
    const auto quadrants = [&] {
        std::vector<QColor> seen;
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        const QImage frame = drawer ? Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) : QImage();
        if (frame.size() != QSize(3000, 2000))
            return seen;
        for (const QPoint& point : QUADRANT_POINTS)
            seen.push_back(frame.pixelColor(point));
        return seen;
    };
    std::vector<QColor> before;
    std::vector<QColor> adjusted;

    AddOpenTool(scenario, window, "adjust", "adjust", &unavailable);
    scenario.Add(
        "the Adjust Automatically button is usable",
        [&] { return ActionButtonUsable(*window, "AutoAdjustButton"); },
        [&] {
            before = quadrants();
            ASSERT_EQ(before.size(), 4u);
            PressAndRelease(ShownChild(*window, "AutoAdjustButton"), "Adjust Automatically");
            EXPECT_TRUE(busy()) << "the click returns while the adjustment runs";
        });
    UndoRedoSave steps;
    steps.applied = "adjusted automatically as one step";
    steps.appliedShows = [&] { return !busy() && slider("brightnessWidget") == 30; };
    steps.onApplied = [&] {
        EXPECT_EQ(DrawerOf(*window)->GetCurrentPosition(), 1);
        for (const auto& [name, value] : std::vector<std::pair<const char*, int>>{{"brightnessWidget", 30},
                                                                                  {"contrastWidget", 30},
                                                                                  {"saturationWidget", 40},
                                                                                  {"exposureWidget", 15},
                                                                                  {"shadowsWidget", 50},
                                                                                  {"highlightsWidget", 70}})
            EXPECT_EQ(slider(name), value) << name;
        adjusted = quadrants();
        ASSERT_EQ(adjusted.size(), 4u);
        for (size_t quadrant = 0; quadrant < 4; ++quadrant)
            EXPECT_FALSE(NearColour(adjusted[quadrant], before[quadrant]))
                << quadrant << ": " << Describe(adjusted[quadrant]);
    };
    steps.undoneShows = [&] {
        const std::vector<QColor> seen = quadrants();
        return slider("brightnessWidget") == 0 && slider("highlightsWidget") == 0 && seen == before;
    };
    steps.undoneToTheStart = true;
    steps.redoneShows = [&] { return slider("brightnessWidget") == 30 && quadrants() == adjusted; };
    steps.saved = "the adjusted photo is saved";
    steps.check = [&] {
        ExpectEachQuadrant(SavedPhoto(), [&](const QColor& seen, size_t quadrant) {
            EXPECT_TRUE(NearColour(seen, adjusted[quadrant]))
                << quadrant << ": " << Describe(seen) << " saved, " << Describe(adjusted[quadrant])
                << " shown";
            EXPECT_FALSE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
        });
    };
    AddUndoRedoSave(scenario, window, steps);

    // The models are in place before the panel looks for them.
    m_beforeWindow = [&] {
        unavailable =
            InstallStandInModels({{"adjust_zero", "DeepAdjuster256"}, {"quality", "ImageQualityAssessment"}});
    };
    const size_t done = RunOnThePhoto(scenario, window);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    EXPECT_EQ(done, 6u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
