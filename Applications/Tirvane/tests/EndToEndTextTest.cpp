// The editor end to end: the text tool.
#include "EndToEndToolSteps.h"

#include <QTabBar>

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {
namespace {

// Sends a new text on the text tool's channel, as the text panel's Add Text does.
class TextAdder : public QObject
{
    Q_OBJECT

public:
    TextAdder()
    {
        Util::ObjectsConnector::registerEmitter(QStringLiteral("TEXT_ITEM_ADD"), this,
                                                "2addTextItem(const DovizIded::ShapeInfo&)");
    }

signals:
    void addTextItem(const DovizIded::ShapeInfo& record);
};

// Whether the text tool's panel shows.
bool TextToolShows(MainWindow& window)
{
    auto* panel = window.findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
    return panel && panel->isVisible();
}

// A new text in white Cantarell of 96 at a fraction of the photo, outlined in black where asked, sent as
// Add Text sends it.
void SendNewText(TextAdder& adder, double x, double y, bool outlined)
{
    DovizIded::TextInfo record(DovizIded::IToolsId::Text);
    auto& values = record.RenderingSettings();
    values.fontFamily = "Cantarell";
    values.fontSize = 96;
    values.textColor = Proc::Color(255, 255, 255, 255);
    if (outlined) {
        values.outlineThickness = 0.5;
        values.outlineColor = Proc::Color(0, 0, 0, 255);
    }
    values.backgroundColor = Proc::Color(0, 0, 0, 0);
    record.position.x = x;
    record.position.y = y;
    emit adder.addTextItem(DovizIded::ShapeInfo(record));
}

// The text dialog's box for the text, and its OK.
QPlainTextEdit* TextBoxOf(QDialog& dialog)
{
    return dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
}

void ConfirmTheText(QDialog& dialog)
{
    Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
}

TEST_F(EndToEnd, AddsATextTypesItMovesItUndoesRedoesAndSavesOnlyTheText)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    TextAdder adder;

    const auto texts = [&] {
        const std::shared_ptr<IWorkspaceController> open = window->GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = open ? open->GetTirvaneDrawer() : nullptr;
        return drawer ? drawer->GetShapes(DovizIded::ShapeTypeText) : std::vector<DovizIded::ShapeInfo>();
    };
    const auto textAt = [&](const std::string& text, double x, double y) {
        const std::vector<DovizIded::ShapeInfo> shapes = texts();
        return shapes.size() == 1 && shapes[0]->ToTextInfo().RenderingSettings().text == text &&
               std::abs(shapes[0]->position.x - x) < 0.02 && std::abs(shapes[0]->position.y - y) < 0.02;
    };
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
    // A shape's group stands on the view at the point (in fractions of the photo): the document holds the
    // text before its group is on the scene, and a drag there before would miss it.
    const auto groupAt = [&](QPointF fraction) {
        const QRectF photo = view()->sceneRect();
        const QPointF point(photo.left() + photo.width() * fraction.x(),
                            photo.top() + photo.height() * fraction.y());
        for (QGraphicsItem* item : view()->scene()->items(point)) {
            for (QGraphicsItem* up = item; up; up = up->parentItem()) {
                if (dynamic_cast<IShapeGroup*>(up) && up->isVisible())
                    return true;
            }
        }
        return false;
    };
    // The text's rectangle on the photo, in its pixels, as the document holds it.
    QRectF area;

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text tool is current", [&] { return TextToolShows(*window); },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [](QDialog& dialog) {
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("ABC"));
                EXPECT_EQ(edit->toPlainText(), QStringLiteral("ABC"));
                ConfirmTheText(dialog);
            });
            SendNewText(adder, 0.25, 0.25, true);
        });
    scenario.Add(
        "the typed text is on the photo",
        [&] { return noModal() && textAt("ABC", 0.25, 0.25) && groupAt(QPointF(0.25, 0.25)); },
        [&] { DragOverPhoto(view(), QPointF(0.25, 0.25), QPointF(0.75, 0.25)); });
    scenario.Add(
        "the text moved into the top right quadrant", [&] { return textAt("ABC", 0.75, 0.25); },
        [&] { Undo(*window); });
    scenario.Add(
        "the move undone",
        [&] { return textAt("ABC", 0.25, 0.25) && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "the move redone",
        [&] { return textAt("ABC", 0.75, 0.25) && window->Form().actionSave->isEnabled(); },
        [&] {
            const DovizIded::ShapeInfo text = texts().front();
            const auto& values = text->ToTextInfo().RenderingSettings();
            area = QRectF(text->position.x * QuadrantPhoto::uprightWidth - values.width / 2,
                          text->position.y * QuadrantPhoto::uprightHeight - values.height / 2, values.width,
                          values.height);
            SaveOverTheFile(scenario, *window);
        });
    scenario.Add(
        "the text is saved", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            ASSERT_TRUE(QRectF(1500, 0, 1500, 1000).contains(area)) << area.x() << ", " << area.y();
            int white = 0;
            int black = 0;
            const QRect inside = area.toRect();
            for (int y = inside.top(); y <= inside.bottom(); y += 2) {
                for (int x = inside.left(); x <= inside.right(); x += 2) {
                    const QColor seen = image.pixelColor(x, y);
                    white += NearColour(seen, Qt::white);
                    black += std::max({seen.red(), seen.green(), seen.blue()}) < 40;
                }
            }
            EXPECT_GT(white, 200);
            EXPECT_GT(black, 50);
            // Around the text only the quadrant's colour: no frame, grip or button went into the file.
            const QRect around = area.adjusted(-40, -40, 40, 40).toRect();
            int foreign = 0;
            for (int x = around.left(); x <= around.right(); x += 3) {
                for (const int y : {around.top(), around.bottom()})
                    foreign += !NearColour(image.pixelColor(x, y), colours[1]);
            }
            for (int y = around.top(); y <= around.bottom(); y += 3) {
                for (const int x : {around.left(), around.right()})
                    foreign += !NearColour(image.pixelColor(x, y), colours[1]);
            }
            EXPECT_EQ(foreign, 0);
            // The top left quadrant, where the text was first, is whole.
            int changed = 0;
            for (int y = 20; y < 980; y += 10)
                for (int x = 20; x < 1180; x += 10)
                    changed += !NearColour(image.pixelColor(x, y), colours[0]);
            EXPECT_EQ(changed, 0);
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 7u);
}

