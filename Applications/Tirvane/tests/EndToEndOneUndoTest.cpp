// The editor end to end: one undo after each tool's Apply.
#include "EndToEndToolSteps.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// One tool's action and its Apply, as a user makes them on the quadrant photo: the steps the scenario
// takes up to the Apply (the last of them applies), and what tells that the document holds the result.
struct OneUndoCase
{
    const char* tool;
    std::function<void(EndToEndScenario&, MainWindow* const&)> act;
    std::function<bool(MainWindow&)> applied;
    // Runs before the window is made (models the tool needs); a text when the case cannot run here.
    std::function<std::string()> prepare;
};

// The places of the grid the view is sampled on, in fractions of the photo's width and height.
constexpr double GRID[] = {0.125, 0.375, 0.625, 0.875};

// The view sampled on the grid, row by row.
std::vector<QColor> ViewGrid(const WorkspaceView& view)
{
    const ViewShot shot(view);
    std::vector<QColor> samples;
    for (const double y : GRID)
        for (const double x : GRID)
            samples.push_back(shot.At(x, y));
    return samples;
}

// The photo as opened, as the view shows it: the centre patch and each quadrant in its colour.
bool ViewShowsThePhotoAsOpened(const WorkspaceView& view)
{
    const auto colours = QuadrantPhoto::Colours();
    const ViewShot shot(view);
    if (!NearColour(shot.At(0.5, 0.5), colours[4]))
        return false;
    const std::vector<QColor> quadrants = shot.Quadrants();
    for (size_t quadrant = 0; quadrant < quadrants.size(); ++quadrant) {
        if (!quadrants[quadrant].isValid() || !NearColour(quadrants[quadrant], colours[quadrant]))
            return false;
    }
    // No frame left around the photo or over its edge: each corner in its quadrant's colour just inside
    // the photo, and no border colour just outside it.
    const double inside[] = {0.01, 0.99};
    for (size_t corner = 0; corner < 4; ++corner) {
        const double x = inside[corner % 2];
        const double y = inside[corner / 2];
        const QColor edge = shot.At(x, y);
        const QColor beyond = shot.At(x < 0.5 ? -0.01 : 1.01, y < 0.5 ? -0.01 : 1.01);
        if (!edge.isValid() || !NearColour(edge, colours[corner]) ||
            (beyond.isValid() && NearColour(beyond, BORDER_COLOUR)))
            return false;
    }
    return true;
}

// Whether the view's grid samples show the document's current picture at the same places; a document with
// shapes over its picture (drawn by the view) and see-through places are not compared.
bool ViewShowsTheDocument(MainWindow& window, const std::vector<QColor>& shown)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    if (!drawer)
        return false;
    if (drawer->GetShapeCount(DovizIded::ShapeTypeMask::ALL & ~DovizIded::ShapeTypeLasso) != 0)
        return true;
    const QImage current = Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame());
    if (current.isNull() || shown.size() != 16)
        return false;
    // The picture's mean around each place, as the view scales it down; far enough apart to tell a blank
    // canvas from the picture, near enough for a textured filter.
    constexpr int tolerance = 48;
    const int radius = std::max(1, current.width() / 100);
    size_t sample = 0;
    for (const double y : GRID) {
        for (const double x : GRID) {
            const QColor mean = MeanAround(
                current, QPoint(int(x * (current.width() - 1)), int(y * (current.height() - 1))), radius);
            const QColor& seen = shown[sample++];
            // Where the picture is see-through the view shows its backdrop.
            if (mean.alpha() < 250)
                continue;
            if (!seen.isValid() || std::abs(seen.red() - mean.red()) > tolerance ||
                std::abs(seen.green() - mean.green()) > tolerance ||
                std::abs(seen.blue() - mean.blue()) > tolerance)
                return false;
        }
    }
    return true;
}

bool SameSamples(const std::vector<QColor>& seen, const std::vector<QColor>& expected)
{
    if (seen.size() != expected.size())
        return false;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].isValid() != expected[i].isValid() ||
            (seen[i].isValid() && !NearColour(seen[i], expected[i])))
            return false;
    }
    return true;
}

