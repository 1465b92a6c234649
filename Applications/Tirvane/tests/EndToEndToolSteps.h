#pragma once

// The tools' own steps that scenarios of several tools take: the collage's gallery, drops and apply, the
// border, the retouch panel's items and buttons, the object removal panel, the denoise presets, the
// background removal of a disc, the selection tools, stand-in models and typing.
#include "EndToEndSupport.h"

namespace Zelbor {
namespace Tirvane {
namespace EndToEndScenarios {

// The border the panel sends for the simple preset: W = ceil(2000 x 0.3 / 10) = 60 around the photo.
inline const QColor BORDER_COLOUR(0, 255, 255);

// A border of the preset in the border colour, as the border panel sends it: its shape and its width.
inline DovizIded::BorderInfo BorderInTheBorderColour(const char* preset,
                                                     DovizIded::BorderInfoDetails::BorderShapeType shape,
                                                     double width)
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    info.name = preset;
    info.RenderingSettings().BorderShape = shape;
    info.RenderingSettings().Width = width;
    info.RenderingSettings().Radius = 0.0;
    info.RenderingSettings().Color = Proc::Color(0, 255, 255, 255);
    return info;
}

inline DovizIded::BorderInfo SimpleBorder()
{
    return BorderInTheBorderColour("BorderSimple", DovizIded::BorderInfoDetails::BorderSimple, 0.3);
}

// The postage-stamp border: its perforations bite transparent holes into the frame's outer edge.
inline DovizIded::BorderInfo StampBorder()
{
    return BorderInTheBorderColour("BorderPostageStamp", DovizIded::BorderInfoDetails::PostageStamp, 0.5);
}

// Whether the workspace shows a border reaching beyond the image.
inline bool BorderShown(MainWindow& window)
{
    const std::shared_ptr<IWorkspaceController> open = window.GetWorkspaceController(false);
    auto* scene = open ? dynamic_cast<QGraphicsScene*>(open->GetScene()) : nullptr;
    if (!scene)
        return false;
    for (QGraphicsItem* item : scene->items()) {
        const auto* bound = dynamic_cast<const ITransBoundable*>(item);
        if (bound && !bound->IsInside() && item->isVisible())
            return true;
    }
    return false;
}

// Opens the border tool and sends the simple border, finished, as its panel does.
inline void AddSimpleBorder(EndToEndScenario& scenario, MainWindow* const& window)
{
    AddOpenTool(scenario, window, "border", "border tool");
    scenario.Add(
        "the border panel shows",
        [&window] {
            QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
            return panel && panel->isVisible();
        },
        [&window] {
            QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
            ASSERT_TRUE(QMetaObject::invokeMethod(panel, "setBorder", Qt::DirectConnection,
                                                  Q_ARG(DovizIded::BorderInfo, SimpleBorder()),
                                                  Q_ARG(bool, true)));
        });
}

// Once the border shows as `shown` tells, applies it as the border drawing tool's own apply (APPLY_BORDER,
// as a save asks for it) does, on the interface thread and as a step of its own; once the photo is framed,
// undoes the apply.
inline void AddApplyAndUndoBorder(EndToEndScenario& scenario, MainWindow* const& window,
                                  const std::function<bool()>& shown)
{
    scenario.Add("the border is shown", shown, [&window] {
        auto* ask = new QAction(window);
        Util::ObjectsConnector::registerEmitter(QStringLiteral("APPLY_BORDER"), ask, "2triggered(bool)",
                                                false);
        ask->trigger();
    });
    scenario.Add(
        "framed",
        [&window] {
            return ImageSizeOf(*window) == QSize(3120, 2120) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&window] { Undo(*window); });
}

// The background-removal tool on a red disc over grey as a user takes it: what the tests look at, and the
// steps from the tool's button to the background removed.
class DiscRemoval
{
public:
    explicit DiscRemoval(MainWindow* const& window) : m_window(window) {}