// Ctrl+Q, typed as the keyboard sends it (through the shortcut map) to whatever has the focus, quits right
// after a text was added, while it is the current item, by the same way as File > Exit: it asks about the
// unsaved text first, and Cancel keeps the window and the text. The text's dialog gives the keyboard back
// to the window when it closes, at once: the key is pressed before the system's news of the activation
// arrives. Ctrl+Z inside the text being typed undoes the typing, not the document.
TEST_F(EndToEnd, CtrlQQuitsWhileATextIsTheCurrentItem)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    TextAdder adder;
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto texts = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? drawer->GetShapes(DovizIded::ShapeTypeText) : std::vector<DovizIded::ShapeInfo>();
    };
    const auto focusState = [&] {
        QWidget* focus = QApplication::focusWidget();
        QWidget* active = QApplication::activeWindow();
        QGraphicsItem* item = view()->scene() ? view()->scene()->focusItem() : nullptr;
        return std::string("texts ") + std::to_string(texts().size()) + ", focus " +
               (focus ? focus->metaObject()->className() : "none") + ", active window " +
               (active ? active->metaObject()->className() : "none") + ", focus item " +
               (item ? typeid(*item).name() : "none") + ", boxes " + std::to_string(scenario.boxes.size());
    };
    // The key goes where the keyboard sends it: the focus widget of the window in front, as the system
    // keeps it (nothing here makes the window active).
    const auto pressCtrlQ = [&] {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, Qt::Key_Q, Qt::ControlModifier);
    };

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text tool is current", [&] { return TextToolShows(*window); },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [&](QDialog& dialog) {
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("AB"));
                // Ctrl+Z in the text being typed takes back the typing, not a step of the document (which
                // follows the typed text with steps of its own).
                const int before = DrawerOf(*window)->GetCurrentPosition();
                QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(edit->toPlainText(), QString());
                EXPECT_GE(DrawerOf(*window)->GetCurrentPosition(), before);
                TypeKeys(edit, QStringLiteral("QQ"));
                ConfirmTheText(dialog);
            });
            SendNewText(adder, 0.5, 0.5, false);
        });
    // The text stays chosen once its dialog is closed: Ctrl+Q is pressed at once, as a user does.
    scenario.Add(
        "the text is on the photo, chosen",
        [&] {
            const std::vector<DovizIded::ShapeInfo> shown = texts();
            return QApplication::activeModalWidget() == nullptr && shown.size() == 1 &&
                   shown.front()->ToTextInfo().RenderingSettings().text == "QQ";
        },
        [&] {
            scenario.Expect(QStringLiteral("Cancel"));
            pressCtrlQ();
        },
        focusState);
    scenario.Add(
        "Cancel kept the window with the text",
        [&] { return scenario.boxes.size() == 1 && window->isVisible() && texts().size() == 1; },
        [&] {
            scenario.Expect(QStringLiteral("Discard"));
            pressCtrlQ();
        },
        focusState);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 4u);
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    EXPECT_EQ(scenario.boxes, (std::vector<std::string>{unsaved, unsaved}));
}

// The colour of the test photo at an upright pixel, or nothing within a few pixels of a colour's edge.
std::optional<QColor> PhotoColourAt(int x, int y)
{
    const auto colours = QuadrantPhoto::Colours();
    const int w = QuadrantPhoto::uprightWidth;
    const int h = QuadrantPhoto::uprightHeight;
    constexpr int margin = 12;
    for (const int edge : {w / 2, w * 2 / 5, w * 3 / 5})
        if (std::abs(x - edge) < margin)
            return std::nullopt;
    for (const int edge : {h / 2, h * 2 / 5, h * 3 / 5})
        if (std::abs(y - edge) < margin)
            return std::nullopt;
    if (x >= w * 2 / 5 && x < w * 3 / 5 && y >= h * 2 / 5 && y < h * 3 / 5)
        return colours[4];
    return colours[(y >= h / 2 ? 2 : 0) + (x >= w / 2 ? 1 : 0)];
}

// How many samples outside the rectangle (grown by a margin) differ from the photo.
int ForeignOutside(const QImage& image, const QRectF& area)
{
    const QRectF kept = area.adjusted(-40, -40, 40, 40);
    int foreign = 0;
    for (int y = 5; y < image.height(); y += 25) {
        for (int x = 5; x < image.width(); x += 25) {
            const std::optional<QColor> expected = PhotoColourAt(x, y);
            if (expected && !kept.contains(x, y))
                foreign += !NearColour(image.pixelColor(x, y), *expected);
        }
    }
    return foreign;
}

