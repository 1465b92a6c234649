// The editor end to end: the guided tour over a document with work in it gives that document back.
#include "EndToEndToolSteps.h"

#include <TirvaneUtil/Utils/ActionsAfterWork.h>

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// What the user sees of the open document: its file, its picture, its history and its tool.
struct DocumentState
{
    QString fileName;
    QImage picture;
    bool canUndo = false;
    bool canRedo = false;
    int tool = -1;
    bool unsaved = false;

    static DocumentState Of(MainWindow& window)
    {
        DocumentState state;
        const std::shared_ptr<IWorkspaceController> open = DocumentOf(window);
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
        if (!open || !drawer)
            return state;
        state.fileName = QFileInfo(open->GetFileName()).absoluteFilePath();
        state.picture = Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame());
        state.canUndo = EditEnabled(window, QStringLiteral("Undo changes"));
        state.canRedo = EditEnabled(window, QStringLiteral("Redo changes"));
        state.tool = static_cast<int>(drawer->GetCurrentToolID());
        state.unsaved = EditingOf(window)->HasUnsavedChanges();
        return state;
    }
};

// The photo exported in turn as BMP, JPEG, TIFF and PNG (each Save As names the document anew, the film
// strip lists each file and the files ahead are read in advance), then a collage applied, an area copied,
// pasted and the paste undone, the copy and paste tool still open: the tour, taken to its end, gives back
// that document, by the same file, with the same picture, history and tool, its changes still unsaved.
TEST_F(EndToEnd, TheTourGivesBackTheDocumentItLeftWhateverWasExportedBefore)
{
    ASSERT_TRUE(UsePngPhoto(QuadrantPhoto::Upright(), QStringLiteral("border_png.png")));
    const QDir home(m_home.path());
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    DocumentState before;

    const auto panel = [&](const char* name) -> QWidget* {
        auto* found = window->findChild<QWidget*>(QString::fromLatin1(name));
        return found && found->isVisible() ? found : nullptr;
    };
    const auto pasted = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? drawer->GetShapes(DovizIded::ShapeTypePixmap).size() : 0u;
    };
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };

    struct Export
    {
        const char* name;
        std::string format;
    };
    const std::vector<Export> exports = {{"border_bmp.bmp", RudidUtil::FormatHelper::FORMAT_BMP},
                                         {"border_jpg.jpg", RudidUtil::FormatHelper::FORMAT_JPEG},
                                         {"border_tif.tif", RudidUtil::FormatHelper::FORMAT_TIFF},
                                         {"border_png_2.png", RudidUtil::FormatHelper::FORMAT_PNG}};
    std::string waitFor = "the photo is open";
    std::function<bool()> ready = [&] { return DocumentOf(*window) && ShowsTheUprightPhoto(*window); };
    for (const Export& exported : exports) {
        scenario.Add(waitFor, ready, [&, exported] {
            SaveAs(scenario, *window, home.filePath(QString::fromLatin1(exported.name)), exported.format);
        });
        waitFor = std::string("exported as ") + exported.name;
        ready = [&, exported] {
            return Saved(*window) && QFileInfo::exists(home.filePath(QString::fromLatin1(exported.name))) &&
                   DocumentOf(*window)->GetFileName().endsWith(QString::fromLatin1(exported.name));
        };
    }
    scenario.Add(waitFor, ready, [] {});
    AddTwoCellCollage(scenario, window, "the collage panel shows",
                      home.filePath(QStringLiteral("dropped.png")), QColor(30, 150, 220), "copyPaste",
                      "copy and paste tool");
    scenario.Add(
        "the collage is applied and the copy and paste tool is current",
        [&] {
            return ShapeCountOf(*window, DovizIded::ShapeTypeCollage) == 0 &&
                   ImageSizeOf(*window) == QSize(3264, 3264) && panel("CopyPasteToolWidget");
        },
        [&] { DragOverPhoto(view(), QPointF(0.1, 0.1), QPointF(0.3, 0.3)); });
    scenario.Add(
        "an area is selected", [&] { return EditEnabled(*window, QStringLiteral("Copy")); },
        [&] { Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Copy")), "Copy"); });
    scenario.Add(
        "the area is on the clipboard", [&] { return EditEnabled(*window, QStringLiteral("Paste")); },
        [&] { Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Paste")), "Paste"); });
    scenario.Add(
        "pasted", [&] { return pasted() == 1; }, [&] { Undo(*window); });
    scenario.Add(
        "the paste is undone",
        [&] {
            return pasted() == 0 && EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   panel("CopyPasteToolWidget");
        },
        [&] {
            before = DocumentState::Of(*window);
            EXPECT_TRUE(before.fileName.endsWith(QStringLiteral("border_png_2.png")))
                << before.fileName.toStdString();
            EXPECT_TRUE(before.canUndo && before.canRedo && before.unsaved);
            Trigger(window->Form().actionTutorial, "Tutorial");
        });
    AddTheTourToItsEnd(scenario, window);
    scenario.Add(
        "the document is back",
        [&] {
            return !TourPanel(*window) && DocumentOf(*window) && ImageSizeOf(*window) == QSize(3264, 3264) &&
                   panel("CopyPasteToolWidget");
        },
        [&] {
            const DocumentState after = DocumentState::Of(*window);
            EXPECT_EQ(after.fileName, before.fileName) << "the same file, not one of the exports";
            EXPECT_TRUE(after.picture == before.picture) << "the same picture";
            EXPECT_EQ(after.canUndo, before.canUndo);
            EXPECT_EQ(after.canRedo, before.canRedo);
            EXPECT_EQ(after.tool, before.tool);
            EXPECT_TRUE(after.unsaved) << "its changes are still to be saved";
            Undo(*window);
        });
    // Back at the step the exports saved: nothing to ask about at the close.
    scenario.Add(
        "one undo takes the collage back",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) &&
                   ShapeCountOf(*window, DovizIded::ShapeTypeCollage) == 0;
        },
        [&] { CloseDiscarding(scenario, *window); });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 24u);
    ASSERT_EQ(scenario.boxes.size(), 1u) << "only the collage's apply asks, the tour nothing";
    EXPECT_NE(scenario.boxes[0].find("apply the selected collage"), std::string::npos) << scenario.boxes[0];
}