// The samples that differ from those expected, as "index: seen/expected", for a step that gave up.
std::string SampleDifferences(const std::vector<QColor>& seen, const std::vector<QColor>& expected)
{
    if (seen.size() != expected.size())
        return std::to_string(seen.size()) + " seen, " + std::to_string(expected.size()) + " expected";
    std::string differences;
    for (size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].isValid() == expected[i].isValid() &&
            (!seen[i].isValid() || NearColour(seen[i], expected[i])))
            continue;
        differences += (differences.empty() ? "" : ", ") + std::to_string(i) + ": " +
                       seen[i].name().toStdString() + "/" + expected[i].name().toStdString();
    }
    return differences.empty() ? "as expected" : differences;
}

// A panel's button by name while the panel shows.
QAbstractButton* PanelButton(const QObject& window, const char* panelName, const char* name)
{
    auto* panel = window.findChild<QWidget*>(QString::fromLatin1(panelName));
    return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                       : nullptr;
}

bool PanelButtonUsable(const QObject& window, const char* panelName, const char* name)
{
    QAbstractButton* button = PanelButton(window, panelName, name);
    return button && button->isVisible() && button->isEnabled();
}

// The filter tile of the effects gallery with the name once it shows; until then each call scrolls the
// gallery down by a page, as the user scrolls to it.
QWidget* EffectTile(const QObject& window, const QString& name)
{
    for (QLabel* label : window.findChildren<QLabel*>(QStringLiteral("presetNameLbel"))) {
        if (label->text() != name || !label->isVisible())
            continue;
        for (QWidget* parent = label->parentWidget(); parent; parent = parent->parentWidget())
            if (parent->objectName() == QLatin1String("EffectPresetWidget"))
                return parent;
    }
    for (QAbstractItemView* gallery : window.findChildren<QAbstractItemView*>()) {
        if (!gallery->isVisible() ||
            gallery->findChildren<QLabel*>(QStringLiteral("presetNameLbel")).isEmpty())
            continue;
        QScrollBar* bar = gallery->verticalScrollBar();
        bar->setValue(bar->value() >= bar->maximum() ? bar->minimum() : bar->value() + bar->pageStep() / 2);
    }
    return nullptr;
}

template <typename Child>
Child* TileChild(const QObject& window, const QString& tile, const char* name)
{
    QWidget* found = EffectTile(window, tile);
    return found ? found->findChild<Child*>(QString::fromLatin1(name)) : nullptr;
}