// The text tool from its panel, as a new user works it: the text button, a font, Add Text, "ABC" typed
// in the dialog, saved; Remove All, undone and redone, saved again.
TEST_F(EndToEnd, AddsATextFromThePanelInAChosenFontRemovesAllAndSaves)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto texts = [&] {
        const std::shared_ptr<IWorkspaceController> open = window->GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = open ? open->GetTirvaneDrawer() : nullptr;
        return drawer ? drawer->GetShapes(DovizIded::ShapeTypeText) : std::vector<DovizIded::ShapeInfo>();
    };
    const auto panel = [&] { return window->findChild<QWidget*>(QStringLiteral("TextToolsWidget")); };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* shown = panel();
        return shown ? shown->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto fonts = [&]() -> QComboBox* {
        QWidget* shown = panel();
        return shown ? shown->findChild<QComboBox*>(QStringLiteral("comboBoxFontFamily")) : nullptr;
    };
    const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
    // The text's rectangle on the photo, in its pixels, as the document holds it.
    QRectF area;
    // Samples of the text's rectangle in the first saved file that are near white.
    const auto whiteInside = [&](const QImage& image) {
        int white = 0;
        const QRect inside = area.toRect();
        for (int y = inside.top(); y <= inside.bottom(); y += 2)
            for (int x = inside.left(); x <= inside.right(); x += 2)
                white += std::min({image.pixelColor(x, y).red(), image.pixelColor(x, y).green(),
                                   image.pixelColor(x, y).blue()}) > 225;
        return white;
    };

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text panel shows its fonts",
        [&] {
            QComboBox* box = fonts();
            return panel() && panel()->isVisible() && box && box->findText(QStringLiteral("Comfortaa")) >= 0;
        },
        [&] {
            QComboBox* box = fonts();
            box->setCurrentIndex(box->findText(QStringLiteral("Comfortaa")));
            EXPECT_EQ(box->currentText(), QStringLiteral("Comfortaa"));
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [](QDialog& dialog) {
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("ABC"));
                ConfirmTheText(dialog);
            });
            Click(panelButton("toolButtonAddText"), "Add Text");
        });
    scenario.Add(
        "the typed text is on the photo in the chosen font",
        [&] {
            const std::vector<DovizIded::ShapeInfo> shapes = texts();
            return noModal() && shapes.size() == 1 &&
                   shapes[0]->ToTextInfo().RenderingSettings().text == "ABC" &&
                   window->Form().actionSave->isEnabled();
        },
        [&] {
            const DovizIded::ShapeInfo text = texts().front();
            const auto& values = text->ToTextInfo().RenderingSettings();
            EXPECT_EQ(values.fontFamily, "Comfortaa");
            area = QRectF(text->position.x * QuadrantPhoto::uprightWidth - values.width / 2,
                          text->position.y * QuadrantPhoto::uprightHeight - values.height / 2, values.width,
                          values.height);
            SaveOverTheFile(scenario, *window);
        });
    scenario.Add(
        "the text is saved", [&] { return Saved(*window) && panelButton("toolButtonRemoveAll"); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            EXPECT_GT(whiteInside(image), 100);
            EXPECT_EQ(ForeignOutside(image, area), 0);
            QAbstractButton* removeAll = panelButton("toolButtonRemoveAll");
            EXPECT_TRUE(removeAll->isEnabled());
            Click(removeAll, "Remove All");
        });
    scenario.Add(
        "every text is removed",
        [&] { return texts().empty() && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] { Undo(*window); });
    scenario.Add(
        "the removal undone",
        [&] { return texts().size() == 1 && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "the removal redone", [&] { return texts().empty() && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the photo is saved without the text", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto();
            EXPECT_EQ(whiteInside(image), 0);
            EXPECT_EQ(ForeignOutside(image, QRectF()), 0);
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 8u);
}

// Where a text's centre lies on the photo, in fractions of it, and its turn in degrees.
struct TextPlace
{
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
};

// The text tool's texts of the open document; none without one.
std::vector<DovizIded::ShapeInfo> TextsOf(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    return drawer ? drawer->GetShapes(DovizIded::ShapeTypeText) : std::vector<DovizIded::ShapeInfo>();
}

// Whether the document holds one text of that content at the place.
bool TextAt(MainWindow& window, const std::string& text, const TextPlace& place)
{
    const std::vector<DovizIded::ShapeInfo> shapes = TextsOf(window);
    if (shapes.size() != 1 || shapes[0]->ToTextInfo().RenderingSettings().text != text)
        return false;
    const double turn = std::remainder(shapes[0]->position.angle - place.angle, 360.0);
    return std::abs(shapes[0]->position.x - place.x) < 0.005 &&
           std::abs(shapes[0]->position.y - place.y) < 0.005 && std::abs(turn) < 0.01;
}

// Whether a shape's group shows on the view at a point given in fractions of the photo.
bool GroupShownAt(MainWindow& window, QPointF fraction)
{
    auto* view = window.findChild<WorkspaceView*>();
    if (!view || !view->scene())
        return false;
    const QRectF photo = view->sceneRect();
    const QPointF point(photo.left() + photo.width() * fraction.x(),
                        photo.top() + photo.height() * fraction.y());
    for (QGraphicsItem* item : view->scene()->items(point)) {
        for (QGraphicsItem* up = item; up; up = up->parentItem()) {
            if (dynamic_cast<IShapeGroup*>(up) && up->isVisible())
                return true;
        }
    }
    return false;
}

// The text "TOPLEFT" near the top left of the photo follows the photo through a clockwise turn (and its
// undo and redo), a flip, a square crop and a resize to half the size, on the document and on the view;
// the saved file shows it where the photo's changes put it, turned with the photo.
TEST_F(EndToEnd, TheTextFollowsThePhotoThroughTurnFlipCropAndResizeAndIsSavedThere)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    TextAdder adder;

    const auto panelButton = [&](const char* panelName, const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QString::fromLatin1(panelName));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    const auto enabled = [&](const char* panelName, const char* name) {
        QAbstractButton* button = panelButton(panelName, name);
        return button && button->isEnabled();
    };
    const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
    // The text's expected place after each change of the photo, and whether the document and the view
    // show it there.
    TextPlace place{0.4, 0.3, 0.0};
    const auto followed = [&](QSize size) {
        return ImageSizeOf(*window) == size && TextAt(*window, "TOPLEFT", place) &&
               GroupShownAt(*window, QPointF(place.x, place.y)) && window->Form().actionSave->isEnabled();
    };
    // The settings of the latest step's effect of a kind (FlipSettings, CropSettings), as the photo got
    // them; none when the latest step has no such effect.
    const auto latest = [&](auto* kind) {
        using Kind = std::remove_const_t<std::remove_pointer_t<decltype(kind)>>;
        std::optional<std::decay_t<decltype(std::declval<const Kind&>().GetSettings())>> found;
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        const DovizIded::SettingsCore settings = drawer->GetSettingsCore(-1);
        for (const auto& effect : settings.GetEffectsSettings().GetEffects()) {
            if (const auto* typed = dynamic_cast<const Kind*>(effect.get()))
                found = typed->GetSettings();
        }
        return found;
    };

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text tool is current", [&] { return TextToolShows(*window); },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [](QDialog& dialog) {
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("TOPLEFT"));
                ConfirmTheText(dialog);
            });
            SendNewText(adder, place.x, place.y, true);
        });
    scenario.Add(
        "the text is on the photo near its top left",
        [&] { return noModal() && followed(QSize(3000, 2000)); },
        [&] { Click(ToolButton(*window, "rotate"), "rotate tool"); });
    scenario.Add(
        "the rotate panel is shown", [&] { return enabled("RotateToolsWidget", "rotateRightButton"); },
        [&] {
            // A clockwise quarter turn takes (x, y) of a 3000 x 2000 photo to (2000 - y, x): (1200, 600)
            // to (1400, 1200) of 2000 x 3000.
            place = {0.7, 0.4, 90.0};
            Click(panelButton("RotateToolsWidget", "rotateRightButton"), "Rotate Clockwise");
        });
    scenario.Add(
        "the text turned with the photo", [&] { return followed(QSize(2000, 3000)); },
        [&] {
            place = {0.4, 0.3, 0.0};
            Undo(*window);
        });
    scenario.Add(
        "undone, the text is back at the top left", [&] { return followed(QSize(3000, 2000)); },
        [&] {
            place = {0.7, 0.4, 90.0};
            Redo(*window);
        });
    scenario.Add(
        "redone, the text turned again", [&] { return followed(QSize(2000, 3000)); },
        [&] { Click(panelButton("RotateToolsWidget", "horizontalFlipButton"), "Horizontal flip"); });
    scenario.Add(
        "flipped", [&] { return latest(static_cast<DovizIded::FlipSettings*>(nullptr)).has_value(); },
        [&] {
            const Proc::SettingsEffectFlip flip = *latest(static_cast<DovizIded::FlipSettings*>(nullptr));
            ASSERT_TRUE(flip.Horizontal != flip.Vertical);
            // A mirror reverses the text's turn; the text keeps reading the right way round.
            place = {flip.Horizontal ? 1.0 - place.x : place.x, flip.Vertical ? 1.0 - place.y : place.y,
                     -90.0};
        });
    scenario.Add(
        "the text flipped with the photo", [&] { return followed(QSize(2000, 3000)); },
        [&] { Click(ToolButton(*window, "crop"), "crop tool"); });
    scenario.Add(
        "the crop panel shows", [&] { return enabled("CropToolsWidget", "presetButton1"); },
        [&] { Click(panelButton("CropToolsWidget", "presetButton1"), "Square"); });
    scenario.Add(
        "a square frame", [&] { return enabled("CropToolsWidget", "applyToolButton"); },
        [&] { Click(panelButton("CropToolsWidget", "applyToolButton"), "Apply"); });
    scenario.Add(
        "cropped", [&] { return latest(static_cast<DovizIded::CropSettings*>(nullptr)).has_value(); },
        [&] {
            const Proc::SettingsEffectCrop crop = *latest(static_cast<DovizIded::CropSettings*>(nullptr));
            ASSERT_EQ(crop.Width, 2000u);
            ASSERT_EQ(crop.Height, 2000u);
            place.x = (place.x * 2000 - crop.X) / 2000.0;
            place.y = (place.y * 3000 - crop.Y) / 2000.0;
            ASSERT_GT(place.y, 0.2) << "the square keeps the text";
        });
    scenario.Add(
        "the text kept its place on the photo's pixels", [&] { return followed(QSize(2000, 2000)); },
        [&] { Click(ToolButton(*window, "resize"), "resize tool"); });
    scenario.Add(
        "the resize panel shows", [&] { return enabled("ResizeToolsWidget", "presetButton2_1"); },
        [&] { Click(panelButton("ResizeToolsWidget", "presetButton2_1"), "50 %"); });
    scenario.Add(
        "half the size set", [&] { return enabled("ResizeToolsWidget", "applyToolButton"); },
        [&] { Click(panelButton("ResizeToolsWidget", "applyToolButton"), "Apply"); });
    scenario.Add(
        "the text shrank with the photo",
        [&] {
            const std::vector<DovizIded::ShapeInfo> shapes = TextsOf(*window);
            return followed(QSize(1000, 1000)) && shapes[0]->ToTextInfo().RenderingSettings().fontSize == 48;
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(1000, 1000));
            const DovizIded::ShapeInfo text = TextsOf(*window).front();
            const auto& values = text->ToTextInfo().RenderingSettings();
            // The text stands on its side: its long side runs from top to bottom.
            const QPointF centre(place.x * 1000, place.y * 1000);
            const QRectF area(centre.x() - values.height / 2, centre.y() - values.width / 2, values.height,
                              values.width);
            int whiteInside = 0;
            int whiteOutside = 0;
            for (int y = 0; y < 1000; y += 2) {
                for (int x = 0; x < 1000; x += 2) {
                    const bool white = std::min({qRed(saved.pixel(x, y)), qGreen(saved.pixel(x, y)),
                                                 qBlue(saved.pixel(x, y))}) > 225;
                    (area.adjusted(-4, -4, 4, 4).contains(x, y) ? whiteInside : whiteOutside) += white;
                }
            }
            EXPECT_GT(whiteInside, 50)
                << area.x() << ", " << area.y() << " " << area.width() << " x " << area.height();
            EXPECT_EQ(whiteOutside, 0);
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 17u);
}