    // An 800 x 600 grey picture with a red disc of radius 150 in its middle; another size and background
    // colour when given (the disc's radius a quarter of the shorter side).
    static void WritePhoto(const QString& path, const char* format, int quality, QSize size = QSize(800, 600),
                           QColor background = QColor(128, 128, 128))
    {
        QImage disc(size, QImage::Format_RGB32);
        disc.fill(background);
        {
            QPainter painter(&disc);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(220, 30, 30));
            const double radius = std::min(size.width(), size.height()) / 4.0;
            painter.drawEllipse(QPointF(size.width() / 2.0, size.height() / 2.0), radius, radius);
        }
        ASSERT_TRUE(disc.save(path, format, quality));
    }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const
    {
        const std::shared_ptr<IWorkspaceController> open = m_window->GetWorkspaceController(false);
        return open ? open->GetTirvaneDrawer() : SP<DovizIded::IDovizIdedDrawer>();
    }
    QWidget* Panel() const
    {
        QWidget* found = m_window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return found && found->isVisible() ? found : nullptr;
    }
    QAbstractButton* Button(const char* name) const
    {
        return Panel() ? Panel()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }
    int Page() const
    {
        auto* pages =
            Panel() ? Panel()->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
        return pages ? pages->currentIndex() : -1;
    }
    WorkspaceView* View() const { return m_window->Form().workspaceWindow->GetGraphicsView(); }
    QImage Frame() const
    {
        const SP<DovizIded::IDovizIdedDrawer> document = Drawer();
        return document ? Util::ImageUtils::FrameToImage(document->GetCurrentFrame()) : QImage();
    }
    // The photo as opened, as the document holds it.
    QImage Unedited() const
    {
        const SP<DovizIded::IDovizIdedDrawer> document = Drawer();
        return document ? Util::ImageUtils::FrameToImage(document->GetUneditedFrame()) : QImage();
    }
    // The view at points outside the disc, inside it and across its edge.
    std::vector<QColor> Shown() const
    {
        const ViewShot shot(*View());
        return {shot.At(0.03, 0.04), shot.At(0.5, 0.5), shot.At(0.2, 0.8), shot.At(0.5, 0.25)};
    }

    // The view shows the disc photo as opened, without marks or edges over it: grey outside the disc, its
    // red inside.
    bool ShowsThePhotoUnmarked() const
    {
        const std::vector<QColor> seen = Shown();
        return NearColour(seen[0], QColor(128, 128, 128)) && NearColour(seen[1], QColor(220, 30, 30)) &&
               NearColour(seen[2], QColor(128, 128, 128));
    }

    // What the view shows where the photo is transparent.
    QColor Backdrop() const { return View()->palette().color(View()->backgroundRole()); }

    // Opens the tool and closes its guide.
    void AddStepsToTheTool(EndToEndScenario& scenario) const
    {
        scenario.Add(
            "the disc is open", [this] { return ToolButton(*m_window, "backgroundErase") != nullptr; },
            [this] { Click(ToolButton(*m_window, "backgroundErase"), "background removal tool"); });
        scenario.Add(
            "the guide opens by itself the first time", [this] { return GuideReady(*m_window); },
            [this] { UnderstandGuide(*m_window); });
    }

    // Opens the tool, closes its guide, marks the disc and the grey around it, adjusts the edges and
    // removes the background.
    void AddStepsToTheRemoval(EndToEndScenario& scenario)
    {
        AddStepsToTheTool(scenario);
        scenario.Add(
            "the object brush is chosen",
            [this] {
                return Button("brushForegroundButton") && Button("brushForegroundButton")->isChecked();
            },
            [this] {
                DragOverPhoto(View(), {0.45, 0.5}, {0.55, 0.5});
            });
        scenario.Add(
            "the disc is marked", [this] { return Drawer() && Drawer()->HasMarks({1}); },
            [this] {
                Click(Button("brushBackgroundButton"), "background brush");
                DragOverPhoto(View(), {0.05, 0.1}, {0.05, 0.9});
                DragOverPhoto(View(), {0.95, 0.1}, {0.95, 0.9});
            });
        scenario.Add(
            "the grey is marked",
            [this] { return Button("adjustEdgesBtn") && Button("adjustEdgesBtn")->isEnabled(); },
            [this] { Click(Button("adjustEdgesBtn"), "Adjust edges"); });
        scenario.Add(
            "the edges are adjusted", [this] { return Page() == 1; },
            [this] { Click(Button("removeBackgroundBtn"), "Remove background"); });
    }

private:
    MainWindow* const& m_window;
};

// The selection tools and the retouch brush leave nothing of their drawing in the saved photo: each makes
// its selection or stroke on a grainy 512 x 512 photo (saved as PNG, so that pixels compare exactly), a
// visible change follows, and the saved photo differs from the original only inside. In adjust the
// document's own selection says where inside is: a pixel it leaves out, within a few pixels of its edge,
// keeps its original value, and a pixel of the soft edge changes no more than its share of the selection
// allows. In retouch the brush's disc along the stroke is inside.
class SelectionEdge
{
public:
    static constexpr int SIDE = 512;
    // The flat square the magic wand takes; the grain around it lies far from its colour.
    static constexpr int SQUARE_FIRST = 160;
    static constexpr int SQUARE_END = 352;

