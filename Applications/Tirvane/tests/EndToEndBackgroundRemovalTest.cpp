// The editor end to end: the background removal tool's brushes, edges, apply and saved transparency.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The run opens the disc photo, written of the format in the home folder under the name.
void UseDiscPhoto(QString& photo, const QTemporaryDir& home, const char* name, const char* format,
                  int quality)
{
    photo = QDir(home.path()).filePath(QString::fromLatin1(name));
    ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(photo, format, quality));
}

TEST_F(EndToEnd, MarksObjectAndBackgroundWithTheRemovalBrushesUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto drawer = [&] { return DrawerOf(*window); };
    const auto marked = [&](int index) { return HasMarks(*window, index); };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    // A brush stroke from one fraction of the photo to another, as the mouse makes it.
    const auto stroke = [&](QPointF from, QPointF to) { DragOverPhoto(ViewOf(*window), from, to); };
    const auto outlineShown = [&] { return OutlineShown(*ViewOf(*window)); };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&] { Click(ToolButton(*window, "backgroundErase"), "background removal tool"); });
    AddUnderstandTheGuide(scenario, window);
    scenario.Add(
        "the panel shows the object brush",
        [&] {
            QAbstractButton* brush = panelButton("brushForegroundButton");
            return brush && brush->isChecked();
        },
        [&] {
            Click(panelButton("brushForegroundButton"), "object brush");
            stroke({0.4, 0.5}, {0.6, 0.5});
        });
    scenario.Add(
        "the object is marked",
        [&] { return marked(1) && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] {
            Click(panelButton("brushBackgroundButton"), "background brush");
            stroke({0.05, 0.1}, {0.05, 0.9});
        });
    scenario.Add(
        "the background is marked", [&] { return marked(2); },
        [&] { Click(panelButton("brushForegroundButton"), "object brush again"); });
    scenario.Add(
        "the object is outlined", [&] { return outlineShown(); }, [&] { Undo(*window); });
    scenario.Add(
        "the background marks are undone",
        [&] { return !marked(2) && marked(1) && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "redone",
        [&] {
            return marked(2) && panelButton("adjustEdgesBtn") && panelButton("adjustEdgesBtn")->isEnabled();
        },
        [&] { Click(panelButton("adjustEdgesBtn"), "Adjust edges"); });
    scenario.Add(
        "the edges are shown",
        [&] { return panelButton("removeBackgroundBtn") && panelButton("removeBackgroundBtn")->isVisible(); },
        [&] { Click(panelButton("removeBackgroundBtn"), "Remove background"); });
    scenario.Add(
        "the background is removed",
        [&] { return RemovesBackground(drawer()) && panelButton("toolButtonColor1"); },
        [&] { Click(panelButton("toolButtonColor1"), "white background"); });
    scenario.Add(
        "the background is white",
        [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            return RemovesBackground(document) && document->GetSettingsCore(-1).GetBackgroundSettings() &&
                   document->GetSettingsCore(-1).GetBackgroundSettings()->GetColor() ==
                       Proc::Color(255, 255, 255, 255) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] {
            // Saving applies the removal first.
            SaveOverTheFile(scenario, *window);
        });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window) && !RemovesBackground(drawer()); },
        [&] {
            QImageReader reader(m_photo);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            ASSERT_EQ(image.size(), QSize(3000, 2000));
            // Where the background was marked, the new white background shows.
            const QColor marked = image.pixelColor(150, 1000);
            EXPECT_TRUE(NearColour(marked, Qt::white)) << Describe(marked);
            int unchanged = 0;
            const auto& quadrants = QUADRANT_POINTS;
            for (size_t quadrant = 0; quadrant < 4; ++quadrant)
                unchanged += NearColour(image.pixelColor(quadrants[quadrant]), colours[quadrant]) ? 1 : 0;
            EXPECT_LT(unchanged, 4) << "the saved photo shows the removal";
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 12u);
}