// Escape in a new text's box keeps what was typed and never makes the box's prompt "Double click to edit"
// the text: Add Text and Escape at once takes the new text back, from the document and from the view (its
// prompt does not stay drawn over the photo), and a turn of the photo saved afterwards shows no prompt;
// Add Text, "abc" typed and Escape keeps "abc". Each step after Add Text waits for the box to have been
// answered, as the user does: the new text is in the document before its box opens.
TEST_F(EndToEnd, EscapeInANewTextsBoxKeepsWhatWasTypedAndItsPromptNeverReachesThePhoto)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto panelButton = [&](const char* panelName, const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QString::fromLatin1(panelName));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
    const auto texts = [&] {
        std::vector<std::string> found;
        for (const DovizIded::ShapeInfo& text : TextsOf(*window))
            found.push_back(text->ToTextInfo().RenderingSettings().text);
        return found;
    };
    // The new texts' boxes answered so far.
    std::size_t answered = 0;
    // Types into the new text's box, then presses Escape in it.
    const auto typeAndEscape = [&](const QString& typed, std::size_t textsAfter) {
        scenario.ExpectDialog(
            "Zelbor::Tirvane::TirvaneText::TextEditDialog", [&, typed, textsAfter](QDialog& dialog) {
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                // The user types into a text that shows on the photo: the new text is in the document first.
                ASSERT_TRUE(QTest::qWaitFor([&] { return texts().size() == textsAfter; }, 60000));
                EXPECT_EQ(edit->toPlainText(), QString()) << "the prompt is no text to edit";
                TypeKeys(edit, typed);
                QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(edit, &press);
                QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
                QApplication::sendEvent(edit, &release);
                ++answered;
            });
        Click(panelButton("TextToolsWidget", "toolButtonAddText"), "Add Text");
    };

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text panel shows",
        [&] { return panelButton("TextToolsWidget", "toolButtonAddText") != nullptr; },
        [&] { typeAndEscape(QString(), 1); });
    scenario.Add(
        "the new text is taken back",
        [&] {
            return answered == 1 && noModal() && texts().empty() && !GroupShownAt(*window, QPointF(0.5, 0.5));
        },
        [&] { Click(ToolButton(*window, "rotate"), "rotate tool"); });
    scenario.Add(
        "the rotate panel is shown",
        [&] { return panelButton("RotateToolsWidget", "rotateRightButton") != nullptr; },
        [&] { Click(panelButton("RotateToolsWidget", "rotateRightButton"), "Rotate Clockwise"); });
    scenario.Add(
        "turned",
        [&] { return ImageSizeOf(*window) == QSize(2000, 3000) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(2000, 3000));
            int foreign = 0;
            for (int y = 5; y < 3000; y += 25) {
                for (int x = 5; x < 2000; x += 25) {
                    // The turned photo's pixel (x, y) is the upright one's (y, 2000 - 1 - x).
                    const std::optional<QColor> expected = PhotoColourAt(y, 2000 - 1 - x);
                    foreign += expected && !NearColour(saved.pixelColor(x, y), *expected);
                }
            }
            EXPECT_EQ(foreign, 0) << "the prompt is not in the photo";
            Click(ToolButton(*window, "text"), "text tool");
        });
    scenario.Add(
        "the text panel shows again",
        [&] { return panelButton("TextToolsWidget", "toolButtonAddText") != nullptr; },
        [&] { typeAndEscape(QStringLiteral("abc"), 1); });
    scenario.Add(
        "what was typed is kept",
        [&] { return answered == 2 && noModal() && texts() == std::vector<std::string>{"abc"}; },
        [&] { CloseDiscarding(scenario, *window); },
        [&] {
            std::string shown = noModal() ? "no dialog; texts:" : "a dialog open; texts:";
            for (const std::string& text : texts())
                shown += " \"" + text + "\"";
            return shown;
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 8u);
}