    enum class Gesture
    {
        Drag,     // press, moves with the button held, release (brush, rectangle, retouch stroke)
        Click,    // press and release at the first point (magic wand)
        Lasso,    // press, moves through the points and back to the first
        Polygon,  // a click at each point, then the pointer back to the first
    };

    static QImage Photo()
    {
        QImage image(SIDE, SIDE, QImage::Format_RGB32);
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                const bool square =
                    x >= SQUARE_FIRST && x < SQUARE_END && y >= SQUARE_FIRST && y < SQUARE_END;
                const int grain = ((x * 7 + y * 13) % 5) * 6;
                image.setPixel(
                    x, y,
                    square ? qRgb(200, 150, 120) : qRgb(50 + x / 8 + grain, 100 + y / 8 + grain, 90 + grain));
            }
        }
        return image;
    }

    // The gesture through points of the photo (in its pixels) on the view, as the mouse makes it.
    static void Make(QGraphicsView* view, Gesture gesture, const std::vector<QPoint>& points)
    {
        QWidget* viewport = view->viewport();
        const QRectF photo = view->sceneRect();
        const auto at = [&](const QPointF& pixel) {
            return view->mapFromScene(QPointF(photo.left() + photo.width() * pixel.x() / SIDE,
                                              photo.top() + photo.height() * pixel.y() / SIDE));
        };
        const auto send = [viewport](QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
            QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(point),
                              type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                              Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        };
        // Moves in small steps from one point to the next.
        const auto moveTo = [&](QPointF from, QPointF to, Qt::MouseButtons buttons) {
            for (int step = 1; step <= 8; ++step)
                send(QEvent::MouseMove, at(from + (to - from) * step / 8.0), buttons);
        };
        const QPointF first = points.front();
        switch (gesture) {
            case Gesture::Drag:
                send(QEvent::MouseButtonPress, at(first), Qt::LeftButton);
                moveTo(first, points.back(), Qt::LeftButton);
                send(QEvent::MouseButtonRelease, at(points.back()), Qt::NoButton);
                break;
            case Gesture::Click:
                send(QEvent::MouseButtonPress, at(first), Qt::LeftButton);
                send(QEvent::MouseButtonRelease, at(first), Qt::NoButton);
                break;
            case Gesture::Lasso:
                send(QEvent::MouseButtonPress, at(first), Qt::LeftButton);
                for (size_t i = 1; i <= points.size(); ++i)
                    moveTo(points[i - 1], points[i % points.size()], Qt::LeftButton);
                send(QEvent::MouseButtonRelease, at(first), Qt::NoButton);
                break;
            case Gesture::Polygon:
                for (size_t i = 0; i < points.size(); ++i) {
                    if (i > 0)
                        moveTo(points[i - 1], points[i], Qt::NoButton);
                    send(QEvent::MouseButtonPress, at(points[i]), Qt::LeftButton);
                    send(QEvent::MouseButtonRelease, at(points[i]), Qt::NoButton);
                }
                moveTo(points.back(), first, Qt::NoButton);
                break;
        }
    }

    // A GRAY8 selection mask as an image of its bytes.
    static QImage MaskImage(const SP<Proc::IDataVideo>& mask)
    {
        if (!mask)
            return QImage();
        const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0);
        QImage image(static_cast<int>(plane.widthBytes), static_cast<int>(plane.rows),
                     QImage::Format_Grayscale8);
        for (int y = 0; y < image.height(); ++y)
            std::copy_n(plane.GetOffsetPtr(0, static_cast<std::uint32_t>(y)), image.width(),
                        image.scanLine(y));
        return image;
    }

    // The largest change of a channel between two pixels.
    static int Change(QRgb a, QRgb b)
    {
        return std::max(
            {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
    }

    // Checks the saved photo against the original where the selection (one byte a pixel, 255 full) says:
    // unselected pixels within RING pixels of a selected one keep their value; fully selected ones change;
    // a pixel selected by m changes at most m / 255 of the largest change of a fully selected one, and a
    // level for rounding.
    static void CheckAgainstSelection(const QImage& saved, const QImage& original, const QImage& selection)
    {
        ASSERT_EQ(saved.size(), original.size());
        ASSERT_EQ(selection.size(), original.size());
        int fullChange = 0;
        int full = 0;
        int unchanged = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                if (selection.scanLine(y)[x] != 255)
                    continue;
                const int change = Change(saved.pixel(x, y), original.pixel(x, y));
                fullChange = std::max(fullChange, change);
                ++full;
                unchanged += change == 0;
            }
        }
        ASSERT_GT(full, 0) << "nothing selected";
        EXPECT_EQ(unchanged, 0) << "of " << full << " fully selected pixels";
        int ring = 0;
        int edge = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                const int m = selection.scanLine(y)[x];
                const int change = Change(saved.pixel(x, y), original.pixel(x, y));
                if (m == 0 && NearSelected(selection, x, y)) {
                    ++ring;
                    ASSERT_EQ(change, 0) << "outside the selection at " << x << ", " << y;
                } else if (m > 0 && m < 255) {
                    ++edge;
                    ASSERT_LE(change, fullChange * m / 255 + 1)
                        << "at " << x << ", " << y << " selected " << m << " of 255";
                }
            }
        }
        EXPECT_GT(ring, 0);
        LOG(INFO) << full << " pixels selected, " << edge << " on the soft edge, " << ring
                  << " checked round it";
    }

    // Checks that a change made through the wand's selection of the flat square stops at its edge: pixels
    // more than a pixel outside the square keep their value, those more than a pixel inside change.
    static void CheckStopsAtTheSquare(const QImage& saved, const QImage& original)
    {
        ASSERT_EQ(saved.size(), original.size());
        int spilt = 0;
        int missed = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                // How far the pixel lies outside the square (negative: inside).
                const int outside = std::max(
                    {SQUARE_FIRST - x, x - (SQUARE_END - 1), SQUARE_FIRST - y, y - (SQUARE_END - 1)});
                const int change = Change(saved.pixel(x, y), original.pixel(x, y));
                spilt += outside > 1 && change != 0;
                missed += outside < -1 && change == 0;
            }
        }
        EXPECT_EQ(spilt, 0) << "pixels changed more than a pixel outside the square";
        EXPECT_EQ(missed, 0) << "pixels left unchanged more than a pixel inside the square";
    }

    // Checks the saved photo against the original round a stroke of a brush diameter from one point to
    // another: pixels within RING pixels outside the brush's disc keep their value, most of those along
    // its middle change.
    static void CheckAgainstStroke(const QImage& saved, const QImage& original, QPointF from, QPointF to,
                                   double diameter)
    {
        ASSERT_EQ(saved.size(), original.size());
        const double radius = diameter / 2.0;
        int ring = 0;
        int middle = 0;
        int changed = 0;
        for (int y = 0; y < SIDE; ++y) {
            for (int x = 0; x < SIDE; ++x) {
                const double d = DistanceToSegment(QPointF(x, y), from, to);
                const int change = Change(saved.pixel(x, y), original.pixel(x, y));
                if (d > radius && d <= radius + RING) {
                    ++ring;
                    ASSERT_EQ(change, 0) << "outside the stroke at " << x << ", " << y;
                } else if (d < radius / 2) {
                    ++middle;
                    changed += change > 0;
                } else if (d > radius + RING) {
                    ASSERT_EQ(change, 0) << "away from the stroke at " << x << ", " << y;
                }
            }
        }
        EXPECT_GT(ring, 0);
        EXPECT_GT(changed, middle / 2) << "of " << middle << " along the stroke";
    }