// A red disc on grey through the whole tool: marks, edges, transparency and white, Apply as one step that
// undo takes back byte for byte to the photo as it was before its marks, and a saved PNG that keeps the
// transparency.
TEST_F(EndToEnd, RemovesTheBackgroundOfADiscAppliesUndoesAndSavesItsTransparency)
{
    ASSERT_NO_FATAL_FAILURE(UseDiscPhoto(m_photo, m_home, "disc.png", nullptr, -1));

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    DiscRemoval run(window);
    const auto background = [&]() -> Proc::Color {
        const SP<DovizIded::IDovizIdedDrawer> document = run.Drawer();
        const auto settings = document ? document->GetSettingsCore(-1).GetBackgroundSettings() : nullptr;
        return settings ? settings->GetColor() : Proc::Color(1, 2, 3, 4);
    };
    QImage beforeApply;

    // The document's frame for a background comes after its settings: each step waits for both.
    const auto showsWhite = [&] {
        const QImage frame = run.Frame();
        return frame.valid(20, 20) && NearColour(frame.pixelColor(20, 20), Qt::white) &&
               qAlpha(frame.pixel(20, 20)) == 255;
    };
    run.AddStepsToTheRemoval(scenario);
    scenario.Add(
        "the grey is transparent",
        [&] {
            return run.Page() == 2 && RemovesBackground(run.Drawer()) &&
                   background() == Proc::Color(255, 255, 255, 0) && qAlpha(run.Frame().pixel(20, 20)) == 0;
        },
        [&] {
            const QImage shown = run.Frame();
            EXPECT_EQ(qAlpha(shown.pixel(20, 20)), 0) << "well outside the disc";
            EXPECT_EQ(qAlpha(shown.pixel(400, 300)), 255) << "well inside the disc";
            Click(run.Button("toolButtonColor1"), "white");
        });
    scenario.Add(
        "the grey is white", [&] { return background() == Proc::Color(255, 255, 255, 255) && showsWhite(); },
        [&] {
            const QImage shown = run.Frame();
            EXPECT_TRUE(NearColour(shown.pixelColor(20, 20), Qt::white))
                << Describe(shown.pixelColor(20, 20));
            EXPECT_EQ(qAlpha(shown.pixel(20, 20)), 255);
            EXPECT_TRUE(NearColour(shown.pixelColor(400, 300), QColor(220, 30, 30)));
            Click(run.Button("toolButtonTransparent"), "transparency");
        });
    scenario.Add(
        "transparent again",
        [&] {
            return background() == Proc::Color(255, 255, 255, 0) && qAlpha(run.Frame().pixel(20, 20)) == 0;
        },
        [&] {
            beforeApply = run.Frame();
            Click(run.Button("applyToolButton"), "Apply");
        });
    scenario.Add(
        "applied, back at step 1",
        [&] {
            return run.Page() == 0 && !RemovesBackground(run.Drawer()) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    // The removal is the user's one change: its marks, its edges and its previews of transparency and white
    // go with its apply.
    scenario.Add(
        "one undo takes the removal and its marks back: the photo as it was opened",
        [&] {
            return run.Page() == 0 && !RemovesBackground(run.Drawer()) && !run.Drawer()->HasMarks({}) &&
                   EditEnabled(*window, QStringLiteral("Redo changes")) && run.ShowsThePhotoUnmarked();
        },
        [&] {
            EXPECT_TRUE(run.Frame() == run.Unedited()) << "the document holds the photo's own pixels again";
            EXPECT_FALSE(EditEnabled(*window, QStringLiteral("Undo changes")));
            Redo(*window);
        });
    scenario.Add(
        "one redo brings the result back",
        [&] {
            return run.Page() == 0 && !RemovesBackground(run.Drawer()) && run.Frame() == beforeApply &&
                   !EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the disc is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), QSize(800, 600));
            EXPECT_TRUE(saved.hasAlphaChannel());
            EXPECT_EQ(qAlpha(saved.pixel(20, 20)), 0);
            EXPECT_EQ(qAlpha(saved.pixel(400, 300)), 255);
            EXPECT_TRUE(NearColour(saved.pixelColor(400, 300), QColor(220, 30, 30)));
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 13u);
}

// The cut reaches every edge of the picture: after the removal on a yellow background no pixel of the
// first and last rows and columns keeps the old background, on photos whose sides the object search's
// smaller copy does not divide evenly.
TEST_F(EndToEnd, TheRemovedBackgroundLeavesNothingOfItAlongAnyEdge)
{
    const QColor yellow(235, 205, 40);
    const QSize sizes[] = {QSize(1003, 751), QSize(1500, 1000)};
    for (const QSize& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width()) + " x " + std::to_string(size.height()));
        m_photo = QDir(m_home.path()).filePath(QStringLiteral("yellow.png"));
        ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, nullptr, -1, size, yellow));
        StartAfresh();

        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        DiscRemoval run(window);
        const QPoint middle(size.width() / 2, size.height() / 2);
        // The pixels of the eight outermost rows and columns that still show: none may.
        const auto shownAlongTheEdges = [&](const QImage& picture) {
            int shown = 0;
            for (int y = 0; y < picture.height(); ++y)
                for (int x = 0; x < picture.width(); ++x) {
                    const bool edge = x < 8 || y < 8 || x >= picture.width() - 8 || y >= picture.height() - 8;
                    shown += edge && qAlpha(picture.pixel(x, y)) != 0;
                }
            return shown;
        };
        run.AddStepsToTheRemoval(scenario);
        scenario.Add(
            "the yellow is transparent",
            [&] {
                const QImage frame = run.Frame();
                return run.Page() == 2 && RemovesBackground(run.Drawer()) && frame.valid(middle) &&
                       qAlpha(frame.pixel(20, 20)) == 0;
            },
            [&] {
                const QImage frame = run.Frame();
                EXPECT_EQ(shownAlongTheEdges(frame), 0) << "in the view";
                EXPECT_EQ(qAlpha(frame.pixel(middle)), 255);
                Click(run.Button("applyToolButton"), "Apply");
            });
        scenario.Add(
            "applied", [&] { return run.Page() == 0 && window->Form().actionSave->isEnabled(); },
            [&] { SaveOverTheFile(scenario, *window); });
        scenario.Add(
            "saved", [&] { return Saved(*window); },
            [&] {
                const QImage saved = SavedPhoto().convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(saved.size(), size);
                EXPECT_EQ(shownAlongTheEdges(saved), 0) << "in the saved photo";
                EXPECT_EQ(qAlpha(saved.pixel(middle)), 255);
                EXPECT_TRUE(NearColour(saved.pixelColor(middle), QColor(220, 30, 30)));
                QCoreApplication::exit(0);
            });

        EXPECT_EQ(RunOnThePhoto(scenario, window), 9u);
    }
}