// The greyed photo taken aside by the tour, skipped on its first step or taken to its end: the very document
// comes back (its history's frames with it, nothing rendered again), greyed, with its history and its tool;
// Undo and Redo after it give the photo and the greyed photo again.
TEST_F(EndToEnd, TheTourGivesBackTheLiveDocumentWhetherSkippedOrEnded)
{
    for (const bool skipped : {true, false}) {
        SCOPED_TRACE(skipped ? "skipped" : "ended");
        StartAfresh();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        DocumentState before;
        const DovizIded::IDovizIdedDrawer* document = nullptr;
        // No tool's work runs (a step's render, an undo's or a redo's, whose change the window hears of at
        // its end).
        const auto idle = [] {
            ActionsAfterWork* queue = ActionsAfterWork::Current();
            return !queue || !queue->IsWorkBusy();
        };

        AddGreyingEdit(scenario, window);
        scenario.Add(
            "the greyed photo shows",
            [&] {
                return idle() && ShowsTheGreyedPhoto(*window) &&
                       EditEnabled(*window, QStringLiteral("Undo changes"));
            },
            [&] {
                before = DocumentState::Of(*window);
                document = DrawerOf(*window).get();
                Trigger(window->Form().actionTutorial, "Tutorial");
            });
        if (skipped) {
            scenario.Add(
                "tour step 1", [&] { return TourOnStep(*window, 1); },
                [&] {
                    Click(TourPanel(*window)->findChild<QAbstractButton*>(QStringLiteral("skipButton")),
                          "Skip");
                });
        } else {
            AddTheTourToItsEnd(scenario, window);
        }
        scenario.Add(
            "the document is back",
            [&] {
                return !TourPanel(*window) && DocumentOf(*window) && idle() && ShowsTheGreyedPhoto(*window);
            },
            [&] {
                EXPECT_EQ(DrawerOf(*window).get(), document) << "the document itself, not one restored";
                const DocumentState after = DocumentState::Of(*window);
                EXPECT_EQ(after.fileName, before.fileName);
                EXPECT_TRUE(after.picture == before.picture) << "the same picture";
                EXPECT_TRUE(after.canUndo && !after.canRedo);
                EXPECT_EQ(after.tool, before.tool);
                EXPECT_TRUE(after.unsaved) << "its changes are still to be saved";
                Undo(*window);
            });
        scenario.Add(
            "undone after the tour",
            [&] {
                return idle() && ShowsTheUprightPhoto(*window) &&
                       EditEnabled(*window, QStringLiteral("Redo changes"));
            },
            [&] { Redo(*window); });
        scenario.Add(
            "redone after the tour",
            [&] {
                return idle() && ShowsTheGreyedPhoto(*window) &&
                       EditEnabled(*window, QStringLiteral("Undo changes")) &&
                       EditingOf(*window)->HasUnsavedChanges();
            },
            [&] { CloseDiscarding(scenario, *window); });

        EXPECT_EQ(RunOnThePhoto(scenario, window), skipped ? 6u : 13u);
        EXPECT_EQ(scenario.boxes.size(), 1u) << "the tour asks nothing; the close asks about the changes";
    }
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