// The tools, each with an action that takes several recorded steps where the tool has them (tries,
// strokes, changes of a size, moves, a text's typing, a collage's canvas and photos), then its Apply (for
// the text, which has none, leaving the tool; for the collage, Yes to applying it on leaving the tool).
std::vector<OneUndoCase> OneUndoCases()
{
    using Steps = EndToEndScenario;
    const auto view = [](MainWindow& window) { return window.findChild<WorkspaceView*>(); };
    const auto position = [](MainWindow& window) {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
        return drawer ? drawer->GetCurrentPosition() : -1;
    };
    std::vector<OneUndoCase> cases;

    cases.push_back({"Adjust",
                     [](Steps& scenario, MainWindow* const& window) {
                         AddOpenTool(scenario, window, "adjust", "adjust tool");
                         scenario.Add(
                             "the sliders show",
                             [&window] {
                                 auto* slider = window->findChild<AbstractSliderWidget*>(
                                     QStringLiteral("brightnessWidget"));
                                 return slider && slider->isVisible();
                             },
                             [&window] {
                                 auto* slider = window->findChild<AbstractSliderWidget*>(
                                     QStringLiteral("brightnessWidget"));
                                 DragSliderTo(slider, 40);
                             });
                     },
                     [position](MainWindow& window) { return position(window) >= 1; },
                     {}});

    cases.push_back(
        {"Retouch Hair Color",
         [view](Steps& scenario, MainWindow* const& window) {
             AddOpenRetouchItem(scenario, window, "hair");
             scenario.Add(
                 "the hair page is open",
                 [&window] {
                     QAbstractButton* brush = RetouchButton(*window, "retouch_hair_brush");
                     return brush && brush->isVisible() && brush->isChecked() &&
                            RetouchButtonUsable(*window, "RetouchColor3");
                 },
                 [&window] { Click(RetouchButton(*window, "RetouchColor3"), "the dark red swatch"); });
             // Three strokes, each a step of its own.
             for (const int row : {300, 500, 700}) {
                 scenario.Add(
                     "ready for the stroke at row " + std::to_string(row),
                     [&window, row] {
                         const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
                         return RetouchButton(*window, "RetouchColor3")->isChecked() && drawer &&
                                drawer->GetCurrentPosition() == (row - 300) / 200;
                     },
                     [&window, view, row] {
                         DragOverThePhoto(view(*window), {1350.0, double(row)}, {1650.0, double(row)});
                     });
             }
             scenario.Add(
                 "three strokes",
                 [&window] {
                     return RetouchButtonUsable(*window, "applyBtn") &&
                            DrawerOf(*window)->GetCurrentPosition() == 3;
                 },
                 [&window] { Click(RetouchButton(*window, "applyBtn"), "Apply"); });
         },
         [](MainWindow& window) {
             return !RetouchButtonUsable(window, "applyBtn") && DrawerOf(window)->GetCurrentPosition() >= 4;
         },
         {}});

    cases.push_back(
        {"Background Removal",
         [](Steps& scenario, MainWindow* const& window) {
             // Marks on the centre patch and along the left and right sides, the edges adjusted, the
             // background removed: a step each.
             auto run = std::make_shared<DiscRemoval>(window);
             run->AddStepsToTheRemoval(scenario);
             scenario.Add(
                 "the background is removed",
                 [run] {
                     return run->Page() == 2 && run->Button("applyToolButton") &&
                            run->Button("applyToolButton")->isEnabled();
                 },
                 [run] { Click(run->Button("applyToolButton"), "Apply"); });
         },
         [](MainWindow& window) {
             auto* panel = window.findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
             auto* pages =
                 panel ? panel->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
             const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
             return pages && pages->currentIndex() == 0 && drawer && !RemovesBackground(drawer) &&
                    Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) !=
                        Util::ImageUtils::FrameToImage(drawer->GetUneditedFrame());
         },
         {}});

    cases.push_back(
        {"Object Removal",
         [view](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "objectErase", "object removal tool");
             scenario.Add(
                 "the object removal brush is chosen",
                 [&window] {
                     QAbstractButton* brush = PanelButton(*window, "EraseObjectToolsWidget", "brushButton");
                     return brush && brush->isChecked();
                 },
                 // Across the centre patch's left edge: the fill changes what the stroke covered.
                 [&window, view] {
                     DragOverPhoto(view(*window), {0.36, 0.5}, {0.42, 0.5});
                 });
             scenario.Add(
                 "the object is marked",
                 [&window] { return PanelButtonUsable(*window, "EraseObjectToolsWidget", "startButton"); },
                 [&window] {
                     Click(PanelButton(*window, "EraseObjectToolsWidget", "startButton"), "Start Erasing");
                 });
         },
         [](MainWindow& window) {
             const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
             return drawer && drawer->GetCurrentPosition() >= 2 &&
                    Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) !=
                        Util::ImageUtils::FrameToImage(drawer->GetUneditedFrame());
         },
         {}});

    cases.push_back(
        {"Crop",
         [](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "crop", "crop tool");
             scenario.Add(
                 "the crop panel shows",
                 [&window] { return PanelButtonUsable(*window, "CropToolsWidget", "presetButton1"); },
                 [&window] { Click(PanelButton(*window, "CropToolsWidget", "presetButton1"), "Square"); });
             scenario.Add(
                 "a square frame",
                 [&window] { return PanelButtonUsable(*window, "CropToolsWidget", "applyToolButton"); },
                 [&window] { Click(PanelButton(*window, "CropToolsWidget", "applyToolButton"), "Apply"); });
         },
         [](MainWindow& window) { return ImageSizeOf(window) == QSize(2000, 2000); },
         {}});

    // The border chosen in the gallery, a wider one chosen in its settings, then the apply area of the
    // gallery.
    const auto border = [](DovizIded::BorderInfo chosen) {
        return [chosen](Steps& scenario, MainWindow* const& window) {
            AddOpenTool(scenario, window, "border", "border tool");
            scenario.Add(
                "the border panel shows",
                [&window] {
                    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
                    return panel && panel->isVisible();
                },
                [&window, chosen] {
                    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
                    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "setBorder", Qt::DirectConnection,
                                                          Q_ARG(DovizIded::BorderInfo, chosen),
                                                          Q_ARG(bool, true)));
                });
            scenario.Add(
                "the border is shown", [&window] { return BorderShown(*window); },
                [&window, chosen] {
                    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
                    DovizIded::BorderInfo wider = chosen;
                    wider.RenderingSettings().Width = chosen.RenderingSettings().Width + 0.2;
                    const std::vector<DovizIded::ShapeInfo> shown =
                        DrawerOf(*window)->GetShapes(DovizIded::ShapeTypeBorder);
                    ASSERT_EQ(shown.size(), 1u);
                    wider.id = shown.front()->id;
                    ASSERT_TRUE(QMetaObject::invokeMethod(panel, "setBorder", Qt::DirectConnection,
                                                          Q_ARG(DovizIded::BorderInfo, wider),
                                                          Q_ARG(bool, true)));
                });
            scenario.Add(
                "the wider border is shown",
                [&window] { return BorderShown(*window) && DrawerOf(*window)->GetCurrentPosition() == 2; },
                [&window] {
                    QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
                    for (QObject* child : panel->children()) {
                        if (QString::fromLatin1(child->metaObject()->className())
                                .endsWith("BorderDelegate")) {
                            ASSERT_TRUE(
                                QMetaObject::invokeMethod(child, "applyClicked", Qt::DirectConnection));
                            return;
                        }
                    }
                    ADD_FAILURE() << "no apply area";
                });
        };
    };
    cases.push_back({"Border",
                     border(SimpleBorder()),
                     [](MainWindow& window) { return ImageSizeOf(window) == QSize(3200, 2200); },
                     {}});
    // The postage stamp's frame, whose perforations leave transparent holes in the photo.
    cases.push_back(
        {"Stamp border",
         border(StampBorder()),
         [](MainWindow& window) { return ImageSizeOf(window).width() > 3000 && !BorderShown(window); },
         {}});

    cases.push_back(
        {"Text",
         [](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "text", "text tool");
             // The new text and each letter typed into it: a step each.
             scenario.Add(
                 "the text panel shows",
                 [&window] { return PanelButtonUsable(*window, "TextToolsWidget", "toolButtonAddText"); },
                 [&scenario, &window] {
                     scenario.ExpectDialog(
                         "Zelbor::Tirvane::TirvaneText::TextEditDialog", [](QDialog& dialog) {
                             auto* edit =
                                 dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
                             ASSERT_NE(edit, nullptr);
                             TypeKeys(edit, QStringLiteral("ABC"));
                             Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
                         });
                     Click(PanelButton(*window, "TextToolsWidget", "toolButtonAddText"), "Add Text");
                 });
             scenario.Add(
                 "the typed text is on the photo",
                 [&window] {
                     const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
                     const std::vector<DovizIded::ShapeInfo> texts =
                         drawer ? drawer->GetShapes(DovizIded::ShapeTypeText)
                                : std::vector<DovizIded::ShapeInfo>();
                     return QApplication::activeModalWidget() == nullptr && texts.size() == 1 &&
                            texts.front()->ToTextInfo().RenderingSettings().text == "ABC";
                 },
                 [&window] { Click(ToolButton(*window, "adjust"), "adjust tool"); });
         },
         [](MainWindow& window) {
             auto* slider = window.findChild<AbstractSliderWidget*>(QStringLiteral("brightnessWidget"));
             return slider && slider->isVisible() && ShapeCountOf(window, DovizIded::ShapeTypeText) == 1;
         },
         {}});

    cases.push_back({"Collage",
                     [](Steps& scenario, MainWindow* const& window) {
                         // The layout's canvas, the photo in its first cell and a photo dropped on the
                         // second: steps of their own; leaving the tool asks whether to apply the collage.
                         AddTwoCellCollage(scenario, window, "the layout gallery shows",
                                           QDir(QDir::homePath()).filePath(QStringLiteral("flat.png")),
                                           QColor(30, 150, 220), "crop", "crop tool");
                     },
                     [](MainWindow& window) {
                         return ShapeCountOf(window, DovizIded::ShapeTypeCollage) == 0 &&
                                ImageSizeOf(window) == QSize(3264, 3264);
                     },
                     {}});

    cases.push_back({"Denoise",
                     [](Steps& scenario, MainWindow* const& window) {
                         AddOpenTool(scenario, window, "denoise", "denoise tool");
                         scenario.Add(
                             "the presets show",
                             [&window] { return DenoisePreset(*window, QStringLiteral("Illuminated Room")); },
                             [&window] {
                                 Click(DenoisePreset(*window, QStringLiteral("Illuminated Room")),
                                       "Illuminated Room");
                             });
                     },
                     [position](MainWindow& window) { return position(window) >= 1; },
                     {}});

    cases.push_back(
        {"Restoration",
         [](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "autoRestorer", "restoration tool");
             scenario.Add(
                 "the panel offers Restore",
                 [&window] { return PanelButtonUsable(*window, "AutoRestorerWidget", "restoreButton"); },
                 [&scenario, &window] {
                     // The photo is larger than the restorer takes: Yes to shrinking it.
                     scenario.Expect(QStringLiteral("Yes"));
                     Click(PanelButton(*window, "AutoRestorerWidget", "restoreButton"), "Restore");
                 });
         },
         [position](MainWindow& window) {
             return position(window) >= 1 && ImageSizeOf(window) != QSize(3000, 2000);
         },
         [] {
             return InstallStandInModels(
                 {{"half_1", "DeepRestorerEntire"}, {"colour_planes", "DeepChromatron"}});
         }});

    cases.push_back(
        {"Copy & paste",
         [view](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "copyPaste", "copy and paste tool");
             const auto pastedCount = [&window] { return ShapeCountOf(*window, DovizIded::ShapeTypePixmap); };
             scenario.Add(
                 "the copy and paste tool is current",
                 [&window] {
                     auto* panel = window->findChild<QWidget*>(QStringLiteral("CopyPasteToolWidget"));
                     return panel && panel->isVisible();
                 },
                 [&window, view] { DragOverPhoto(view(*window), QPointF(0.1, 0.1), QPointF(0.3, 0.3)); });
             scenario.Add(
                 "an area is selected", [&window] { return EditEnabled(*window, QStringLiteral("Copy")); },
                 [&window] {
                     Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Copy")), "Copy");
                 });
             scenario.Add(
                 "the area is on the clipboard",
                 [&window] { return EditEnabled(*window, QStringLiteral("Paste")); },
                 [&window] {
                     Trigger(MenuAction(*window->Form().menuEdit, QStringLiteral("Paste")), "Paste");
                 });
             scenario.Add(
                 "the copy is pasted",
                 [&window, pastedCount, view] {
                     const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
                     if (pastedCount() != 1 ||
                         std::abs(drawer->GetShapes(DovizIded::ShapeTypePixmap).front()->position.x - 0.5) >=
                             0.02)
                         return false;
                     // The pending copy's item shows on the scene (its close button with it): the drag
                     // takes hold of it.
                     for (QGraphicsItem* item : view(*window)->scene()->items()) {
                         auto* proxy = dynamic_cast<QGraphicsProxyWidget*>(item);
                         if (proxy && proxy->isVisible() && proxy->widget() &&
                             proxy->widget()->objectName() == QStringLiteral("CloseItemButton"))
                             return true;
                     }
                     return false;
                 },
                 [&window, view] { DragOverPhoto(view(*window), QPointF(0.5, 0.5), QPointF(0.75, 0.75)); });
             scenario.Add(
                 "the copy is moved",
                 [&window, pastedCount] {
                     const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
                     return pastedCount() == 1 &&
                            std::abs(drawer->GetShapes(DovizIded::ShapeTypePixmap).front()->position.x -
                                     0.75) < 0.02;
                 },
                 [&window] {
                     Click(PanelButton(*window, "CopyPasteToolWidget", "applyToolButton"), "Apply");
                 });
         },
         [position](MainWindow& window) {
             return ShapeCountOf(window, DovizIded::ShapeTypePixmap) == 0 && position(window) >= 3;
         },
         {}});

    cases.push_back(
        {"Rotate",
         [](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "rotate", "rotate tool");
             scenario.Add(
                 "the rotate panel shows",
                 [&window] { return PanelButtonUsable(*window, "RotateToolsWidget", "rotateRightButton"); },
                 [&window] {
                     Click(PanelButton(*window, "RotateToolsWidget", "rotateRightButton"),
                           "Rotate Clockwise");
                 });
         },
         [](MainWindow& window) { return ImageSizeOf(window) == QSize(2000, 3000); },
         {}});

    cases.push_back({"Effects",
                     [](Steps& scenario, MainWindow* const& window) {
                         const QString filter = QStringLiteral("Monet");
                         AddOpenTool(scenario, window, "effects", "filters tool");
                         const auto usable = [&window, filter](const char* name) {
                             QAbstractButton* button = TileChild<QAbstractButton>(*window, filter, name);
                             return button && button->isVisible() && button->isEnabled();
                         };
                         scenario.Add(
                             "the gallery shows Monet", [usable] { return usable("activateButton"); },
                             [&window, filter] {
                                 Click(TileChild<QAbstractButton>(*window, filter, "activateButton"),
                                       "Monet");
                             });
                         scenario.Add(
                             "Monet is tried",
                             [&window, filter, usable] {
                                 QSlider* slider = TileChild<QSlider>(*window, filter, "intensitySlider");
                                 return usable("applyBtn") && slider && slider->isVisible();
                             },
                             [&window, filter] {
                                 // The intensity dragged to 50, as the mouse does.
                                 QSlider* slider = TileChild<QSlider>(*window, filter, "intensitySlider");
                                 emit slider->sliderPressed();
                                 slider->setValue(50);
                                 emit slider->sliderReleased();
                             });
                         scenario.Add(
                             "the intensity is 50",
                             [&window] {
                                 const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
                                 return drawer && drawer->GetCurrentPosition() == 2;
                             },
                             [&window, filter] {
                                 Click(TileChild<QAbstractButton>(*window, filter, "applyBtn"), "Apply");
                             });
                     },
                     [position](MainWindow& window) { return position(window) >= 3; },
                     {}});

    cases.push_back(
        {"Resize",
         [](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "resize", "resize tool");
             scenario.Add(
                 "the resize panel shows",
                 [&window] {
                     return PanelButton(*window, "ResizeToolsWidget", "presetButton2_1") != nullptr &&
                            PanelButtonUsable(*window, "ResizeToolsWidget", "additionalSizesButton");
                 },
                 [&window] { Click(PanelButton(*window, "ResizeToolsWidget", "presetButton2_1"), "50 %"); });
             scenario.Add(
                 "half the size set",
                 [&window] { return PanelButtonUsable(*window, "ResizeToolsWidget", "applyToolButton"); },
                 [&window] { Click(PanelButton(*window, "ResizeToolsWidget", "applyToolButton"), "Apply"); });
         },
         [](MainWindow& window) { return ImageSizeOf(window) == QSize(1500, 1000); },
         {}});

    return cases;
}