// A left-button double click on the photo shown in view, at a fraction of it, as the mouse makes it.
void DoubleClickOnPhoto(QGraphicsView* view, QPointF at)
{
    QWidget* viewport = view->viewport();
    const QRectF photo = view->sceneRect();
    const QPoint point = view->mapFromScene(
        QPointF(photo.left() + photo.width() * at.x(), photo.top() + photo.height() * at.y()));
    const auto send = [viewport, point](QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(point), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
    send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, Qt::NoButton);
}

// A text as the document holds it or as the view shows it: its content and its centre in fractions of
// the photo.
struct PlacedText
{
    std::string text;
    double x = 0.0;
    double y = 0.0;
};

std::string Describe(const std::vector<PlacedText>& texts)
{
    std::string shown;
    for (const PlacedText& text : texts)
        shown += " \"" + text.text + "\" at (" + std::to_string(text.x) + ", " + std::to_string(text.y) + ")";
    return shown.empty() ? " none" : shown;
}

// Whether the texts are the expected ones (in any order), each within a hair of its place.
bool SameTexts(std::vector<PlacedText> seen, std::vector<PlacedText> expected)
{
    if (seen.size() != expected.size())
        return false;
    const auto byText = [](const PlacedText& a, const PlacedText& b) { return a.text < b.text; };
    std::sort(seen.begin(), seen.end(), byText);
    std::sort(expected.begin(), expected.end(), byText);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        if (seen[i].text != expected[i].text || std::abs(seen[i].x - expected[i].x) > 0.005 ||
            std::abs(seen[i].y - expected[i].y) > 0.005)
            return false;
    }
    return true;
}