// The program ended the moment the background removal showed its result, with the pictures of its last
// steps (the marks, the edges, the cut-out object) still being written for the session: the next start
// offers the last session, which brings the removal back, and the step before it under it.
TEST_F(EndToEnd, ReopensTheRemovalLeftByAQuitRightAfterIt)
{
    ASSERT_NO_FATAL_FAILURE(UseDiscPhoto(m_photo, m_home, "disc.png", nullptr, -1));
    MainWindow* window = nullptr;
    DiscRemoval run(window);
    const auto removed = [&] {
        const QImage frame = run.Frame();
        return RemovesBackground(run.Drawer()) && frame.valid(400, 300) && qAlpha(frame.pixel(20, 20)) == 0 &&
               qAlpha(frame.pixel(400, 300)) == 255;
    };
    {
        EndToEndScenario scenario;
        run.AddStepsToTheRemoval(scenario);
        scenario.Add(
            "the background is removed", [&] { return run.Page() == 2 && removed(); },
            [&] {
                scenario.Expect(QStringLiteral("Discard"));
                Trigger(window->Form().actionExit, "Exit");
            });
        EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
    }
    MainWindow::ResetProcessFlags();

    EndToEndScenario scenario;
    AddStepToRestoreTheLastSession(scenario, window);
    scenario.Add(
        "the removal is back", [&] { return DocumentOf(*window) && removed(); },
        [&] {
            EXPECT_TRUE(EditEnabled(*window, QStringLiteral("Undo changes")));
            Undo(*window);
        });
    scenario.Add(
        "the step before it is back",
        [&] { return !RemovesBackground(run.Drawer()) && run.Frame() == run.Unedited(); },
        [&] { CloseDiscarding(scenario, *window); });
    EXPECT_EQ(Run(scenario, window, {}), 3u);
}