private:
    static constexpr int RING = 3;

    static bool NearSelected(const QImage& selection, int x, int y)
    {
        for (int v = std::max(0, y - RING); v <= std::min(SIDE - 1, y + RING); ++v)
            for (int u = std::max(0, x - RING); u <= std::min(SIDE - 1, x + RING); ++u)
                if (selection.scanLine(v)[u] != 0)
                    return true;
        return false;
    }

    static double DistanceToSegment(QPointF p, QPointF a, QPointF b)
    {
        const QPointF ab = b - a;
        const double length = QPointF::dotProduct(ab, ab);
        const double t = length > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + ab * t);
        return std::hypot(d.x(), d.y());
    }
};

// Writes generated stand-ins of the HDR-lighting models into the program's model folder, with the
// libraries' configuration listing their CRC-32 so that the resource check accepts them: the enhancer
// halves every value, the haze detector finds no haze. The reason when they cannot be written.
// The stand-in models of the wrapper tests (the script carried as a resource of this executable), listed.
inline std::string InstallStandInModels(const std::vector<Testing::StandInModel>& models)
{
    return Testing::InstallStandInModels(QStringLiteral(":/e2emodels/make_wrapper_models.py"), models, true);
}

inline std::string InstallHdrLightingModels()
{
    return InstallStandInModels(
        {{"half_3", "DeepEnhancerJedi"}, {"half_3", "DeepEnhancerSyth"}, {"haze_no", "DeepHazeDetector256"}});
}