// Two texts added from the panel, "Hello" and "World", the second dragged lower; "Hello" double clicked,
// End and "XYZ" typed: the edited text alone changes, on the document and on the view (no second group
// shows its old text, and "World" keeps its content and place). One undo takes back the last key; the
// saved file shows exactly the two texts on the view; Remove All leaves no text on the view.
TEST_F(EndToEnd, EditingOneTextKeepsTheOthersOnTheViewTheFileAndThroughRemoveAll)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
    const auto documentTexts = [&] {
        std::vector<PlacedText> found;
        for (const DovizIded::ShapeInfo& text : TextsOf(*window))
            found.push_back(
                {text->ToTextInfo().RenderingSettings().text, text->position.x, text->position.y});
        return found;
    };
    // The texts that the view shows: every visible text group on the scene.
    const auto shownTexts = [&] {
        std::vector<PlacedText> found;
        for (QGraphicsItem* item : view()->scene()->items()) {
            auto* group = dynamic_cast<IShapeGroup*>(item);
            if (!group || !item->isVisible() ||
                group->GetSettings().GetShapeType() != DovizIded::ShapeTypeText)
                continue;
            const DovizIded::ShapeInfoBase& record = group->GetSettings();
            found.push_back(
                {record.ToTextInfo().RenderingSettings().text, record.position.x, record.position.y});
        }
        return found;
    };
    const auto both = [&](const std::vector<PlacedText>& expected) {
        return SameTexts(documentTexts(), expected) && SameTexts(shownTexts(), expected);
    };
    const auto state = [&] {
        return std::string("document:") + Describe(documentTexts()) + "; view:" + Describe(shownTexts());
    };
    const auto typeInNewText = [&](const QString& typed) {
        scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [typed](QDialog& dialog) {
            auto* edit = TextBoxOf(dialog);
            ASSERT_NE(edit, nullptr);
            TypeKeys(edit, typed);
            ConfirmTheText(dialog);
        });
        Click(panelButton("toolButtonAddText"), "Add Text");
    };
    PlacedText hello;
    PlacedText world;
    // The texts' rectangles on the photo, in its pixels, as the document holds them when saved.
    std::vector<QRectF> areas;

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text panel shows", [&] { return panelButton("toolButtonAddText") != nullptr; },
        [&] { typeInNewText(QStringLiteral("Hello")); });
    scenario.Add(
        "\"Hello\" is on the photo",
        [&] {
            const std::vector<PlacedText> texts = documentTexts();
            return noModal() && texts.size() == 1 && texts[0].text == "Hello" && shownTexts().size() == 1;
        },
        [&] {
            hello = documentTexts()[0];
            typeInNewText(QStringLiteral("World"));
        },
        state);
    scenario.Add(
        "\"World\" is on the photo over \"Hello\"",
        [&] {
            const std::vector<PlacedText> texts = documentTexts();
            return noModal() && texts.size() == 2 && texts[1].text == "World" && shownTexts().size() == 2;
        },
        [&] {
            world = documentTexts()[1];
            const QPointF from(world.x, world.y);
            world.y += 0.25;
            DragOverPhoto(view(), from, QPointF(world.x, world.y));
        },
        state);
    scenario.Add(
        "\"World\" is dragged lower",
        [&] {
            return both({hello, world});
        },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [&](QDialog& dialog) {
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                EXPECT_EQ(edit->toPlainText(), QStringLiteral("Hello"));
                QTest::keyClick(edit, Qt::Key_End);
                TypeKeys(edit, QStringLiteral("XYZ"));
                // Each key reaches the document at once; the other text stays as it was meanwhile.
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        return both({{"HelloXYZ", hello.x, hello.y}, world});
                    },
                    10000))
                    << state();
                ConfirmTheText(dialog);
            });
            DoubleClickOnPhoto(view(), QPointF(hello.x, hello.y));
        },
        state);
    scenario.Add(
        "\"Hello\" became \"HelloXYZ\" and \"World\" stayed",
        [&] {
            return noModal() && both({{"HelloXYZ", hello.x, hello.y}, world});
        },
        [&] { Undo(*window); }, state);
    // Each key typed into a text is a step of its own: one undo takes back the last one.
    scenario.Add(
        "one undo took back the last key",
        [&] {
            return both({{"HelloXY", hello.x, hello.y}, world});
        },
        [&] {
            for (const DovizIded::ShapeInfo& text : TextsOf(*window)) {
                const auto& values = text->ToTextInfo().RenderingSettings();
                areas.push_back(QRectF(text->position.x * QuadrantPhoto::uprightWidth - values.width / 2,
                                       text->position.y * QuadrantPhoto::uprightHeight - values.height / 2,
                                       values.width, values.height));
            }
            SaveOverTheFile(scenario, *window);
        },
        state);
    scenario.Add(
        "saved", [&] { return Saved(*window) && panelButton("toolButtonRemoveAll"); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            ASSERT_EQ(areas.size(), 2u);
            // Both texts are in the file, each in its own rectangle, and nothing else is.
            for (const QRectF& area : areas) {
                int white = 0;
                const QRect inside = area.toRect();
                for (int y = inside.top(); y <= inside.bottom(); y += 2)
                    for (int x = inside.left(); x <= inside.right(); x += 2)
                        white += std::min({qRed(saved.pixel(x, y)), qGreen(saved.pixel(x, y)),
                                           qBlue(saved.pixel(x, y))}) > 225;
                EXPECT_GT(white, 100) << area.x() << ", " << area.y();
            }
            int foreign = 0;
            for (int y = 5; y < saved.height(); y += 25) {
                for (int x = 5; x < saved.width(); x += 25) {
                    const std::optional<QColor> expected = PhotoColourAt(x, y);
                    const bool inText = std::any_of(areas.begin(), areas.end(), [&](const QRectF& area) {
                        return area.adjusted(-40, -40, 40, 40).contains(x, y);
                    });
                    foreign += expected && !inText && !NearColour(saved.pixelColor(x, y), *expected);
                }
            }
            EXPECT_EQ(foreign, 0);
            Click(panelButton("toolButtonRemoveAll"), "Remove All");
        },
        state);
    scenario.Add(
        "Remove All left no text on the document or the view", [&] { return both({}); },
        [&] { CloseDiscarding(scenario, *window); }, state);

    EXPECT_EQ(RunOnThePhoto(scenario, window), 9u);
}