// Whether the document shows the photo as opened: its current picture is the opened one and no shape lies
// over it (a selection aside, which changes no pixel).
bool DocumentShowsThePhotoAsOpened(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    if (!drawer || drawer->GetShapeCount(DovizIded::ShapeTypeMask::ALL & ~DovizIded::ShapeTypeLasso) != 0)
        return false;
    const QImage current = Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame());
    return current.size() == QSize(3000, 2000) &&
           current == Util::ImageUtils::FrameToImage(drawer->GetUneditedFrame());
}

// One tool's action and Apply, then (with a file name) an export of the result to that file in the home
// folder, then one undo (the Edit menu's, which Ctrl+Z triggers): the view and the document show the photo
// before the action; one redo shows the result again, as it showed after the Apply. Run runs the program on
// the photo; before the window is made, beforeWindow runs the case's preparation.
void UndoOnceAfterTheApply(const OneUndoCase& one, const QString& exportName,
                           const std::function<void(EndToEndScenario&, MainWindow*&)>& run,
                           std::function<void()>& beforeWindow)
{
    SCOPED_TRACE(one.tool);
    std::string unavailable;
    beforeWindow = [&] {
        if (one.prepare)
            unavailable = one.prepare();
    };
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto drawer = [&] { return DrawerOf(*window); };
    SettledView settled([&] { return ViewGrid(*view()); });
    int appliedAt = -1;
    std::vector<QColor> appliedShows;
    const QString exported = QDir(QDir::homePath()).filePath(exportName);
    const auto state = [&] {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        return document ? "at step " + std::to_string(document->GetCurrentPosition()) + ", shapes " +
                              std::to_string(document->GetShapeCount(DovizIded::ShapeTypeMask::ALL))
                        : std::string("no document");
    };

    scenario.Add(
        "the window is made", [&] { return window != nullptr; },
        [&] {
            if (!unavailable.empty())
                QCoreApplication::exit(0);
        });
    one.act(scenario, window);
    scenario.Add(
        "applied",
        [&] {
            // The view settled on the result (a large result may show a blank canvas for a while first).
            return one.applied(*window) && EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   settled() && ViewShowsTheDocument(*window, settled.last);
        },
        [&] {
            appliedAt = drawer()->GetCurrentPosition();
            appliedShows = settled.last;
            settled.Forget();
            if (exportName.isEmpty())
                Undo(*window);
            else
                SaveAs(scenario, *window, exported, RudidUtil::FormatHelper::FORMAT_TIFF);
        },
        state);
    if (!exportName.isEmpty()) {
        scenario.Add(
            "the result is exported",
            [&] {
                return Saved(*window) && QFileInfo::exists(exported) &&
                       !window->Form().actionSave->isEnabled();
            },
            [&] {
                EXPECT_EQ(drawer()->GetCurrentPosition(), appliedAt) << "no step was added by the export";
                const QImage written(exported);
                EXPECT_EQ(written.size(), ImageSizeOf(*window));
                Undo(*window);
            },
            state);
    }
    scenario.Add(
        "one undo shows the photo before the action",
        [&] {
            return EditEnabled(*window, QStringLiteral("Redo changes")) && !BorderShown(*window) &&
                   DocumentShowsThePhotoAsOpened(*window) && settled() && ViewShowsThePhotoAsOpened(*view());
        },
        [&] {
            settled.Forget();
            Redo(*window);
        },
        [&] {
            std::string shown;
            for (const QColor& sample : settled.last)
                shown += " " + (sample.isValid() ? sample.name().toStdString() : std::string("-"));
            return state() + "; the view shows" + shown + (BorderShown(*window) ? ", a border over it" : "");
        });
    scenario.Add(
        "one redo shows the result",
        [&] {
            return drawer()->GetCurrentPosition() == appliedAt && settled() &&
                   SameSamples(settled.last, appliedShows);
        },
        [] { QCoreApplication::exit(0); },
        [&] {
            return state() + " (applied at step " + std::to_string(appliedAt) + "); the view's samples " +
                   SampleDifferences(settled.last, appliedShows);
        });

    run(scenario, window);
    beforeWindow = nullptr;
    if (!unavailable.empty()) {
        std::cout << one.tool << " left out: " << unavailable << std::endl;
        return;
    }
    EXPECT_FALSE(scenario.done.empty());
    if (!scenario.done.empty()) {
        EXPECT_EQ(scenario.done.back(), "one redo shows the result");
    }
}

