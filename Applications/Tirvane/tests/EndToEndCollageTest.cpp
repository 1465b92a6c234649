// The editor end to end: the collage tool and large photos whose view copies are made on a thread.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// The collage tool as a user drives it: the tool's button, the two-cell layout of the gallery (the photo
// goes to the first cell), a photo file dropped on the second cell; saved before its apply, the scene
// flattened into the file shows the collage. Then the crop tool's button, which asks whether to apply the
// collage: Yes. One undo gives back the photo as it was opened (the canvas, the photos placed and the apply
// are one change), one redo the applied collage, which is saved.
TEST_F(EndToEnd, MakesACollageWithADroppedPhotoAppliesUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    const QColor dropped(30, 150, 220);
    const QString droppedPath = QDir(QDir::homePath()).filePath(QStringLiteral("dropped.png"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto imageSize = [&] { return ImageSizeOf(*window); };
    const auto count = [&](std::int32_t kind) { return ShapeCountOf(*window, kind); };
    const auto cell = [&](std::uint32_t index) { return CollageCellOf(*window, index); };
    const auto cellHasPhoto = [&](std::uint32_t index) { return CellHasPhoto(*window, index); };
    const auto expectCollage = [&](const QImage& image) {
        ASSERT_EQ(image.size(), QSize(3264, 3264));
        EXPECT_TRUE(NearColour(image.pixelColor(30, 30), Qt::white)) << Describe(image.pixelColor(30, 30));
        EXPECT_TRUE(NearColour(image.pixelColor(1632, 1632), Qt::white))
            << Describe(image.pixelColor(1632, 1632));
        const QColor first = image.pixelColor(1632, 66 + 766);
        EXPECT_TRUE(NearColour(first, colours[4])) << Describe(first);
        const QColor second = image.pixelColor(1632, 1665 + 766);
        EXPECT_TRUE(NearColour(second, dropped)) << Describe(second);
    };

    AddTwoCellCollage(scenario, window, "the collage panel shows", droppedPath, dropped, nullptr, nullptr);
    scenario.Add(
        "the collage before its apply",
        [&] {
            return count(DovizIded::ShapeTypeCollage) == 1 && cell(0) && cell(1) && cellHasPhoto(1) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] {
            // The canvas under the cells is transparent: JPEG asks to go on with white there.
            scenario.Expect(QStringLiteral("Yes"));
            scenario.Expect(QStringLiteral("Continue"));
            Trigger(window->Form().actionSave, "Save");
        });
    scenario.Add(
        "the flattened collage is saved", [&] { return Saved(*window) && ToolButton(*window, "crop"); },
        [&] {
            expectCollage(SavedPhoto());
            LeaveTheCollageApplyingIt(scenario, *window, "crop", "crop tool");
        });
    scenario.Add(
        "applied",
        [&] {
            return count(DovizIded::ShapeTypeCollage) == 0 && imageSize() == QSize(3264, 3264) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "one undo gives back the photo as it was opened",
        [&] {
            return count(DovizIded::ShapeTypeCollage) == 0 &&
                   count(DovizIded::ShapeTypeTranscalableImage) == 0 && imageSize() == QSize(3000, 2000) &&
                   !cell(0) && EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "applied again",
        [&] {
            return count(DovizIded::ShapeTypeCollage) == 0 && imageSize() == QSize(3264, 3264) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the applied collage is saved", [&] { return Saved(*window); },
        [&] {
            expectCollage(SavedPhoto());
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// What the editing view showed at the first paint of a document's canvas, looked at once that paint is
// over and before anything else the event loop had queued meanwhile (so before the end of a copy made on
// the canvas's thread): whether the canvas had its copy made then, and the view as it was drawn.
class FirstCanvasPaint : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint || seen)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* view = widget ? qobject_cast<WorkspaceView*>(widget->parentWidget()) : nullptr;
        const auto* scene =
            view && view->viewport() == widget ? dynamic_cast<WorkspaceScene*>(view->scene()) : nullptr;
        CanvasItem* canvas = scene ? scene->GetCanvasItem() : nullptr;
        if (!canvas || !canvas->GetCurrentFrame())
            return false;
        seen = true;
        QMetaObject::invokeMethod(
            this,
            [this, view = QPointer<WorkspaceView>(view), canvas = QPointer<CanvasItem>(canvas)] {
                if (!view || !canvas)
                    return;
                copyMadeAtOnce = !canvas->IsResamplePending() && !canvas->GetScaledPixmap().isNull();
                shot = std::make_unique<ViewShot>(*view);
            },
            Qt::QueuedConnection);
        return false;
    }

    bool seen = false;
    bool copyMadeAtOnce = false;
    std::unique_ptr<ViewShot> shot;
};

// A large photo opened as a user opens it (the command line's file) does not hold up the window while
// the view's first copy of it is made: the first paint of the document's canvas draws the photo's early
// picture, upright, while the copy is made on the canvas's thread; then the view shows the copy.
TEST_F(EndToEnd, OpensALargePhotoWhileItsFirstCopyForTheViewIsMadeOnAThread)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    FirstCanvasPaint* first = nullptr;
    // It goes with the application object.
    m_beforeWindow = [&] {
        first = new FirstCanvasPaint(qApp);
        qApp->installEventFilter(first);
    };
    scenario.Add(
        "the canvas painted and its copy made",
        [&] { return first && first->shot && !ACanvasIsResampling(); },
        [&] {
            EXPECT_FALSE(first->copyMadeAtOnce) << "the first paint made the view's copy itself";
            EXPECT_TRUE(ShowsTheUprightPhoto(*first->shot)) << "the first paint drew no picture of the photo";
            EXPECT_TRUE(ShowsTheUprightPhoto(*window));
            QCoreApplication::exit(0);
        });
    EXPECT_EQ(RunOnThePhoto(scenario, window), 1u);
}

// The picture item of the shown collage cell of the index whose photo is over two megapixels; null when
// none.
TirvaneDrawingTools::PixmapItem* LargeCellPictureOf(MainWindow& window, std::uint32_t index)
{
    QGraphicsItem* cell = CollageCellOf(window, index);
    if (!cell)
        return nullptr;
    for (QGraphicsItem* child : cell->childItems()) {
        auto* picture = dynamic_cast<TirvaneDrawingTools::PixmapItem*>(child);
        if (picture && static_cast<qint64>(picture->pixmap().width()) * picture->pixmap().height() > 2000000)
            return picture;
    }
    return nullptr;
}

// A collage cell's large photo does not hold up the window at a new zoom level: right after the zoom
// button's click the view draws the cell's former copy, stretched, while the new one is made on a thread;
// then the new copy.
TEST_F(EndToEnd, ZoomingOverACollageCellsLargePhotoResamplesItOnAThread)
{
    const auto colours = QuadrantPhoto::Colours();
    const QColor dropped(30, 150, 220);
    const QString droppedPath = QDir(QDir::homePath()).filePath(QStringLiteral("dropped.png"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto picture = [&] { return LargeCellPictureOf(*window, 0); };
    // The colour the view shows at the first cell's centre, where the photo's centre patch is.
    const auto cellCentre = [&](const QImage& shot) {
        const QPoint at =
            ViewOf(*window)->mapFromScene(CollageCellOf(*window, 0)->sceneBoundingRect().center());
        return shot.rect().contains(at) ? shot.pixelColor(at) : QColor();
    };
    double before = 0;

    AddTwoCellCollage(scenario, window, "the collage panel shows", droppedPath, dropped, nullptr, nullptr);
    scenario.Add(
        "the first cell's photo drawn from its copy",
        [&] {
            return picture() && !picture()->GetCache().isNull() && !picture()->IsResamplePending() &&
                   !ACanvasIsResampling();
        },
        [&] {
            before = ViewOf(*window)->GetCurrentScalePercent();
            const int resamples = picture()->GetResampleCount();
            window->Form().workspaceWindow->Form().navigationFrame->Form().zoomOutButton->click();
            ASSERT_LT(ViewOf(*window)->GetCurrentScalePercent(), before);
            const QImage during = ViewOf(*window)->viewport()->grab().toImage();
            EXPECT_TRUE(picture()->IsResamplePending()) << "the paint made the cell's copy itself";
            EXPECT_EQ(picture()->GetResampleCount(), resamples + 1);
            EXPECT_TRUE(NearColour(cellCentre(during), colours[4])) << Describe(cellCentre(during));
        });
    scenario.Add(
        "the new copy drawn",
        [&] {
            return !picture()->IsResamplePending() && !ACanvasIsResampling() &&
                   picture()->GetCache().width() < picture()->pixmap().width() * before / 100;
        },
        [&] {
            const QImage after = ViewOf(*window)->viewport()->grab().toImage();
            EXPECT_TRUE(NearColour(cellCentre(after), colours[4])) << Describe(cellCentre(after));
            QCoreApplication::exit(0);
        });
    EXPECT_EQ(RunOnThePhoto(scenario, window), 6u);
}

// The document's collage record, empty without one.
DovizIded::ShapeInfo CollageOf(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    if (!drawer)
        return DovizIded::ShapeInfo();
    const std::vector<DovizIded::ShapeInfo> collages = drawer->GetShapes(DovizIded::ShapeTypeCollage);
    return collages.empty() ? DovizIded::ShapeInfo() : collages.front();
}

// The name of the collage's layout, empty without a collage.
std::string CollageLayoutName(MainWindow& window)
{
    const DovizIded::ShapeInfo collage = CollageOf(window);
    return collage && collage->IsSaved() ? collage->name : std::string();
}

// The photo the shown cell of the index holds, null without one.
QImage CellPhotoOf(MainWindow& window, std::uint32_t index)
{
    QGraphicsItem* item = CollageCellOf(window, index);
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    if (!item || !drawer)
        return QImage();
    const SP<Proc::IDataVideo> photo =
        drawer->GetShapeImage(dynamic_cast<IShapeGroup*>(item)->GetSettings().id, -1);
    return photo ? Util::ImageUtils::FrameToImage(photo) : QImage();
}

// The collage layouts switched as a user does, in the gallery: photos placed in the cells stay in their
// cells whatever layout follows (the test photo in the first, a dropped blue one in the second), cells of
// a layout with more cells come empty, and a layout with fewer cells keeps the photos it has no cell for
// until a layout with enough cells brings them back. The layout already chosen, clicked again, takes the
// collage away and gives the photo back as it was opened; Undo brings the collage back with its photos.
TEST_F(EndToEnd, SwitchingCollageLayoutsKeepsThePlacedPhotos)
{
    const QColor dropped(30, 150, 220);
    const QString droppedPath = QDir(QDir::homePath()).filePath(QStringLiteral("dropped.png"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto layout = [&window] { return CollageLayoutName(*window); };
    // Cells 0 and 1 hold the opened photo and the dropped one, the others of the layout are empty.
    const auto photosKept = [&window](std::uint32_t cells) {
        const QImage first = CellPhotoOf(*window, 0);
        const QImage second = CellPhotoOf(*window, 1);
        if (first.size() != QSize(3000, 2000) || second.size() != QSize(900, 600) ||
            !NearColour(second.pixelColor(450, 300), QColor(30, 150, 220)))
            return false;
        for (std::uint32_t index = 2; index < cells; ++index) {
            if (!CollageCellOf(*window, index) || CellHasPhoto(*window, index))
                return false;
        }
        return !CollageCellOf(*window, cells);
    };
    const auto state = [&window, layout] {
        std::string text = "layout \"" + layout() + "\", cells";
        for (std::uint32_t index = 0; index < 4; ++index) {
            const QImage photo = CellPhotoOf(*window, index);
            text += " " + std::to_string(index) + (CollageCellOf(*window, index) ? ":shown " : ":hidden ") +
                    std::to_string(photo.width()) + "x" + std::to_string(photo.height());
        }
        return text + ", image " + std::to_string(ImageSizeOf(*window).width()) + "x" +
               std::to_string(ImageSizeOf(*window).height());
    };

    AddCollageWithADrop(scenario, window, "the layout gallery shows", droppedPath, dropped);
    struct Switch
    {
        const char* preset;
        std::uint32_t cells;
    };
    // Four cells, three in a three-by-three grid, two again, then one of four with another grid.
    const Switch switches[] = {{"FourCells1", 4}, {"ThreeCells3", 3}, {"TwoCells2", 2}, {"FourCells2", 4}};
    std::string shown = "TwoCells1";
    std::uint32_t cells = 2;
    for (const Switch& next : switches) {
        scenario.Add(
            "the photos in the cells of " + shown,
            [photosKept, layout, shown, cells] { return layout() == shown && photosKept(cells); },
            [&window, preset = next.preset] {
                ClickGalleryCell(CollagePanel(*window), QString::fromLatin1(preset));
            },
            state);
        shown = next.preset;
        cells = next.cells;
    }
    scenario.Add(
        "the photos in the cells of " + shown,
        [photosKept, layout, shown, cells] { return layout() == shown && photosKept(cells); },
        [&window, shown] { ClickGalleryCell(CollagePanel(*window), QString::fromStdString(shown)); }, state);
    scenario.Add(
        "the chosen layout clicked again gives the opened photo back",
        [&window, layout] {
            return layout().empty() && ImageSizeOf(*window) == QSize(3000, 2000) &&
                   !CollageCellOf(*window, 0) && EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&window] { Undo(*window); }, state);
    scenario.Add(
        "Undo brings the collage back with its photos",
        [photosKept, layout, shown, cells] { return layout() == shown && photosKept(cells); },
        [] { QCoreApplication::exit(0); }, state);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

// Photos placed in the cells of one layout, then another layout whose cells have other proportions (wide
// cells one above the other, then tall ones side by side), applied through the question when leaving the
// tool and saved: in the saved file each photo covers the whole of its new cell, centred as it was, and no
// part of a cell shows the background.
TEST_F(EndToEnd, PhotosPlacedBeforeALayoutSwitchFillTheirNewCellsInTheSavedCollage)
{
    const auto colours = QuadrantPhoto::Colours();
    const QColor dropped(30, 150, 220);
    const QString droppedPath = QDir(QDir::homePath()).filePath(QStringLiteral("dropped.png"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto layout = [&window] { return CollageLayoutName(*window); };
    // The samples inside a cell (clear of its rounded corners) that are not near the colour, or that are
    // near it when near is false.
    const auto samplesOff = [](const QImage& image, const QRect& cell, const QColor& colour, bool near) {
        int off = 0;
        const QRect inside = cell.adjusted(100, 100, -100, -100);
        for (int y = inside.top(); y <= inside.bottom(); y += 29) {
            for (int x = inside.left(); x <= inside.right(); x += 29)
                off += NearColour(image.pixelColor(x, y), colour) != near;
        }
        return off;
    };

    AddCollageWithADrop(scenario, window, "the layout gallery shows", droppedPath, dropped);
    scenario.Add(
        "the dropped photo is in the second cell", [&window] { return CellHasPhoto(*window, 1); },
        [&window] { ClickGalleryCell(CollagePanel(*window), QStringLiteral("TwoCells2")); });
    scenario.Add(
        "the photos are in the tall cells",
        [&window, layout] {
            return layout() == "TwoCells2" && CellHasPhoto(*window, 0) && CellHasPhoto(*window, 1);
        },
        [&scenario, &window] { LeaveTheCollageApplyingIt(scenario, *window, "crop", "crop tool"); });
    AddSaveTheAppliedCollage(scenario, window, [&] {
        const QImage saved = SavedPhoto();
        ASSERT_EQ(saved.size(), QSize(3264, 3264));
        const QRect first(66, 66, 1533, 3132);
        const QRect second(1665, 66, 1533, 3132);
        EXPECT_EQ(samplesOff(saved, first, Qt::white, false), 0) << "the first cell shows the background";
        const QColor middle = saved.pixelColor(first.center());
        EXPECT_TRUE(NearColour(middle, colours[4])) << Describe(middle);
        EXPECT_EQ(samplesOff(saved, second, dropped, true), 0) << "the second cell shows something else";
    });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// A black balloon over the photo's top right quarter, then a collage of two tall cells: the balloon goes
// into the first cell with the photo (merged into it, where the photo's part under it shows), applied
// through the question when leaving the tool and saved. No part of it lies in the second cell or the
// spacing, where it stood on the canvas before.
TEST_F(EndToEnd, ABalloonOverThePhotoGoesIntoTheCollageCellWithIt)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto black = [](const QColor& colour) { return NearColour(colour, Qt::black); };
    const auto blackIn = [black](const QImage& image, const QRect& area) {
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); y += 7) {
            for (int x = area.left(); x <= area.right(); x += 7)
                count += black(image.pixelColor(x, y));
        }
        return count;
    };

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text tool is current",
        [&window] {
            auto* text = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
            return text && text->isVisible();
        },
        [&window] {
            DovizIded::BalloonInfo balloon(DovizIded::IToolsId::Text);
            balloon.name = "circle";
            balloon.position.x = 0.6;
            balloon.position.y = 0.25;
            auto& values = balloon.RenderingSettings();
            values.color = Proc::Color(0, 0, 0, 255);
            values.relativeWidth = 0.1;
            values.relativeHeight = 0.15;
            DrawerOf(*window)->ApplyShapes({DovizIded::ShapeInfo(balloon)});
        });
    scenario.Add(
        "the balloon is on the photo",
        [&window] { return ShapeCountOf(*window, DovizIded::ShapeTypeBalloon) == 1; },
        [&window] { Click(ToolButton(*window, "collage"), "collage tool"); });
    AddCollageLayout(scenario, window, "the layout gallery shows", QStringLiteral("TwoCells2"));
    scenario.Add(
        "the canvas stands with the photo in the first cell",
        [&window] { return CollageCanvasStands(*window); },
        [&scenario, &window] { LeaveTheCollageApplyingIt(scenario, *window, "crop", "crop tool"); });
    AddSaveTheAppliedCollage(scenario, window, [&] {
        const QImage saved = SavedPhoto();
        ASSERT_EQ(saved.size(), QSize(3264, 3264));
        // The balloon's part that the cell shows, and nothing of it elsewhere.
        EXPECT_GT(blackIn(saved, QRect(66, 66, 1533, 3132)), 0) << "no balloon in the first cell";
        EXPECT_EQ(blackIn(saved, QRect(1599, 0, 3264 - 1599, 3264)), 0) << "balloon off the first cell";
    });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// A film-strip thumbnail dragged onto a collage cell: the press and the drag open nothing, and the file the
// drag carries, dropped on the empty second cell, goes into that cell; the collage stays the document.
TEST_F(EndToEnd, AFilmStripThumbnailDroppedOnACollageCellGoesInTheCell)
{
    const QColor strip(200, 60, 40);
    const QString stripPath = QDir(QDir::homePath()).filePath(QStringLiteral("strip.png"));
    {
        QImage photo(600, 900, QImage::Format_RGB32);
        photo.fill(strip);
        ASSERT_TRUE(photo.save(stripPath));
    }
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    // The strip's list, once it shows its thumbnails, and the row of the file.
    const auto list = [&window] {
        auto* view = window->findChild<QListView*>(QStringLiteral("previewView"));
        return view && view->isVisible() && view->model() && view->model()->rowCount() >= 2 ? view : nullptr;
    };
    const auto rowOf = [](QListView* view, const QString& path) {
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            const QModelIndex index = view->model()->index(row, 0);
            if (QFileInfo(index.data(Qt::UserRole).toString()) == QFileInfo(path))
                return index;
        }
        return QModelIndex();
    };
    bool dragged = false;

    AddOpenTool(scenario, window, "collage", "collage tool");
    AddCollageLayout(scenario, window, "the layout gallery shows", QStringLiteral("TwoCells1"));
    scenario.Add(
        "the canvas stands with the photo in the first cell and the strip lists the other photo",
        [&window, list, rowOf, stripPath] {
            return CollageCanvasStands(*window) && list() && rowOf(list(), stripPath).isValid();
        },
        [&window, list, rowOf, stripPath, &dragged] {
            QListView* view = list();
            view->scrollTo(rowOf(view, stripPath));
            view->doItemsLayout();
            QWidget* viewport = view->viewport();
            const QPoint from = view->visualRect(rowOf(view, stripPath)).center();
            const QPoint to = from + QPoint(0, -3 * QApplication::startDragDistance());
            const auto send = [viewport](QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
                QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton, buttons,
                                  Qt::NoModifier);
                QCoreApplication::sendEvent(viewport, &event);
            };
            send(QEvent::MouseButtonPress, from, Qt::LeftButton);
            send(QEvent::MouseMove, to, Qt::LeftButton);
            // The drag has run (the platform here ends it at once); its data is what a drop delivers.
            auto* drag = viewport->findChild<QDrag*>();
            ASSERT_NE(drag, nullptr);
            ASSERT_NE(drag->mimeData(), nullptr);
            send(QEvent::MouseButtonRelease, to, Qt::NoButton);
            QGraphicsItem* cell = CollageCellOf(*window, 1);
            QGraphicsSceneDragDropEvent enter(QEvent::GraphicsSceneDragEnter);
            enter.setMimeData(drag->mimeData());
            enter.setPossibleActions(Qt::CopyAction);
            enter.setProposedAction(Qt::CopyAction);
            cell->scene()->sendEvent(cell, &enter);
            ASSERT_TRUE(enter.isAccepted());
            QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
            drop.setMimeData(drag->mimeData());
            drop.setPossibleActions(Qt::CopyAction);
            drop.setProposedAction(Qt::CopyAction);
            drop.setPos(cell->boundingRect().center());
            cell->scene()->sendEvent(cell, &drop);
            dragged = true;
        });
    scenario.Add(
        "the dragged photo is in the second cell of the collage",
        [&window, &dragged, strip] {
            const QImage photo = CellPhotoOf(*window, 1);
            return dragged && photo.size() == QSize(600, 900) &&
                   NearColour(photo.pixelColor(300, 450), strip);
        },
        [&window, stripPath] {
            // Nothing else was opened: the document is the photo's, its collage in place.
            EXPECT_TRUE(CollageOf(*window) && CollageOf(*window)->IsSaved());
            EXPECT_EQ(QFileInfo(window->GetWorkspaceController(false)->GetFileName()).fileName(),
                      QStringLiteral("photo.jpg"));
            EXPECT_TRUE(CellHasPhoto(*window, 0));
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
}

// The collage and border panels together, only through their galleries: the two-cell layout, a flat photo
// dropped on the second cell; the border tool's button, Yes to applying the collage; the simple border and
// its apply area. Undo gives the collage back, Redo the frame; the saved file is the collage framed by
// the border (Width 0.3 of 3264: 98 on every side).
TEST_F(EndToEnd, MakesACollageFramesItWithABorderAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    const QColor dropped(30, 150, 220);
    const QString droppedPath = QDir(QDir::homePath()).filePath(QStringLiteral("flat.png"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto imageSize = [&] { return ImageSizeOf(*window); };
    const auto count = [&](std::int32_t kind) { return ShapeCountOf(*window, kind); };
    const auto panel = [&](const char* name) {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    };
    const QSize framed(3460, 3460);

    AddTwoCellCollage(scenario, window, "the layout gallery shows", droppedPath, dropped, "border",
                      "border tool");
    scenario.Add(
        "the collage is applied and the border gallery shows",
        [&] {
            return count(DovizIded::ShapeTypeCollage) == 0 && imageSize() == QSize(3264, 3264) &&
                   GalleryShows(panel("BorderWidget"), QStringLiteral("BorderSimple"));
        },
        [&] { ClickGalleryCell(panel("BorderWidget"), QStringLiteral("BorderSimple")); });
    scenario.Add(
        "the simple border is shown",
        [&] {
            // Drawn around the picture: the scene reaches past it.
            QGraphicsScene* scene = window->Form().workspaceWindow->GetGraphicsView()->scene();
            return count(DovizIded::ShapeTypeBorder) == 1 && scene &&
                   scene->itemsBoundingRect().width() >= framed.width() - 1;
        },
        [&] {
            ClickGalleryCell(panel("BorderWidget"), QStringLiteral("BorderSimple"),
                             [](const QRect& cell) { return QPoint(cell.left() + 50, cell.bottom() - 20); });
        });
    scenario.Add(
        "the border is applied",
        [&] {
            return imageSize() == framed && count(DovizIded::ShapeTypeBorder) == 0 &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "the collage without its frame",
        [&] {
            return imageSize() == QSize(3264, 3264) && EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "framed again", [&] { return imageSize() == framed && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the framed collage is saved", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), framed);
            for (const QPoint& point : {QPoint(0, 0), QPoint(97, 1700), QPoint(1700, 97), QPoint(3459, 3459),
                                        QPoint(3362, 1700), QPoint(1700, 3362)})
                EXPECT_TRUE(NearColour(image.pixelColor(point), Qt::white))
                    << point.x() << "," << point.y() << " " << Describe(image.pixelColor(point));
            const QColor first = image.pixelColor(98 + 1632, 98 + 66 + 766);
            EXPECT_TRUE(NearColour(first, colours[4])) << Describe(first);
            const QColor second = image.pixelColor(98 + 1632, 98 + 1665 + 766);
            EXPECT_TRUE(NearColour(second, dropped)) << Describe(second);
            QCoreApplication::exit(0);
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 10u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