// On a 512 x 512 photo the new text's prompt fits into the photo (at the panel's font size it would be
// wider than the photo and cut at both of its edges); Escape takes the untouched text back, and nothing of
// it stays drawn on the view.
TEST_F(EndToEnd, ANewTextsPromptFitsASmallPhotoAndEscapeTakesItBack)
{
    QImage small(512, 512, QImage::Format_RGB32);
    small.fill(QColor(40, 90, 160));
    ASSERT_TRUE(small.save(m_photo, "JPG", 95));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    // The visible text groups' rectangles on the scene (the photo's pixels).
    const auto shownAreas = [&] {
        std::vector<QRectF> found;
        for (QGraphicsItem* item : view()->scene()->items()) {
            auto* group = dynamic_cast<IShapeGroup*>(item);
            if (group && item->isVisible() && group->GetSettings().GetShapeType() == DovizIded::ShapeTypeText)
                found.push_back(item->sceneBoundingRect());
        }
        return found;
    };
    bool answered = false;

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text panel shows", [&] { return panelButton("toolButtonAddText") != nullptr; },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [&](QDialog& dialog) {
                ASSERT_TRUE(QTest::qWaitFor([&] { return TextsOf(*window).size() == 1; }, 60000));
                const std::vector<DovizIded::ShapeInfo> texts = TextsOf(*window);
                const auto& values = texts[0]->ToTextInfo().RenderingSettings();
                EXPECT_LE(values.width, 512.0 * 0.9);
                EXPECT_GE(values.width, 512.0 * 0.6) << "the prompt is made no smaller than it needs";
                const std::vector<QRectF> areas = shownAreas();
                ASSERT_EQ(areas.size(), 1u);
                EXPECT_TRUE(QRectF(0, 0, 512, 512).contains(areas[0]))
                    << areas[0].x() << ", " << areas[0].y() << " " << areas[0].width() << " x "
                    << areas[0].height();
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                QTest::keyClick(edit, Qt::Key_Escape);
                answered = true;
            });
            Click(panelButton("toolButtonAddText"), "Add Text");
        });
    scenario.Add(
        "the new text is taken back",
        [&] {
            return answered && QApplication::activeModalWidget() == nullptr && TextsOf(*window).empty() &&
                   shownAreas().empty();
        },
        [&] { CloseDiscarding(scenario, *window); },
        [&] {
            return "texts " + std::to_string(TextsOf(*window).size()) + ", shown " +
                   std::to_string(shownAreas().size());
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 3u);
}

// Samples of a rectangle of the photo (fractions of its width and height) on a grid.
std::vector<QColor> Samples(const QRectF& area, const std::function<QColor(double, double)>& colourAt)
{
    constexpr int steps = 48;
    std::vector<QColor> seen;
    for (int j = 0; j < steps; ++j) {
        for (int i = 0; i < steps; ++i)
            seen.push_back(colourAt(area.left() + area.width() * (i + 0.5) / steps,
                                    area.top() + area.height() * (j + 0.5) / steps));
    }
    return seen;
}

// The samples of a rectangle of a saved photo (fractions of it).
std::vector<QColor> SamplesOf(const QImage& photo, const QRectF& area)
{
    return Samples(area, [&photo](double x, double y) {
        return photo.pixelColor(int(x * photo.width()), int(y * photo.height()));
    });
}

// The samples of a rectangle of the photo as the view shows it.
std::vector<QColor> SamplesOnView(const WorkspaceView& view, const QRectF& area)
{
    const ViewShot shot(view);
    return Samples(area, [&shot](double x, double y) { return shot.At(x, y); });
}

// How near to white a colour is: its lowest channel; -1 for none.
int Whiteness(const QColor& colour)
{
    return colour.isValid() ? std::min({colour.red(), colour.green(), colour.blue()}) : -1;
}

// Whether a white text reads now as it read on the photo: the middle of its strokes is still near white
// (nothing lies over it), nearly nothing of the photo around its letters turned white (what lies beneath
// does not share its colour), and there the balloon's fill shows. Why not, else.
std::string ReadsAsBefore(const std::vector<QColor>& before, const std::vector<QColor>& now,
                          const QColor& fill)
{
    int strokes = 0;
    int kept = 0;
    int around = 0;
    int whitened = 0;
    int filled = 0;
    for (size_t i = 0; i < before.size() && i < now.size(); ++i) {
        if (Whiteness(before[i]) >= 235) {
            ++strokes;
            kept += Whiteness(now[i]) >= 200;
        } else if (Whiteness(before[i]) < 150) {
            ++around;
            whitened += Whiteness(now[i]) >= 235;
            filled += NearColour(now[i], fill);
        }
    }
    if (strokes < 40)
        return "the text shows too little of its strokes to compare: " + std::to_string(strokes);
    const std::string counts = "of " + std::to_string(strokes) + " samples of the strokes " +
                               std::to_string(kept) + " stay white; of " + std::to_string(around) +
                               " around them " + std::to_string(whitened) + " turned white and " +
                               std::to_string(filled) + " show the fill";
    if (kept < strokes * 0.9 || whitened > around * 0.05 || filled < around * 0.3)
        return counts;
    return std::string();
}