// Apply, then save as JPEG, which keeps no transparency: the file gets a white background, the document
// keeps its transparent areas and adds no step. Undo takes back the removal with its marks, which shows
// the photo as it was opened; at each step the view shows what the document holds.
TEST_F(EndToEnd, UndoAfterSavingTheAppliedRemovalAsJpegShowsEachStateAgain)
{
    ASSERT_NO_FATAL_FAILURE(UseDiscPhoto(m_photo, m_home, "disc.jpg", "JPG", 95));

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    DiscRemoval run(window);
    const auto shown = [&] { return run.Shown(); };
    SettledView settled(shown);
    std::vector<QColor> shownInStepThree;
    std::vector<QColor> shownApplied;
    QImage applied;

    run.AddStepsToTheRemoval(scenario);
    scenario.Add(
        "the grey is transparent",
        [&] {
            // A busy machine may still show the photo's grey when the document holds the result.
            return run.Page() == 2 && RemovesBackground(run.Drawer()) &&
                   qAlpha(run.Frame().pixel(20, 20)) == 0 && run.Shown().front() == run.Backdrop() &&
                   settled();
        },
        [&] {
            shownInStepThree = settled.last;
            settled.Forget();
            Click(run.Button("applyToolButton"), "Apply");
        });
    scenario.Add(
        "applied",
        [&] {
            return run.Page() == 0 && !RemovesBackground(run.Drawer()) &&
                   run.Shown().front() == run.Backdrop() && settled();
        },
        [&] {
            applied = run.Frame();
            EXPECT_EQ(qAlpha(applied.pixel(20, 20)), 0);
            shownApplied = settled.last;
            EXPECT_EQ(QApplication::activeWindow(), window);
            scenario.Expect(QStringLiteral("Yes"));
            scenario.Expect(QStringLiteral("Continue"));
            Trigger(window->Form().actionSave, "Save");
        });
    scenario.Add(
        "saved on white, the document still clear and shown as applied",
        [&] { return !window->Form().workspaceWindow->HasUnsavedChanges() && shown() == shownApplied; },
        [&] {
            ASSERT_EQ(scenario.boxes.size(), 2u);
            EXPECT_NE(scenario.boxes[1].find("white background"), std::string::npos) << scenario.boxes[1];
            EXPECT_TRUE(NearColour(SavedPhoto().pixelColor(20, 20), Qt::white));
            EXPECT_EQ(run.Page(), 0);
            EXPECT_TRUE(run.Frame() == applied) << "the document as applied";
            EXPECT_EQ(QApplication::activeWindow(), window) << "the keyboard reaches the program again";
            Undo(*window);
        });
    scenario.Add(
        "the removal is undone and the view shows the photo as opened",
        [&] { return run.Page() == 0 && !RemovesBackground(run.Drawer()) && run.ShowsThePhotoUnmarked(); },
        [&] {
            EXPECT_TRUE(run.Frame() == run.Unedited()) << "the document as opened";
            EXPECT_NE(shown(), shownInStepThree);
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// Saving the applied removal as JPEG lays the file on white and leaves the document clear; the removal
// brushes paint on it afterwards without an error, each stroke one step that undo takes back and redo
// brings again.
TEST_F(EndToEnd, TheRemovalBrushesPaintAfterSavingTheAppliedRemovalAsJpeg)
{
    ASSERT_NO_FATAL_FAILURE(UseDiscPhoto(m_photo, m_home, "disc.jpg", "JPG", 95));

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    DiscRemoval run(window);
    const auto position = [&] { return run.Drawer() ? run.Drawer()->GetCurrentPosition() : -1; };
    int afterSave = -1;
    QImage savedFrame;

    run.AddStepsToTheRemoval(scenario);
    scenario.Add(
        "the grey is transparent",
        [&] {
            return run.Page() == 2 && RemovesBackground(run.Drawer()) &&
                   qAlpha(run.Frame().pixel(20, 20)) == 0;
        },
        [&] { Click(run.Button("applyToolButton"), "Apply"); });
    scenario.Add(
        "applied", [&] { return run.Page() == 0 && !RemovesBackground(run.Drawer()); },
        [&] {
            scenario.Expect(QStringLiteral("Yes"));
            scenario.Expect(QStringLiteral("Continue"));
            Trigger(window->Form().actionSave, "Save");
        });
    scenario.Add(
        "saved on white",
        [&] {
            return !window->Form().workspaceWindow->HasUnsavedChanges() &&
                   run.Button("brushBackgroundButton");
        },
        [&] {
            savedFrame = run.Frame();
            EXPECT_TRUE(NearColour(SavedPhoto().pixelColor(20, 20), Qt::white));
            EXPECT_EQ(qAlpha(savedFrame.pixel(20, 20)), 0) << "the document keeps its transparent areas";
            afterSave = position();
            Click(run.Button("brushBackgroundButton"), "background brush");
            DragOverPhoto(run.View(), {0.05, 0.1}, {0.05, 0.9});
        });
    // A removal stroke may take a second step in its undo group when the full object search refines its
    // selection, so each state is told by the marks it shows; undo and redo take one stroke at a time.
    const auto marks = [&](bool background, bool object) {
        return run.Drawer()->HasMarks({2}) == background && run.Drawer()->HasMarks({1}) == object;
    };
    scenario.Add(
        "the background brush marked", [&] { return position() > afterSave && marks(true, false); },
        [&] {
            Click(run.Button("brushForegroundButton"), "object brush");
            DragOverPhoto(run.View(), {0.45, 0.5}, {0.55, 0.5});
        });
    scenario.Add(
        "the object brush marked", [&] { return marks(true, true); },
        [&] {
            EXPECT_TRUE(run.Frame() == savedFrame) << "marks leave the picture";
            Undo(*window);
        });
    scenario.Add(
        "the object stroke undone", [&] { return position() > afterSave && marks(true, false); },
        [&] { Undo(*window); });
    scenario.Add(
        "both strokes undone", [&] { return position() == afterSave; },
        [&] {
            EXPECT_TRUE(run.Frame() == savedFrame) << "the document as saved";
            Redo(*window);
        });
    scenario.Add(
        "the background stroke redone", [&] { return position() > afterSave && marks(true, false); },
        [&] { Redo(*window); });
    scenario.Add(
        "both strokes redone", [&] { return marks(true, true); },
        [&] {
            EXPECT_TRUE(run.Frame() == savedFrame);
            EXPECT_EQ(scenario.boxes.size(), 2u) << "no error box came up";
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 15u);
}

// What the view shows at each step of the removal, as the user makes it: each stroke of the object and
// background brushes shows at once (the object's marks before any background mark), step 2 shows the mask
// its brushes edit and each Mask (-) and Mask (+) stroke changes it where it went, and after Apply the result
// shows clean, without the old marks, outline or overlay, with the object brush ready for a new object.
TEST_F(EndToEnd, ShowsEachRemovalStepAsItIsMadeAndTheAppliedResultClean)
{
    ASSERT_NO_FATAL_FAILURE(UseDiscPhoto(m_photo, m_home, "disc.png", nullptr, -1));
    const QColor red(220, 30, 30);

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    DiscRemoval run(window);
    const auto at = [&](double x, double y) { return ViewShot(*run.View()).At(x, y); };
    const auto marked = [&](std::vector<int> indices) {
        return run.Drawer() && run.Drawer()->HasMarks(std::move(indices));
    };
    // Object marks tint green, background marks red; the edge mask covers what is not the object in blue.
    const auto tintedGreen = [](const QColor& colour) { return colour.green() > colour.red(); };
    const auto tintedRed = [](const QColor& colour) { return colour.red() > colour.green() + 50; };
    const auto covered = [&](const QColor& colour) {
        return !NearColour(colour, red) && colour.blue() > colour.green() + 20;
    };
    const auto outlineShown = [&] { return OutlineShown(*run.View()); };
    // Away from the object's box, where the background strokes went, and the object's centre.
    const auto clearOfTheObject = [&] {
        const ViewShot shot(*run.View());
        return std::vector<QColor>{shot.At(0.03, 0.04), shot.At(0.05, 0.5), shot.At(0.2, 0.8),
                                   shot.At(0.5, 0.5)};
    };
    std::vector<QColor> shownRemoved;
    // The removed result is remembered once the view has settled on it: a busy machine may still show
    // the marks of step 1 around the disc, or the photo's grey without them, when the document already
    // holds the result: the removed background shows the view's backdrop through it.
    SettledView removedSettled(clearOfTheObject);
    const auto transparentShown = [&] {
        const std::vector<QColor> shown = clearOfTheObject();
        return std::all_of(shown.begin(), shown.end() - 1,
                           [&](const QColor& c) { return c == run.Backdrop(); });
    };

    run.AddStepsToTheTool(scenario);
    scenario.Add(
        "the object brush is chosen",
        [&] {
            return run.Button("brushForegroundButton") && run.Button("brushForegroundButton")->isChecked();
        },
        [&] {
            EXPECT_TRUE(NearColour(at(0.5, 0.5), red)) << Describe(at(0.5, 0.5));
            DragOverPhoto(run.View(), {0.45, 0.5}, {0.55, 0.5});
        });
    scenario.Add(
        "the object stroke shows at once, before any background mark",
        [&] { return marked({1}) && !marked({2}) && tintedGreen(at(0.5, 0.5)); },
        [&] {
            EXPECT_TRUE(NearColour(at(0.5, 0.35), red)) << "the disc beside the stroke stays as it is";
            Click(run.Button("brushBackgroundButton"), "Brush (-)");
            DragOverPhoto(run.View(), {0.05, 0.1}, {0.05, 0.9});
            DragOverPhoto(run.View(), {0.95, 0.1}, {0.95, 0.9});
        });
    scenario.Add(
        "the background strokes show, the object's marks with them",
        [&] {
            return marked({2}) && tintedRed(at(0.05, 0.5)) && tintedRed(at(0.95, 0.5)) &&
                   tintedGreen(at(0.5, 0.5)) && outlineShown() && run.Button("adjustEdgesBtn") &&
                   run.Button("adjustEdgesBtn")->isEnabled();
        },
        [&] { Click(run.Button("adjustEdgesBtn"), "Adjust edges"); });
    scenario.Add(
        "step 2 shows the mask: the disc clear, the rest covered",
        [&] { return run.Page() == 1 && NearColour(at(0.5, 0.5), red) && covered(at(0.25, 0.5)); },
        [&] {
            EXPECT_TRUE(covered(at(0.05, 0.5))) << Describe(at(0.05, 0.5));
            EXPECT_FALSE(outlineShown()) << "no step-1 outline at step 2";
            Click(run.Button("maskBackgroundButton"), "Mask (-)");
            DragOverPhoto(run.View(), {0.45, 0.5}, {0.55, 0.5});
        });
    scenario.Add(
        "a Mask (-) stroke covers the disc where it went", [&] { return covered(at(0.5, 0.5)); },
        [&] {
            EXPECT_TRUE(NearColour(at(0.5, 0.35), red)) << "the disc beside the stroke stays clear";
            Click(run.Button("maskForegroundButton"), "Mask (+)");
            DragOverPhoto(run.View(), {0.45, 0.5}, {0.55, 0.5});
        });
    scenario.Add(
        "a Mask (+) stroke clears it again", [&] { return NearColour(at(0.5, 0.5), red); },
        [&] { Click(run.Button("removeBackgroundBtn"), "Remove background"); });
    scenario.Add(
        "step 3 shows the disc on transparency",
        [&] {
            return run.Page() == 2 && RemovesBackground(run.Drawer()) &&
                   qAlpha(run.Frame().pixel(20, 20)) == 0 && qAlpha(run.Frame().pixel(400, 300)) == 255 &&
                   NearColour(at(0.5, 0.5), red) && transparentShown() && removedSettled();
        },
        [&] {
            shownRemoved = removedSettled.last;
            Click(run.Button("applyToolButton"), "Apply");
        });
    scenario.Add(
        "after Apply the result shows clean at step 1, the object brush ready",
        [&] {
            return run.Page() == 0 && !RemovesBackground(run.Drawer()) && !marked({}) && !outlineShown() &&
                   clearOfTheObject() == shownRemoved && run.Button("brushForegroundButton") &&
                   run.Button("brushForegroundButton")->isChecked();
        },
        [&] {
            EXPECT_EQ(qAlpha(run.Frame().pixel(20, 20)), 0) << "the result stays in the document";
            DragOverPhoto(run.View(), {0.45, 0.5}, {0.55, 0.5});
        },
        [&] {
            std::string text =
                "page " + std::to_string(run.Page()) +
                (RemovesBackground(run.Drawer()) ? ", removal pending" : "") + (marked({}) ? ", marks" : "") +
                (outlineShown() ? ", outline" : "") +
                (run.Button("brushForegroundButton") && run.Button("brushForegroundButton")->isChecked()
                     ? ""
                     : ", object brush not chosen") +
                "; shown";
            for (const QColor& colour : clearOfTheObject())
                text += " " + Describe(colour);
            text += ", at step 3";
            for (const QColor& colour : shownRemoved)
                text += " " + Describe(colour);
            return text;
        });
    scenario.Add(
        "a new object stroke on the result shows at once",
        [&] { return marked({1}) && tintedGreen(at(0.5, 0.5)); }, [&] { QCoreApplication::exit(0); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 11u);
}

// Nothing of the removal's drawing reaches the saved photo: its marks, its edge band and its soft edge leave
// the object's own colours. On white every saved pixel is a mix of the original and white (a mark, or an
// edge mixed with black, would lie outside both); on transparency every pixel that shows keeps the
// original's colour.
TEST_F(EndToEnd, TheRemovedBackgroundLeavesTheObjectsOwnColoursToItsEdge)
{
    struct Case
    {
        const char* what;
        const char* background;  // the button of the background
        bool opaque;
    };
    const Case cases[] = {
        {"on white", "toolButtonColor1", true},
        {"on transparency", "toolButtonTransparent", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(UseDiscPhoto(m_photo, m_home, "disc.png", nullptr, -1));
        const QImage original = QImage(m_photo).convertToFormat(QImage::Format_ARGB32);
        StartAfresh();

        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        DiscRemoval run(window);
        const auto corner = [&] { return run.Frame().pixel(20, 20); };

        run.AddStepsToTheRemoval(scenario);
        scenario.Add(
            "the grey is transparent",
            [&] { return run.Page() == 2 && RemovesBackground(run.Drawer()) && qAlpha(corner()) == 0; },
            [&] { Click(run.Button(c.background), c.background); });
        scenario.Add(
            "the background is chosen",
            [&] {
                return c.opaque ? qAlpha(corner()) == 255 && NearColour(QColor(corner()), Qt::white) : true;
            },
            [&] { Click(run.Button("applyToolButton"), "Apply"); });
        scenario.Add(
            "applied", [&] { return run.Page() == 0 && window->Form().actionSave->isEnabled(); },
            [&] { SaveOverTheFile(scenario, *window); });
        scenario.Add(
            "saved", [&] { return Saved(*window); },
            [&] {
                const QImage saved = SavedPhoto().convertToFormat(QImage::Format_ARGB32);
                ASSERT_EQ(saved.size(), original.size());
                int edge = 0;
                for (int y = 0; y < saved.height(); ++y) {
                    for (int x = 0; x < saved.width(); ++x) {
                        const QRgb was = original.pixel(x, y);
                        const QRgb now = saved.pixel(x, y);
                        const int alpha = qAlpha(now);
                        if (c.opaque) {
                            ASSERT_EQ(alpha, 255) << x << ", " << y;
                            using Channel = int (*)(QRgb);
                            for (const Channel channel : {Channel(qRed), Channel(qGreen), Channel(qBlue)})
                                ASSERT_GE(channel(now) + 1, channel(was))
                                    << "not a mix of the photo and white at " << x << ", " << y << ": "
                                    << Describe(QColor(now)) << " from " << Describe(QColor(was));
                        } else if (alpha >= 64) {
                            ASSERT_LE(SelectionEdge::Change(now, was), 2)
                                << "at " << x << ", " << y << " alpha " << alpha << ": "
                                << Describe(QColor(now)) << " from " << Describe(QColor(was));
                        }
                        edge += alpha > 0 && alpha < 255;
                    }
                }
                EXPECT_EQ(qAlpha(saved.pixel(400, 300)), 255);
                EXPECT_EQ(saved.pixel(400, 300), original.pixel(400, 300));
                EXPECT_EQ(qAlpha(saved.pixel(20, 20)), c.opaque ? 255 : 0);
                LOG(INFO) << c.what << ": " << edge << " pixels on the soft edge";
                QCoreApplication::exit(0);
            });

        EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
    }
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