// Presses and releases a button with the mouse, as a click on the screen does.
inline void PressAndRelease(QWidget* button, const char* what)
{
    ASSERT_NE(button, nullptr) << what;
    const QPointF centre(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
}

// The retouch panel while it shows.
inline QWidget* ShownRetouchPanel(const QObject& window)
{
    QWidget* tools = window.findChild<QWidget*>(QStringLiteral("RetouchToolsWidget"));
    return tools && tools->isVisible() ? tools : nullptr;
}

// A button of the retouch panel by name, while the panel shows.
inline QAbstractButton* RetouchButton(const QObject& window, const char* name)
{
    QWidget* tools = ShownRetouchPanel(window);
    return tools ? tools->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

inline bool RetouchButtonUsable(const QObject& window, const char* name)
{
    QAbstractButton* button = RetouchButton(window, name);
    return button && button->isVisible() && button->isEnabled();
}

// A left-button drag between two points of the quadrant photo, in its pixels, as the mouse makes it.
inline void DragOverThePhoto(QGraphicsView* view, QPointF from, QPointF to)
{
    const auto fraction = [](QPointF pixel) { return QPointF(pixel.x() / 3000.0, pixel.y() / 2000.0); };
    DragOverPhoto(view, fraction(from), fraction(to));
}

// The denoise preset button with the name, while it shows.
inline QAbstractButton* DenoisePreset(const QObject& window, const QString& name)
{
    for (QLabel* label : window.findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
        if (label->text() == name && label->isVisible())
            return qobject_cast<QAbstractButton*>(label->parentWidget());
    }
    return nullptr;
}

// The retouch tool's button, then, once its list holds the item, the item's button.
inline void AddOpenRetouchItem(EndToEndScenario& scenario, MainWindow* const& window, const char* item)
{
    AddOpenTool(scenario, window, "retouch", "retouch tool");
    scenario.Add(
        "the item list holds " + std::string(item),
        [&window, item] { return RetouchButton(*window, item) != nullptr; },
        [&window, item] { Click(RetouchButton(*window, item), item); });
}

// The text of the retouch tip above the view while it shows; empty otherwise.
inline QString ShownRetouchTip(const QObject& window)
{
    for (const DropDownTip* tip : window.findChildren<DropDownTip*>()) {
        const auto* text = tip->findChild<QLabel*>(QStringLiteral("textLabel"));
        if (tip->isVisible() && text)
            return text->text();
    }
    return QString();
}

// The document's current picture in 32-bit RGB, as the scenarios compare pixels; null without a document.
inline QImage CurrentPictureRgb32(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> document = DrawerOf(window);
    return document ? Util::ImageUtils::FrameToImage(document->GetCurrentFrame())
                          .convertToFormat(QImage::Format_RGB32)
                    : QImage();
}

// A button of the object removal panel while the panel shows.
inline QAbstractButton* ErasePanelButton(MainWindow& window, const char* name)
{
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("EraseObjectToolsWidget"));
    return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                       : nullptr;
}

// Whether the object removal panel shows with its brush chosen.
inline bool EraseBrushChosen(MainWindow& window)
{
    QAbstractButton* brush = ErasePanelButton(window, "brushButton");
    return brush && brush->isChecked();
}

// Whether the object removal panel's Start Erasing can be pressed (the marks are made).
inline bool EraseStartEnabled(MainWindow& window)
{
    QAbstractButton* start = ErasePanelButton(window, "startButton");
    return start && start->isEnabled();
}

// Types the text into a widget by key presses.
inline void TypeKeys(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        const int key = character.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
}

// A preset gallery's cell clicked with the mouse at a point of the cell's rectangle.
inline void ClickGalleryCell(QWidget* panel, const QString& preset,
                             const std::function<QPoint(const QRect&)>& where)
{
    auto* list = panel ? panel->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
    ASSERT_NE(list, nullptr) << preset.toStdString();
    const QModelIndexList hits = list->model()->match(list->model()->index(0, 0), Qt::UserRole, preset, 1,
                                                      Qt::MatchFixedString | Qt::MatchCaseSensitive);
    ASSERT_FALSE(hits.isEmpty()) << preset.toStdString();
    list->scrollTo(hits.front());
    const QRect cell = list->visualRect(hits.front());
    const QPointF point(where(cell));
    QMouseEvent press(QEvent::MouseButtonPress, point, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, point, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(list->viewport(), &press);
    QCoreApplication::sendEvent(list->viewport(), &release);
}

inline void ClickGalleryCell(QWidget* panel, const QString& preset)
{
    ClickGalleryCell(panel, preset, [](const QRect& cell) { return cell.center(); });
}

// Whether a panel's gallery shows and lists the preset.
inline bool GalleryShows(QWidget* panel, const QString& preset)
{
    auto* list = panel ? panel->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
    return list && list->isVisible() && list->model() &&
           !list->model()
                ->match(list->model()->index(0, 0), Qt::UserRole, preset, 1, Qt::MatchFixedString)
                .isEmpty();
}

// How many shapes of the kind the document holds; -1 without a document.
inline int ShapeCountOf(MainWindow& window, std::int32_t kind)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    return drawer ? drawer->GetShapeCount(kind) : -1;
}

// The scene's collage cell of a cell index, shown; null when none shows.
inline QGraphicsItem* CollageCellOf(MainWindow& window, std::uint32_t index)
{
    QGraphicsScene* scene = window.Form().workspaceWindow->GetGraphicsView()->scene();
    if (!scene)
        return nullptr;
    for (QGraphicsItem* item : scene->items()) {
        auto* group = dynamic_cast<IShapeGroup*>(item);
        if (!group || !item->isVisible() || !item->acceptDrops() ||
            group->GetSettings().GetShapeType() != DovizIded::ShapeTypeTranscalableImage)
            continue;
        if (group->GetSettings().ToTranscalableImageInfo().RenderingSettings().CellIndex == index)
            return item;
    }
    return nullptr;
}

// Whether the shown cell of the index holds a photo.
inline bool CellHasPhoto(MainWindow& window, std::uint32_t index)
{
    QGraphicsItem* item = CollageCellOf(window, index);
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    return item && drawer &&
           drawer->GetShapeImageRevision(dynamic_cast<IShapeGroup*>(item)->GetSettings().id, -1) != 0;
}

// Drops the photo file on the scene item, as a file manager's drag does.
inline void DropPhotoFile(QGraphicsItem* target, const QString& path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    QGraphicsSceneDragDropEvent drop(QEvent::GraphicsSceneDrop);
    drop.setMimeData(&data);
    drop.setPossibleActions(Qt::CopyAction);
    drop.setProposedAction(Qt::CopyAction);
    drop.setPos(target->boundingRect().center());
    target->scene()->sendEvent(target, &drop);
}

// The collage tool's panel.
inline QWidget* CollagePanel(MainWindow& window)
{
    return window.findChild<QWidget*>(QStringLiteral("CollageToolWidget"));
}

// Once the collage gallery shows the layout (the step named gallery), the layout's cell clicked.
inline void AddCollageLayout(EndToEndScenario& scenario, MainWindow* const& window, const char* gallery,
                             const QString& layout)
{
    scenario.Add(
        gallery, [&window, layout] { return GalleryShows(CollagePanel(*window), layout); },
        [&window, layout] { ClickGalleryCell(CollagePanel(*window), layout); });
}

// Whether the collage's canvas stands, with the opened photo in its first cell and a second cell shown.
inline bool CollageCanvasStands(MainWindow& window)
{
    return ImageSizeOf(window) == QSize(3264, 3264) && CollageCellOf(window, 1) && CellHasPhoto(window, 0);
}

// A flat 900 x 600 photo of the colour, written to path, dropped on the collage's second cell.
inline void DropFlatPhotoOnTheSecondCell(MainWindow& window, const QString& path, const QColor& colour)
{
    QImage photo(900, 600, QImage::Format_RGB32);
    photo.fill(colour);
    ASSERT_TRUE(photo.save(path));
    DropPhotoFile(CollageCellOf(window, 1), path);
}

// The next tool's button, which asks whether to apply the collage: Yes.
inline void LeaveTheCollageApplyingIt(EndToEndScenario& scenario, MainWindow& window, const char* nextTool,
                                      const char* nextWhat)
{
    scenario.Expect(QStringLiteral("Yes"));
    Click(ToolButton(window, nextTool), nextWhat);
}

// Once the collage is applied (no collage left, the 3264 x 3264 canvas the picture), saved over the opened
// file; once saved, check looks at the file and the run ends.
inline void AddSaveTheAppliedCollage(EndToEndScenario& scenario, MainWindow* const& window,
                                     const std::function<void()>& check)
{
    scenario.Add(
        "applied",
        [&window] {
            return ShapeCountOf(*window, DovizIded::ShapeTypeCollage) == 0 &&
                   ImageSizeOf(*window) == QSize(3264, 3264) && window->Form().actionSave->isEnabled();
        },
        [&scenario, &window] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the collage is saved", [&window] { return Saved(*window); },
        [check] {
            check();
            QCoreApplication::exit(0);
        });
}

// The collage tool's button, once its gallery shows (the step named gallery) the two-cell layout (the photo
// goes to the first cell), then a flat 900 x 600 photo of the colour, written to path, dropped on the
// second cell.
inline void AddCollageWithADrop(EndToEndScenario& scenario, MainWindow* const& window, const char* gallery,
                                const QString& path, const QColor& colour)
{
    AddOpenTool(scenario, window, "collage", "collage tool");
    AddCollageLayout(scenario, window, gallery, QStringLiteral("TwoCells1"));
    scenario.Add(
        "the canvas stands with the photo in the first cell",
        [&window] { return CollageCanvasStands(*window); },
        [&window, path, colour] { DropFlatPhotoOnTheSecondCell(*window, path, colour); });
}

// A scenario's collage: the collage tool's button, once its gallery shows (the step named gallery) the
// two-cell layout (the photo goes to the first cell), then a flat 900 x 600 photo of the colour, written to
// path, dropped on the second cell; once it is there, the next tool's button, which asks whether to apply
// the collage: Yes. Without a next tool the scenario goes on with the collage in the tool.
inline void AddTwoCellCollage(EndToEndScenario& scenario, MainWindow* const& window, const char* gallery,
                              const QString& path, const QColor& colour, const char* nextTool,
                              const char* nextWhat)
{
    AddCollageWithADrop(scenario, window, gallery, path, colour);
    scenario.Add(
        "the dropped photo is in the second cell", [&window] { return CellHasPhoto(*window, 1); },
        [&scenario, &window, nextTool, nextWhat] {
            if (nextTool)
                LeaveTheCollageApplyingIt(scenario, *window, nextTool, nextWhat);
        });
}

}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