// Every tool: its action and Apply, then one undo (the Edit menu's, which Ctrl+Z triggers) shows the photo
// before the action, in the view and in the document; one redo shows the result again, as it showed after
// the Apply.
TEST_F(EndToEnd, OneUndoAfterApplyShowsThePhotoBeforeTheActionInEveryTool)
{
    const auto run = [this](EndToEndScenario& scenario, MainWindow*& window) {
        RunOnThePhoto(scenario, window);
    };
    for (const OneUndoCase& one : OneUndoCases())
        UndoOnceAfterTheApply(one, QString(), run, m_beforeWindow);
}

// The tools whose result lies over the photo until it is applied (a border, a text, a collage, a pasted
// copy): their Apply, an export of the result as TIFF, then one undo shows the photo before the action in
// the view too, and one redo the result.
TEST_F(EndToEnd, OneUndoAfterApplyAndAnExportShowsThePhotoBeforeTheAction)
{
    const auto run = [this](EndToEndScenario& scenario, MainWindow*& window) {
        RunOnThePhoto(scenario, window);
    };
    const std::set<std::string> overlaid = {"Border", "Stamp border", "Text", "Collage", "Copy & paste"};
    int exports = 0;
    for (const OneUndoCase& one : OneUndoCases()) {
        // A file of its own for each: the home folder is the same for every case.
        if (overlaid.count(one.tool) != 0)
            UndoOnceAfterTheApply(one, QStringLiteral("exported%1.tif").arg(++exports), run, m_beforeWindow);
    }
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