// Text › Add Text "Hello" in the panel's first colours (white, no outline), then Figure › Add Balloon ›
// heart › OK, as a new user does: the balloon lies beneath the text, whose box opened beside it off the
// panel, and the text reads on it as it read on the photo, on the view for every picture of the
// gallery, after undo and redo, and in the saved file.
TEST_F(EndToEnd, ABalloonLiesBeneathItsTextWhichReadsOnEveryPictureTheViewAndTheFile)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    const auto panel = [&]() -> QWidget* {
        QWidget* shown = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
        return shown && shown->isVisible() ? shown : nullptr;
    };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* shown = panel();
        return shown ? shown->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto noModal = [] { return QApplication::activeModalWidget() == nullptr; };
    const auto balloons = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? drawer->GetShapes(DovizIded::ShapeTypeBalloon) : std::vector<DovizIded::ShapeInfo>();
    };
    // The text's rectangle, in fractions of the photo.
    QRectF area;
    SettledView settled([&] {
        const ViewShot shot(*view());
        std::vector<QColor> seen;
        for (int i = 0; i <= 8; ++i)
            seen.push_back(shot.At(area.left() + area.width() * i / 8.0, area.center().y()));
        return seen;
    });
    std::vector<QColor> onViewBefore;
    std::vector<QColor> inFileBefore;
    // The gallery's pictures, in its order, and the one asked for last.
    QStringList presets;
    QStringList others;
    QString asked;
    // The balloon's picture chosen in the gallery: its button opens the gallery, the picture is clicked,
    // OK closes the gallery.
    const auto choose = [&](const QString& preset) {
        auto* add = panelButton("toolButtonAddBalloon");
        ASSERT_NE(add, nullptr);
        ASSERT_TRUE(add->isVisible());
        Click(add, "Add Balloon");
        auto* gallery = add->findChild<QWidget*>(QStringLiteral("popup"));
        ASSERT_NE(gallery, nullptr);
        ASSERT_TRUE(gallery->isVisible());
        if (presets.isEmpty()) {
            for (QToolButton* button : gallery->findChildren<QToolButton*>())
                if (button->isCheckable())
                    presets << button->objectName();
        }
        Click(gallery->findChild<QToolButton*>(preset), "a balloon's picture");
        Click(gallery->findChild<QToolButton*>(QStringLiteral("okButton")), "OK");
        asked = preset;
        settled.Forget();
    };
    const auto balloonShown = [&](const QString& preset) {
        const std::vector<DovizIded::ShapeInfo> shown = balloons();
        return noModal() && shown.size() == 1 && shown[0]->name == preset.toStdString() &&
               GroupShownAt(*window, area.center()) && settled();
    };
    // The text reads on the balloon as it read on the photo, and lies over it.
    const auto expectReads = [&](const std::vector<QColor>& before, const std::vector<QColor>& now) {
        SCOPED_TRACE(asked.toStdString());
        const DovizIded::ShapeInfo balloon = balloons().front();
        const Proc::Color fill = balloon->ToBalloonInfo().RenderingSettings().color;
        EXPECT_EQ(ReadsAsBefore(before, now, QColor(fill.r, fill.g, fill.b)), std::string());
        EXPECT_LT(balloon->stackOrder, TextsOf(*window).front()->stackOrder);
        EXPECT_GE(balloon->stackOrder, DovizIded::InfoTypeBase::ZValueMin);
    };

    AddOpenTool(scenario, window, "text", "text tool");
    scenario.Add(
        "the text panel shows", [&] { return panelButton("toolButtonAddText") != nullptr; },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [&](QDialog& dialog) {
                // The box leaves the panel readable: it lies beside the text on the canvas.
                QWidget* shown = panel();
                ASSERT_NE(shown, nullptr);
                const QRect panelArea(shown->mapToGlobal(QPoint(0, 0)), shown->size());
                EXPECT_FALSE(dialog.frameGeometry().intersects(panelArea))
                    << "box " << dialog.frameGeometry().x() << ", " << dialog.frameGeometry().y() << " "
                    << dialog.width() << " x " << dialog.height() << "; panel " << panelArea.x() << ", "
                    << panelArea.y();
                auto* edit = TextBoxOf(dialog);
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("Hello"));
                ConfirmTheText(dialog);
            });
            Click(panelButton("toolButtonAddText"), "Add Text");
        });
    scenario.Add(
        "\"Hello\" is on the photo",
        [&] {
            const std::vector<DovizIded::ShapeInfo> texts = TextsOf(*window);
            if (!noModal() || texts.size() != 1 || texts[0]->ToTextInfo().RenderingSettings().text != "Hello")
                return false;
            const auto& values = texts[0]->ToTextInfo().RenderingSettings();
            const QSize photo = ImageSizeOf(*window);
            area = QRectF(texts[0]->position.x - values.width / photo.width() / 2,
                          texts[0]->position.y - values.height / photo.height() / 2,
                          values.width / photo.width(), values.height / photo.height());
            return GroupShownAt(*window, area.center()) && settled();
        },
        [&] {
            onViewBefore = SamplesOnView(*view(), area);
            SaveOverTheFile(scenario, *window);
        });
    scenario.Add(
        "saved with the text", [&] { return Saved(*window); },
        [&] {
            inFileBefore = SamplesOf(SavedPhoto(), area);
            auto* tabs = panel()->findChild<QTabWidget*>(QStringLiteral("tabWidget"));
            ASSERT_NE(tabs, nullptr);
            const int figure = tabs->indexOf(panel()->findChild<QWidget*>(QStringLiteral("mainBaloonsTab")));
            ASSERT_GE(figure, 0);
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar()->tabRect(figure).center());
            ASSERT_EQ(tabs->currentIndex(), figure);
            choose(QStringLiteral("heart"));
        });
    scenario.Add(
        "a heart around the text", [&] { return balloonShown(QStringLiteral("heart")); },
        [&] {
            expectReads(onViewBefore, SamplesOnView(*view(), area));
            others = presets;
            others.removeAll(QStringLiteral("heart"));
            ASSERT_EQ(others.size(), 14);
            choose(others[0]);
        });
    // Every other picture of the gallery in turn, the last one undone.
    for (int i = 0; i < 14; ++i) {
        scenario.Add(
            "another picture around the text", [&] { return balloonShown(asked); },
            [&, i] {
                expectReads(onViewBefore, SamplesOnView(*view(), area));
                if (i + 1 < others.size())
                    choose(others[i + 1]);
                else
                    Undo(*window);
            });
    }
    scenario.Add(
        "undone, the picture before", [&] { return others.size() == 14 && balloonShown(others[12]); },
        [&] {
            asked = others[12];
            expectReads(onViewBefore, SamplesOnView(*view(), area));
            Redo(*window);
        });
    scenario.Add(
        "redone, the last picture", [&] { return others.size() == 14 && balloonShown(others[13]); },
        [&] {
            asked = others[13];
            expectReads(onViewBefore, SamplesOnView(*view(), area));
            SaveOverTheFile(scenario, *window);
        });
    scenario.Add(
        "saved with the balloon", [&] { return Saved(*window); },
        [&] {
            const Proc::Color fill = balloons().front()->ToBalloonInfo().RenderingSettings().color;
            EXPECT_EQ(
                ReadsAsBefore(inFileBefore, SamplesOf(SavedPhoto(), area), QColor(fill.r, fill.g, fill.b)),
                std::string());
            window->close();
        });

    EXPECT_EQ(RunOnThePhoto(scenario, window), 22u);
}

}  // namespace
}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor

#include "EndToEndTextTest.moc"
