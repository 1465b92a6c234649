// The editor end to end, in this process: the program's start function on a generated photo, driven from
// inside its event loop as a user drives it. Each step waits (bounded) for what the user would wait for on
// the screen, then acts through the window's own controls and menus; question boxes are answered by the
// button with the expected text.
#include "DownloadingUtil/Validator.h"
#include "QuadrantPhoto.h"
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/StartUp.h>
#include <Tirvane/UI/MainWindow.h>

#include <TirvaneUI/UI/ClickableTextImageLabel.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherView.h>
#include <TirvaneUI/UI/FilmStrip/FileWatcherWidget.h>
#include <TirvaneUI/UI/FilmStrip/ModelFilePreview.h>
#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvanePluginsInt/IScene.h>

#include <TirvaneDrawingTools/SceneItems/PixmapItem.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/CompareButton.h>
#include <TirvaneUtil/UI/Controls/ElidedLabel.h>
#include <TirvaneUtil/UI/DropDownTip.h>
#include <TirvaneUtil/UI/Pipette/PipetteButton.h>
#include <TirvaneUtil/UI/SceneItems/IShapeGroup.h>
#include <TirvaneUtil/UI/SceneItems/ITransBoundable.h>
#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>
#include <TirvaneUtil/UI/WorkspaceScaleWidget.h>
#include <TirvaneUtil/UI/WorkspaceScene.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>
#include <TirvaneUtil/Workspace/WorkspaceController.h>

#include <BaseRuntime/Logging/Logging.h>
#include <EditCore/Drawer/IDovizIdedDrawer.h>
#include <EditCore/Effects/CropSettings.h>
#include <EditCore/Effects/FlipSettings.h>
#include <EditCore/Effects/VibranceSettings.h>
#include <EditCore/Packages/EffectsSettings.h>
#include <EditCore/Painters/SettingsBrush.h>
#include <EditCore/Painters/SettingsPainterFace.h>
#include <EditCore/Shapes/BalloonInfo.h>
#include <EditCore/Shapes/BorderInfo.h>
#include <EditCore/Shapes/ShapeType.h>
#include <EditCore/Shapes/TextInfo.h>
#include <EditCore/Shapes/TranscalableImageInfo.h>
#include <FormatInfo/Checksum/Crc32.h>
#include <FormatInfo/Format/FormatHelper.h>
#include <ImageQt/Images/ImageUtils.h>
#include <MediaCore/Frames/IDataVideo.h>
#include <PathHelper/ResourcePaths.h>
#include <PictureParams/SettingsEffectRemoveBackground.h>
#include <PictureParams/SettingsEffectVibrance.h>
#include <QtBridge/Bus/ObjectsConnector.h>
#include <Testing/DrawnFaces.h>
#include <Testing/LocalHttpServer.h>
#include <Testing/LogCapture.h>
#include <Testing/ScopedUserFolders.h>
#include <Testing/SegmentationTestModel.h>
#include <Testing/SquarePhoto.h>
#include <Testing/StandInModels.h>
#include <Testing/TestModels.h>
#include <Testing/UnreadablePhotos.h>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <QUrl>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QDrag>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGraphicsPathItem>
#include <QGraphicsProxyWidget>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <glog/logging.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::QuadrantPhoto;

// How far a shown or saved colour may lie from the expected one, in each channel.
constexpr int COLOUR_TOLERANCE = 6;
// The longest a step waits for what it expects (a neural step on a busy two-core machine takes a good
// part of a minute); the status the loop ends with when one gives up.
constexpr qint64 STEP_PATIENCE_MS = 120000;
constexpr int GAVE_UP_STATUS = 99;

bool NearColour(const QColor& seen, const QColor& expected)
{
    return std::abs(seen.red() - expected.red()) <= COLOUR_TOLERANCE &&
           std::abs(seen.green() - expected.green()) <= COLOUR_TOLERANCE &&
           std::abs(seen.blue() - expected.blue()) <= COLOUR_TOLERANCE;
}

bool Grey(const QColor& colour)
{
    return std::max({colour.red(), colour.green(), colour.blue()}) -
               std::min({colour.red(), colour.green(), colour.blue()}) <=
           COLOUR_TOLERANCE;
}

// A point well inside each quadrant of the 3000 x 2000 test photo, in the order of its colours.
const QPoint QUADRANT_POINTS[] = {{300, 300}, {2700, 300}, {300, 1700}, {2700, 1700}};

// The sum of the three channels: how light the colour is.
int ChannelSum(const QColor& colour)
{
    return colour.red() + colour.green() + colour.blue();
}

std::string Describe(const QColor& colour)
{
    return "(" + std::to_string(colour.red()) + ", " + std::to_string(colour.green()) + ", " +
           std::to_string(colour.blue()) + ")";
}

// Looks at the saved 3000 x 2000 photo's quadrants: expect gets the colour seen well inside each, and the
// quadrant.
void ExpectEachQuadrant(const QImage& image,
                        const std::function<void(const QColor& seen, size_t quadrant)>& expect)
{
    ASSERT_EQ(image.size(), QSize(3000, 2000));
    for (size_t quadrant = 0; quadrant < 4; ++quadrant)
        expect(image.pixelColor(QUADRANT_POINTS[quadrant]), quadrant);
}

// A left-button drag over the photo shown in view, from one fraction of it to another, as the mouse makes
// it.
void DragOverPhoto(QGraphicsView* view, QPointF from, QPointF to)
{
    QWidget* viewport = view->viewport();
    const QRectF photo = view->sceneRect();
    const auto at = [&](const QPointF& fraction) {
        return view->mapFromScene(QPointF(photo.left() + photo.width() * fraction.x(),
                                          photo.top() + photo.height() * fraction.y()));
    };
    const auto send = [viewport](QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    for (int step = 1; step <= 8; ++step)
        send(QEvent::MouseMove, at(from + (to - from) * step / 8.0), Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(to), Qt::NoButton);
}

// A drag through points of the photo (fractions of its width and height): press at the first, moves with
// the button held to each next one, release at the last.
void DragAlongPhoto(QGraphicsView* view, const std::vector<QPointF>& points)
{
    QWidget* viewport = view->viewport();
    const QRectF photo = view->sceneRect();
    const auto at = [&](const QPointF& fraction) {
        return view->mapFromScene(QPointF(photo.left() + photo.width() * fraction.x(),
                                          photo.top() + photo.height() * fraction.y()));
    };
    const auto send = [viewport](QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, at(points.front()), Qt::LeftButton);
    for (std::size_t i = 1; i < points.size(); ++i)
        for (int step = 1; step <= 8; ++step)
            send(QEvent::MouseMove, at(points[i - 1] + (points[i] - points[i - 1]) * step / 8.0),
                 Qt::LeftButton);
    send(QEvent::MouseButtonRelease, at(points.back()), Qt::NoButton);
}

// Whether the view shows an outline (of the object the background removal found).
bool OutlineShown(const QGraphicsView& view)
{
    for (QGraphicsItem* item : view.scene()->items())
        if (dynamic_cast<QGraphicsPathItem*>(item) && item->isVisible())
            return true;
    return false;
}

// Whether the document's latest settings remove the background (the panel's step 3).
bool RemovesBackground(const SP<DovizIded::IDovizIdedDrawer>& drawer)
{
    if (!drawer)
        return false;
    const DovizIded::SettingsCore latest = drawer->GetSettingsCore(-1);
    for (const DovizIded::IEffectSettings::Ptr& effect : latest.GetEffectsSettings().GetEffects())
        if (effect && effect->GetClassId() == Proc::SettingsEffectRemoveBackground::CLASS_ID)
            return true;
    return false;
}

// The colour effect of the edits: a vibrance of -100 turns every colour grey.
DovizIded::EffectsSettings Greying()
{
    Proc::SettingsEffectVibrance settings;
    settings.Strength = -100;
    DovizIded::EffectsSettings package;
    package.GetEffects().push_back(
        DovizIded::IEffectSettings::Ptr(new DovizIded::VibranceSettings(settings)));
    return package;
}

// What the editing view shows: the viewport grabbed, sampled at points of the photo (scene coordinates
// are the upright photo's pixels).
struct ViewShot
{
    explicit ViewShot(const WorkspaceView& view) : view(view), image(view.viewport()->grab().toImage()) {}

    // The colour at a fraction of the photo's width and height.
    QColor At(double x, double y) const
    {
        const QRectF photo = view.sceneRect();
        const QPoint point =
            view.mapFromScene(QPointF(photo.left() + photo.width() * x, photo.top() + photo.height() * y));
        if (!image.rect().contains(point))
            return QColor();
        return image.pixelColor(point);
    }
    QColor Centre() const { return image.pixelColor(image.rect().center()); }

    // Upright: top left, top right, bottom left, bottom right.
    std::vector<QColor> Quadrants() const
    {
        return {At(0.25, 0.25), At(0.75, 0.25), At(0.25, 0.75), At(0.75, 0.75)};
    }

    // The pixels of one half (left or right) near the colour.
    int CountNear(const QColor& colour, bool leftHalf) const
    {
        int count = 0;
        const int half = image.width() / 2;
        for (int y = 0; y < image.height(); y += 2) {
            for (int x = leftHalf ? 0 : half; x < (leftHalf ? half : image.width()); x += 2)
                count += NearColour(image.pixelColor(x, y), colour);
        }
        return count;
    }

    const WorkspaceView& view;
    QImage image;
};

// The photo upright with its unedited colours: the centre patch at the view's centre, each quadrant on
// its side.
bool ShowsTheUprightPhoto(const ViewShot& shot)
{
    const auto colours = QuadrantPhoto::Colours();
    if (!NearColour(shot.Centre(), colours[4]))
        return false;
    const std::vector<QColor> quadrants = shot.Quadrants();
    for (size_t quadrant = 0; quadrant < quadrants.size(); ++quadrant) {
        if (!NearColour(quadrants[quadrant], colours[quadrant]))
            return false;
    }
    return true;
}

// The photo greyed by the edit, everywhere.
bool ShowsTheGreyedPhoto(const ViewShot& shot)
{
    const std::vector<QColor> quadrants = shot.Quadrants();
    return Grey(shot.Centre()) && shot.Centre().isValid() &&
           std::all_of(quadrants.begin(), quadrants.end(),
                       [](const QColor& colour) { return colour.isValid() && Grey(colour); });
}

// Whether the canvas of an editing view is still making the copy its view asked for: until then the view
// shows the picture it drew before.
bool ACanvasIsResampling()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (const WorkspaceView* view : top->findChildren<WorkspaceView*>()) {
            if (!view->isVisible())
                continue;
            const auto* scene = dynamic_cast<const WorkspaceScene*>(view->scene());
            const CanvasItem* canvas = scene ? scene->GetCanvasItem() : nullptr;
            if (canvas && canvas->IsResamplePending())
                return true;
        }
    }
    return false;
}

// Whether the view, as shown samples it, has settled: true once three polls in a row saw it alike (last),
// with no canvas still making its copy. A shot remembered while the canvas is still taking the new frame
// would never be seen again.
class SettledView
{
public:
    explicit SettledView(std::function<std::vector<QColor>()> shown) : m_shown(std::move(shown)) {}

    bool operator()()
    {
        std::vector<QColor> now = m_shown();
        m_same = now == last && !ACanvasIsResampling() ? m_same + 1 : 0;
        last = std::move(now);
        return m_same >= 2;
    }
    void Forget()
    {
        last.clear();
        m_same = 0;
    }

    std::vector<QColor> last;

private:
    std::function<std::vector<QColor>()> m_shown;
    int m_same = 0;
};

// Runs the steps inside the editor's event loop. A poll, parented to the main window, answers question
// boxes with the next expected button text and, outside a step's own action, moves on to the next step
// once its condition holds; a step that waits too long ends the loop with GAVE_UP_STATUS.
class EndToEndScenario
{
public:
    struct Step
    {
        std::string name;
        std::function<bool()> ready;
        std::function<void()> act;
        // What the step's condition looks at, told when the step gives up.
        std::function<std::string()> state;
    };

    void Add(std::string name, std::function<bool()> ready, std::function<void()> act,
             std::function<std::string()> state = {})
    {
        m_steps.push_back({std::move(name), std::move(ready), std::move(act), std::move(state)});
    }

    // The button of the next question box.
    void Expect(const QString& button) { m_answers.push_back(button); }

    // The next modal window that is not a question box: a dialog of the class, looked at, then closed
    // (rejected unless the look closed it).
    void ExpectDialog(const char* className, std::function<void(QDialog&)> look)
    {
        m_dialogs.push_back({className, std::move(look)});
    }

    void Start(MainWindow& window)
    {
        m_poll = new QTimer(&window);
        m_poll->setInterval(20);
        QObject::connect(m_poll, &QTimer::timeout, m_poll, [this] { Poll(); });
        m_poll->start();
        m_waiting.start();
    }

    // The texts of the question boxes answered, in order.
    std::vector<std::string> boxes;
    // The steps done, in order.
    std::vector<std::string> done;

private:
    void Poll()
    {
        AnswerBox();
        if (m_next >= m_steps.size() && !m_acting) {
            // The last step ends the program; one that is still running after a step's patience never will.
            if (m_waiting.elapsed() > STEP_PATIENCE_MS) {
                ADD_FAILURE() << "The program still runs after the last step: " << done.back();
                m_waiting.restart();
                QCoreApplication::exit(GAVE_UP_STATUS);
            }
            return;
        }
        if (m_waiting.elapsed() > STEP_PATIENCE_MS) {
            const Step* waited = m_acting ? nullptr : &m_steps[m_next];
            ADD_FAILURE() << "Gave up " << (m_acting ? "in the action after: " : "waiting for: ")
                          << (m_acting ? done.back() : waited->name)
                          << (waited && waited->state ? "; " + waited->state() : std::string())
                          << (ACanvasIsResampling() ? "; the view still makes its copy of the picture" : "");
            m_next = m_steps.size();
            m_acting = false;
            QCoreApplication::exit(GAVE_UP_STATUS);
            return;
        }
        if (m_acting)
            return;
        const Step& step = m_steps[m_next];
        // A user acts on what the view shows: once it draws its copy of the latest picture, not the one it
        // showed before while that copy is made.
        if (!step.ready() || ACanvasIsResampling())
            return;
        ++m_next;
        done.push_back(step.name);
        // The action runs from a call of its own: a question box's loop in it goes on calling this poll
        // (a timer is not called again from inside its own call).
        m_acting = true;
        m_waiting.restart();
        QTimer::singleShot(0, m_poll, [this, act = step.act] {
            act();
            m_acting = false;
            m_waiting.restart();
        });
    }

    void AnswerBox()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == m_answered)
            return;
        m_answered = modal;
        auto* box = qobject_cast<QMessageBox*>(modal);
        auto* dialog = qobject_cast<QDialog*>(modal);
        if (!box && dialog && !m_dialogs.empty() &&
            m_dialogs.front().first == modal->metaObject()->className()) {
            const auto look = std::move(m_dialogs.front().second);
            m_dialogs.pop_front();
            look(*dialog);
            // A look that answered the dialog itself (OK) keeps its answer.
            if (dialog->isVisible())
                dialog->reject();
            return;
        }
        if (!box) {
            ADD_FAILURE() << "Unexpected window: " << modal->metaObject()->className();
            if (dialog)
                dialog->reject();
            return;
        }
        boxes.push_back(box->text().toStdString());
        if (m_answers.empty()) {
            ADD_FAILURE() << "Unexpected box: " << box->text().toStdString();
            box->reject();
            return;
        }
        const QString answer = m_answers.front();
        m_answers.pop_front();
        for (QAbstractButton* button : box->buttons()) {
            if (button->isVisible() && button->text() == answer) {
                button->click();
                return;
            }
        }
        ADD_FAILURE() << "No button \"" << answer.toStdString() << "\" in: " << box->text().toStdString();
        box->reject();
    }

    QTimer* m_poll = nullptr;
    std::vector<Step> m_steps;
    size_t m_next = 0;
    bool m_acting = false;
    QElapsedTimer m_waiting;
    std::deque<QString> m_answers;
    std::deque<std::pair<std::string, std::function<void(QDialog&)>>> m_dialogs;
    QPointer<QWidget> m_answered;
};

QAction* MenuAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Clicks a button the scenario found; what names it in the failure.
void Click(QAbstractButton* button, const char* what)
{
    ASSERT_NE(button, nullptr) << what;
    button->click();
}

// Triggers an action the scenario found, which must be enabled; what names it in the failure.
void Trigger(QAction* action, const char* what)
{
    ASSERT_NE(action, nullptr) << what;
    EXPECT_TRUE(action->isEnabled()) << what;
    action->trigger();
}

// The tool bar's button of the tool ("adjust", "crop", …): there once a photo is open.
QAbstractButton* ToolButton(const QObject& window, const char* tool)
{
    return window.findChild<QAbstractButton*>(QString::fromLatin1(tool) + QStringLiteral("TabButton"));
}

// A scenario's first step on one tool: once the photo is open, the tool's button is clicked. The window
// is the one the run makes, known once the step runs.
// With unavailable, a scenario whose models could not be written ends there instead (the test skips).
void AddOpenTool(EndToEndScenario& scenario, MainWindow* const& window, const char* tool, const char* what,
                 const std::string* unavailable = nullptr)
{
    scenario.Add(
        "the photo is open", [&window, tool] { return ToolButton(*window, tool) != nullptr; },
        [&window, tool, what, unavailable] {
            if (unavailable && !unavailable->empty()) {
                QCoreApplication::exit(0);
                return;
            }
            Click(ToolButton(*window, tool), what);
        });
}

// The background removal guide, open by itself or asked for, and ready for its button.
bool GuideReady(const QObject& window)
{
    auto* understand = window.findChild<QAbstractButton*>(QStringLiteral("understandButton"));
    return understand && understand->isVisible() && understand->isEnabled();
}

void UnderstandGuide(const QObject& window)
{
    Click(window.findChild<QAbstractButton*>(QStringLiteral("understandButton")), "guide understood");
}

// Whether the Edit menu's entry with the text is there and enabled.
bool EditEnabled(MainWindow& window, const QString& text)
{
    QAction* action = MenuAction(*window.Form().menuEdit, text);
    return action && action->isEnabled();
}

// The Edit menu's Undo and Redo, triggered as a user does once the menu offers them: the menu follows
// the document through its events, so on a busy machine it may offer a step a moment after the document
// has it.
void TriggerEditAction(MainWindow& window, const QString& text, const char* what)
{
    QAction* action = MenuAction(*window.Form().menuEdit, text);
    ASSERT_NE(action, nullptr) << what;
    QElapsedTimer waited;
    waited.start();
    while (!action->isEnabled() && waited.elapsed() < 10000) {
        QEventLoop pause;
        QTimer::singleShot(20, &pause, &QEventLoop::quit);
        pause.exec();
    }
    Trigger(action, what);
}

void Undo(MainWindow& window)
{
    TriggerEditAction(window, QStringLiteral("Undo changes"), "Undo");
}

void Redo(MainWindow& window)
{
    TriggerEditAction(window, QStringLiteral("Redo changes"), "Redo");
}

// Ctrl+S over the opened file, answering its question with Yes; and whether the document is saved.
void SaveOverTheFile(EndToEndScenario& scenario, MainWindow& window)
{
    scenario.Expect(QStringLiteral("Yes"));
    Trigger(window.Form().actionSave, "Save");
}

// The document's drawer; null without a document.
SP<DovizIded::IDovizIdedDrawer> DrawerOf(MainWindow& window)
{
    const std::shared_ptr<IWorkspaceController> open = window.GetWorkspaceController(false);
    return open ? open->GetTirvaneDrawer() : nullptr;
}

// Whether the document holds removal marks of the index (1 the object, 2 the background).
bool HasMarks(MainWindow& window, int index)
{
    const SP<DovizIded::IDovizIdedDrawer> document = DrawerOf(window);
    return document && document->HasMarks({index});
}

bool Saved(MainWindow& window)
{
    WorkspaceWindow* editing = window.Form().workspaceWindow;
    return editing->GetWorkspaceController(false) && !editing->HasUnsavedChanges();
}

// The steps after a tool's one action: Undo takes it back, Redo brings it again, Ctrl+S saves over the
// opened file; then, once saved, check looks at the file and the run ends. Each step waits for the Edit
// menu (Undo enabled once applied; Redo once undone; Undo and Save once redone; the document saved with
// Undo enabled once saved) and for the tool's own sign beside it, where the scenario gives one.
struct UndoRedoSave
{
    std::string applied = "applied as one step";
    std::string saved = "the photo is saved";
    // The tool's own signs of each state (none: the Edit menu's alone).
    std::function<bool()> appliedShows;
    std::function<bool()> undoneShows;
    std::function<bool()> redoneShows;
    // Whether undone also waits until nothing is left to undo.
    bool undoneToTheStart = false;
    // Runs on the applied state, before Undo.
    std::function<void()> onApplied;
    std::function<void()> check;
};

void AddUndoRedoSave(EndToEndScenario& scenario, MainWindow* const& window, const UndoRedoSave& steps)
{
    const auto shows = [](const std::function<bool()>& sign) { return !sign || sign(); };
    scenario.Add(
        steps.applied,
        [&window, shows, sign = steps.appliedShows] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) && shows(sign);
        },
        [&window, onApplied = steps.onApplied] {
            if (onApplied)
                onApplied();
            Undo(*window);
        });
    scenario.Add(
        "undone",
        [&window, shows, sign = steps.undoneShows, toTheStart = steps.undoneToTheStart] {
            return EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   (!toTheStart || !EditEnabled(*window, QStringLiteral("Undo changes"))) && shows(sign);
        },
        [&window] { Redo(*window); });
    scenario.Add(
        "redone",
        [&window, shows, sign = steps.redoneShows] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   window->Form().actionSave->isEnabled() && shows(sign);
        },
        [&scenario, &window] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        steps.saved,
        [&window] {
            // Saving over the opened file binds the editing window anew: wait until it is back and saved.
            return Saved(*window) && EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [check = steps.check] {
            check();
            QCoreApplication::exit(0);
        });
}

// The same with the Edit menu's signs alone, undone back to the start.
void AddUndoRedoSave(EndToEndScenario& scenario, MainWindow* const& window,
                     const std::function<void()>& check)
{
    UndoRedoSave steps;
    steps.undoneToTheStart = true;
    steps.check = check;
    AddUndoRedoSave(scenario, window, steps);
}

// A private home and user folders, a photo in it, and the log levels of the process kept.
class EndToEnd : public ::testing::Test
{
protected:
    // Runs the program on the test photo with the scenario driving its main window, which window names.
    void RunOnThePhoto(EndToEndScenario& scenario, MainWindow*& window)
    {
        Run(scenario, window, {m_photo.toStdString()});
    }

    // The same with the command line's files given (none: the start screen), and the media address on a
    // closed port of this machine, so that the resource fetches at start fail at once and stay on it.
    void Run(EndToEndScenario& scenario, MainWindow*& window, const std::vector<std::string>& files)
    {
        StartUpParts parts = DefaultStartUpParts();
        parts.installerRunning = [] { return false; };
        const auto makeWindow = parts.createMainWindow;
        parts.createMainWindow = [&] {
            if (m_beforeWindow)
                m_beforeWindow();
            std::unique_ptr<MainWindow> made = makeWindow();
            window = made.get();
            scenario.Start(*made);
            return made;
        };
        Testing::TestArguments arguments(Testing::TestArguments::Offline(files));
        EXPECT_EQ(RunGlimmora(arguments.argc(), arguments.argv(), parts), 0);
    }

    // The photo as the program left it in its file.
    QImage SavedPhoto() const
    {
        QImageReader reader(m_photo);
        reader.setAutoTransform(true);
        return reader.read();
    }

    void SetUp() override
    {
        ASSERT_TRUE(m_home.isValid());
        m_previousHome = qgetenv("HOME");
        qputenv("HOME", m_home.path().toUtf8());
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        m_photo = QDir(m_home.path()).filePath(QStringLiteral("photo.jpg"));
        ASSERT_TRUE(QuadrantPhoto::Write(m_photo));
        // The mediator takes its log levels from the environment.
        m_hadLogLevel = qEnvironmentVariableIsSet("GLOG_v");
        m_previousLogLevel = qgetenv("GLOG_v");
        m_verbosity = FLAGS_v;
        m_minimumLevel = FLAGS_minloglevel;
        qputenv("GLOG_v", "0");
        MainWindow::ResetProcessFlags();
    }

    void TearDown() override
    {
        if (m_hadLogLevel)
            qputenv("GLOG_v", m_previousLogLevel);
        else
            qunsetenv("GLOG_v");
        Logging::SetLogLevel(m_verbosity);
        FLAGS_minloglevel = m_minimumLevel;
        m_folders.reset();
        qputenv("HOME", m_previousHome);
        MainWindow::ResetProcessFlags();
    }

    QTemporaryDir m_home;
    QByteArray m_previousHome;
    std::unique_ptr<Testing::ScopedUserFolders> m_folders;
    QString m_photo;
    bool m_hadLogLevel = false;
    QByteArray m_previousLogLevel;
    int m_verbosity = 0;
    int m_minimumLevel = 0;
    // Runs once the program's application object exists, before its window is made.
    std::function<void()> m_beforeWindow;
};

TEST_F(EndToEnd, OpensShowsZoomsEditsComparesSavesAndAsksBeforeClosing)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto zoom = [&] { return editing()->Form().navigationFrame->Form(); };
    const auto scale = [&] { return view()->GetCurrentScalePercent(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto drawer = [&] {
        const std::shared_ptr<IWorkspaceController> open = document();
        return open ? open->GetTirvaneDrawer() : SP<DovizIded::IDovizIdedDrawer>();
    };

    double fitScale = 0;
    double zoomedIn = 0;
    // The edited photo as shown: the centre patch and the quadrants, each a grey of its own.
    QColor greyPatch;
    std::vector<QColor> greyQuadrants;

    scenario.Add(
        "the photo shows upright", [&] { return document() && ShowsTheUprightPhoto(ViewShot(*view())); },
        [&] {
            EXPECT_EQ(window->windowTitle().toStdString(), "Zelbor Glimmora \u2013 photo.jpg");
            fitScale = scale();
            zoom().zoomInButton->click();
        });
    scenario.Add(
        "zoomed in", [&] { return scale() > fitScale; },
        [&] {
            zoomedIn = scale();
            zoom().zoomOutButton->click();
        });
    scenario.Add(
        "zoomed out", [&] { return scale() < zoomedIn; }, [&] { zoom().zoomOutButton->click(); });
    scenario.Add(
        "zoomed out below the fit", [&] { return scale() < fitScale; },
        [&] { zoom().fitSizeButton->click(); });
    scenario.Add(
        "fitted again",
        [&] { return std::abs(scale() - fitScale) < 1e-6 && ShowsTheUprightPhoto(ViewShot(*view())); },
        [&] { drawer()->ApplyEffectsSettings(Greying(), {}); });
    // The Edit menu and the unsaved mark follow the document's step a moment after its frame: the user's
    // next step waits for all three.
    scenario.Add(
        "the edit shows",
        [&] {
            return ShowsTheGreyedPhoto(ViewShot(*view())) &&
                   EditEnabled(*window, QStringLiteral("Undo changes")) && editing()->HasUnsavedChanges();
        },
        [&] {
            const ViewShot shot(*view());
            greyPatch = shot.Centre();
            greyQuadrants = shot.Quadrants();
            EXPECT_TRUE(editing()->HasUnsavedChanges());
            Undo(*window);
        });
    scenario.Add(
        "undone",
        [&] {
            return ShowsTheUprightPhoto(ViewShot(*view())) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "redone",
        [&] {
            return ShowsTheGreyedPhoto(ViewShot(*view())) &&
                   editing()->Form().compareSideBySideBtn->isEnabled();
        },
        [&] { editing()->Form().compareSideBySideBtn->click(); });
    // Side by side: the unedited photo on the left, the edited one on the right.
    scenario.Add(
        "compared side by side",
        [&] {
            if (!editing()->Form().sideBySideCompareFrame->isVisible())
                return false;
            const ViewShot shot(*view());
            const bool unedited = std::all_of(colours.begin(), colours.end(), [&shot](const QColor& colour) {
                return shot.CountNear(colour, true) > 100 && shot.CountNear(colour, false) == 0;
            });
            return unedited && shot.CountNear(greyPatch, false) > 100;
        },
        [&] { editing()->Form().compareSideBySideBtn->click(); });
    scenario.Add(
        "compare ended",
        [&] {
            return !editing()->Form().sideBySideCompareFrame->isVisible() &&
                   ShowsTheGreyedPhoto(ViewShot(*view()));
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "saved", [&] { return !editing()->HasUnsavedChanges(); },
        [&] {
            QImageReader reader(m_photo);
            reader.setAutoTransform(true);
            const QImage saved = reader.read();
            ASSERT_EQ(saved.size(), QSize(QuadrantPhoto::uprightWidth, QuadrantPhoto::uprightHeight));
            const QColor centre = saved.pixelColor(saved.width() / 2, saved.height() / 2);
            EXPECT_TRUE(NearColour(centre, greyPatch)) << Describe(centre) << " " << Describe(greyPatch);
            // Upright, each quadrant with its own grey.
            const QPoint quadrants[] = {{750, 500}, {2250, 500}, {750, 1500}, {2250, 1500}};
            for (size_t quadrant = 0; quadrant < greyQuadrants.size(); ++quadrant) {
                const QColor seen = saved.pixelColor(quadrants[quadrant]);
                EXPECT_TRUE(NearColour(seen, greyQuadrants[quadrant]))
                    << quadrant << ": " << Describe(seen) << " " << Describe(greyQuadrants[quadrant]);
            }
            drawer()->ApplyEffectsSettings(Greying(), {});
        });
    scenario.Add(
        "edited again", [&] { return editing()->HasUnsavedChanges(); },
        [&] {
            scenario.Expect(QStringLiteral("Cancel"));
            window->close();
        });
    scenario.Add(
        "still running after Cancel", [&] { return window->isVisible() && scenario.boxes.size() == 2; },
        [&] {
            EXPECT_TRUE(editing()->HasUnsavedChanges());
            scenario.Expect(QStringLiteral("Discard"));
            window->close();
        });

    RunOnThePhoto(scenario, window);

    EXPECT_EQ(scenario.done.size(), 13u);
    const std::string overwrite = "Overwrite existing file?";
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    EXPECT_EQ(scenario.boxes, (std::vector<std::string>{overwrite, unsaved, unsaved}));
}

// Closes the window, discarding the changes it asks about.
void CloseDiscarding(EndToEndScenario& scenario, MainWindow& window)
{
    if (window.Form().workspaceWindow->HasUnsavedChanges())
        scenario.Expect(QStringLiteral("Discard"));
    window.close();
}

// Once the window shows without a document and offers the last session, takes it.
void AddStepToRestoreTheLastSession(EndToEndScenario& scenario, MainWindow*& window)
{
    const auto offer = [&window] { return window->Form().workspaceWindow->Form().previewLabel; };
    scenario.Add(
        "the last session is offered",
        [&window, offer] {
            return window->isVisible() && !window->GetWorkspaceController(false) &&
                   offer()->GetTextLabel()->text() == QStringLiteral("Last edited file:");
        },
        [offer] {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(offer(), &release);
        });
}

// The program ended right after an edit, as soon as the photo showed it: the next start offers the last
// session, which brings back the edit and the photo as opened under it, although the photo's file is gone
// by then.
TEST_F(EndToEnd, ReopensTheSessionLeftByAQuitRightAfterAnEdit)
{
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    {
        EndToEndScenario scenario;
        scenario.Add(
            "the photo shows upright", [&] { return document() && ShowsTheUprightPhoto(ViewShot(*view())); },
            [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
        scenario.Add(
            "the edit shows",
            [&] { return editing()->HasUnsavedChanges() && ShowsTheGreyedPhoto(ViewShot(*view())); },
            [&] {
                scenario.Expect(QStringLiteral("Discard"));
                Trigger(window->Form().actionExit, "Exit");
            });
        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), 2u);
    }
    ASSERT_TRUE(QFile::remove(m_photo));
    MainWindow::ResetProcessFlags();

    EndToEndScenario scenario;
    AddStepToRestoreTheLastSession(scenario, window);
    scenario.Add(
        "the edit is back",
        [&] {
            return document() && ShowsTheGreyedPhoto(ViewShot(*view())) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "the photo as opened is back", [&] { return ShowsTheUprightPhoto(ViewShot(*view())); },
        [&] { CloseDiscarding(scenario, *window); });
    Run(scenario, window, {});
    EXPECT_EQ(scenario.done.size(), 3u);
}

// File > Save As through the save dialog: the path given without its extension, "Open in folder" off.
void SaveAsThroughTheDialog(EndToEndScenario& scenario, MainWindow& window, const QString& path)
{
    scenario.ExpectDialog("Zelbor::Tirvane::SaveDialog", [path](QDialog& dialog) {
        auto* box = dialog.findChild<QComboBox*>(QStringLiteral("pathComboBox"));
        auto* folder = dialog.findChild<QWidget*>(QStringLiteral("openFolderCheckbox"));
        auto* save = dialog.findChild<QToolButton*>(QStringLiteral("saveButton"));
        ASSERT_TRUE(box && box->lineEdit() && folder && save);
        auto* open = folder->findChild<QToolButton*>(QStringLiteral("checkbox"));
        ASSERT_NE(open, nullptr);
        if (open->isChecked())
            open->click();
        box->lineEdit()->setText(QFileInfo(path).path() + QLatin1Char('/') +
                                 QFileInfo(path).completeBaseName());
        save->click();
    });
    Trigger(window.Form().actionSave_as, "File > Save As");
}

// The photo saved under another name and edited again, its session then saved by the timer: the next
// start offers the session under the name it was saved as, and taking it brings back that file's edit.
TEST_F(EndToEnd, TheStartPageNamesTheFileTheLastSessionWasSavedAs)
{
    const QString savedAs = QDir(m_home.path()).filePath(QStringLiteral("photo_dark.jpg"));
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto titled = [&window](const QString& name) {
        return window->windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 ") + name;
    };
    {
        EndToEndScenario scenario;
        scenario.Add(
            "the photo shows upright", [&] { return document() && ShowsTheUprightPhoto(ViewShot(*view())); },
            [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
        scenario.Add(
            "the edit shows",
            [&] {
                return editing()->HasUnsavedChanges() && ShowsTheGreyedPhoto(ViewShot(*view())) &&
                       window->Form().actionSave_as->isEnabled();
            },
            [&] { SaveAsThroughTheDialog(scenario, *window, savedAs); });
        scenario.Add(
            "saved as photo_dark.jpg",
            [&] { return !editing()->HasUnsavedChanges() && titled(QStringLiteral("photo_dark.jpg")); },
            [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
        scenario.Add(
            "edited after the save", [&] { return editing()->HasUnsavedChanges(); },
            [&] {
                // The session timer's tick, as a minute after the edit.
                auto* controller = dynamic_cast<WorkspaceController*>(document().get());
                ASSERT_NE(controller, nullptr);
                controller->OnSessionTimer();
                scenario.Expect(QStringLiteral("Discard"));
                Trigger(window->Form().actionExit, "Exit");
            });
        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), 4u);
    }
    MainWindow::ResetProcessFlags();

    EndToEndScenario scenario;
    QString named;
    const auto offer = [&window] { return window->Form().workspaceWindow->Form().previewLabel; };
    scenario.Add(
        "the last session is offered",
        [&] {
            return window->isVisible() && !document() &&
                   offer()->GetTextLabel()->text() == QStringLiteral("Last edited file:");
        },
        [&] {
            named = offer()->GetLinkLabel()->GetOriginText();
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(4, 4), Qt::LeftButton, Qt::NoButton,
                                Qt::NoModifier);
            QCoreApplication::sendEvent(offer(), &release);
        });
    scenario.Add(
        "the saved file's session is back",
        [&] {
            return document() && titled(QStringLiteral("photo_dark.jpg")) &&
                   ShowsTheGreyedPhoto(ViewShot(*view())) && editing()->HasUnsavedChanges();
        },
        [&] { CloseDiscarding(scenario, *window); },
        [&] { return "title \"" + window->windowTitle().toStdString() + "\""; });
    Run(scenario, window, {});
    EXPECT_EQ(scenario.done.size(), 2u);
    EXPECT_EQ(QDir::fromNativeSeparators(named).toStdString(),
              QDir::fromNativeSeparators(savedAs).toStdString());
}

QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files that cannot be opened, chosen in File > Open or stepped onto in the film strip, over an edited
// photo: each time the alert comes (after the question about the unsaved changes, answered Discard), and
// the photo stays open with its edit, its unsaved mark, its undo step and its place in the film strip; no
// other file is opened after the alert.
TEST_F(EndToEnd, AFileThatCannotBeOpenedKeepsTheEditedPhotoOpen)
{
    const QDir home(m_home.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral("elsewhere")));
    const QString broken = home.filePath(QStringLiteral("elsewhere/broken.jpg"));
    ASSERT_TRUE(Zelbor::Testing::WriteNotAPhoto(broken));
    // Beside the photo, so in its film strip.
    ASSERT_TRUE(Zelbor::Testing::WriteHugeHeaderJpeg(home.filePath(QStringLiteral("huge-header.jpg"))));
    ASSERT_TRUE(Zelbor::Testing::WriteTruncatedJpeg(home.filePath(QStringLiteral("truncated.jpg"))));
    const QByteArray original = FileBytes(m_photo);

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto strip = [&window] { return window->findChild<FileWatcherWidget*>(); };
    const auto stripButton = [&](const char* name) {
        return strip() ? strip()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    // The file the film strip's band shows selected (empty without a band or a selection).
    const auto selectedInStrip = [&window]() -> QString {
        auto* band = window->findChild<FileWatcherView*>();
        if (!band || !band->PreviewView()->selectionModel())
            return QString();
        const QModelIndexList selected = band->PreviewView()->selectionModel()->selectedIndexes();
        if (selected.size() != 1)
            return QString();
        return QFileInfo(selected.first().data(ModelFilePreview::PathRole).toString()).fileName();
    };
    std::shared_ptr<IWorkspaceController> edited;
    // The edited photo as it was before the failed open, in every respect the user sees.
    const auto photoAsItWas = [&] {
        return !QApplication::activeModalWidget() && document() == edited &&
               ShowsTheGreyedPhoto(ViewShot(*view())) && editing()->HasUnsavedChanges() &&
               EditEnabled(*window, QStringLiteral("Undo changes")) &&
               selectedInStrip() == QStringLiteral("photo.jpg") &&
               window->windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 photo.jpg");
    };
    const auto describe = [&] {
        return "boxes " + std::to_string(scenario.boxes.size()) + ", same document " +
               std::to_string(document() == edited) + ", unsaved " +
               std::to_string(editing()->HasUnsavedChanges()) + ", strip \"" +
               selectedInStrip().toStdString() + "\", title \"" + window->windowTitle().toStdString() + "\"";
    };
    // The next failed open: Discard the unsaved changes, then OK on the alert.
    const auto expectFailure = [&scenario] {
        scenario.Expect(QStringLiteral("Discard"));
        scenario.Expect(QStringLiteral("OK"));
    };

    scenario.Add(
        "the photo shows upright",
        [&] {
            return document() && ShowsTheUprightPhoto(ViewShot(*view())) &&
                   selectedInStrip() == QStringLiteral("photo.jpg");
        },
        [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); },
        [&] { return "strip \"" + selectedInStrip().toStdString() + "\""; });
    scenario.Add(
        "the edit shows",
        [&] {
            return editing()->HasUnsavedChanges() && ShowsTheGreyedPhoto(ViewShot(*view())) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] {
            edited = document();
            expectFailure();
            scenario.ExpectDialog("QFileDialog", [broken](QDialog& dialog) {
                // Typed in the name box, as a user may: the dialog's folder view fills in its own time.
                auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(name, nullptr);
                name->setText(broken);
                QMetaObject::invokeMethod(&dialog, "accept");
            });
            Trigger(window->Form().actionOpen, "File > Open");
        });
    scenario.Add(
        "the broken file's alert came and went", [&] { return scenario.boxes.size() == 2 && photoAsItWas(); },
        [&] {
            expectFailure();
            Click(stripButton("nextImageButton"), "the film strip's Next");
        },
        describe);
    scenario.Add(
        "the next file's alert came and went", [&] { return scenario.boxes.size() == 4 && photoAsItWas(); },
        [&] {
            expectFailure();
            Click(stripButton("prevImageButton"), "the film strip's Previous");
        },
        describe);
    scenario.Add(
        "the previous file's alert came and went",
        [&] { return scenario.boxes.size() == 6 && photoAsItWas(); },
        [&] {
            // Undo still takes the edit back: the history is the photo's own.
            Undo(*window);
        },
        describe);
    scenario.Add(
        "the edit is undone",
        [&] {
            return document() == edited && ShowsTheUprightPhoto(ViewShot(*view())) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { CloseDiscarding(scenario, *window); });

    RunOnThePhoto(scenario, window);

    EXPECT_EQ(scenario.done.size(), 6u);
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    ASSERT_EQ(scenario.boxes.size(), 6u);
    const char* const failed[] = {"broken.jpg", "", ""};
    for (size_t attempt = 0; attempt < 3; ++attempt) {
        EXPECT_EQ(scenario.boxes[2 * attempt], unsaved) << attempt;
        EXPECT_NE(scenario.boxes[2 * attempt + 1], unsaved) << attempt;
        if (*failed[attempt]) {
            EXPECT_NE(scenario.boxes[2 * attempt + 1].find(failed[attempt]), std::string::npos)
                << scenario.boxes[2 * attempt + 1];
        }
    }
    // The photo's file was not written.
    EXPECT_EQ(FileBytes(m_photo), original);
}

// File › Save As to a new name beside the photo: the film strip shows the file just written and selects it,
// and its thumbnail of the photo opens the photo as it is on disk; saved again into another folder, the
// strip shows that folder with the file written there selected.
TEST_F(EndToEnd, TheFilmStripSelectsTheFileSavedAsAndItsThumbnailsOpenTheirFiles)
{
    const QDir home(m_home.path());
    ASSERT_TRUE(home.mkpath(QStringLiteral("elsewhere")));
    const QString savedAs = home.filePath(QStringLiteral("photo_1.jpg"));
    const QString moved = home.filePath(QStringLiteral("elsewhere/moved.jpg"));

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto band = [&window] { return window->findChild<FileWatcherView*>(); };
    // The names the band lists, and the one it selects (empty without a band or a selection).
    const auto listed = [&]() -> QStringList {
        QStringList names;
        if (band() && band()->PreviewView()->model())
            for (int row = 0; row < band()->PreviewView()->model()->rowCount(); ++row)
                names << QFileInfo(band()
                                       ->PreviewView()
                                       ->model()
                                       ->index(row, 0)
                                       .data(ModelFilePreview::PathRole)
                                       .toString())
                             .fileName();
        return names;
    };
    const auto selected = [&]() -> QString {
        if (!band() || !band()->PreviewView()->selectionModel())
            return QString();
        const QModelIndexList rows = band()->PreviewView()->selectionModel()->selectedIndexes();
        return rows.size() == 1
                   ? QFileInfo(rows.first().data(ModelFilePreview::PathRole).toString()).fileName()
                   : QString();
    };
    const auto titled = [&](const char* name) {
        return window->windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 ") + QString::fromLatin1(name);
    };
    // A click on the band's thumbnail of the file, as the mouse makes it.
    const auto clickThumbnail = [&](const char* name) {
        QListView* list = band()->PreviewView();
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (QFileInfo(index.data(ModelFilePreview::PathRole).toString()).fileName() ==
                QLatin1String(name)) {
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualRect(index).center());
                return;
            }
        }
        ADD_FAILURE() << "No thumbnail of " << name;
    };
    const auto saveAs = [&](const QString& path) { SaveAsThroughTheDialog(scenario, *window, path); };
    const auto describe = [&] {
        return "strip " + listed().join(QLatin1Char(',')).toStdString() + " selecting \"" +
               selected().toStdString() + "\", title \"" + window->windowTitle().toStdString() + "\"";
    };

    scenario.Add(
        "the photo shows upright",
        [&] { return document() && ShowsTheUprightPhoto(ViewShot(*view())) && selected() == "photo.jpg"; },
        [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); }, describe);
    scenario.Add(
        "the edit shows",
        [&] {
            return editing()->HasUnsavedChanges() && ShowsTheGreyedPhoto(ViewShot(*view())) &&
                   window->Form().actionSave_as->isEnabled();
        },
        [&] { saveAs(savedAs); });
    scenario.Add(
        "saved as photo_1.jpg, which the strip selects",
        [&] {
            return !editing()->HasUnsavedChanges() && titled("photo_1.jpg") &&
                   listed() == QStringList{"photo.jpg", "photo_1.jpg"} && selected() == "photo_1.jpg";
        },
        [&] {
            QImageReader reader(savedAs);
            reader.setAutoTransform(true);
            const QImage written = reader.read();
            ASSERT_FALSE(written.isNull());
            EXPECT_TRUE(Grey(written.pixelColor(written.width() / 4, written.height() / 4)));
            clickThumbnail("photo.jpg");
        },
        describe);
    scenario.Add(
        "the photo's thumbnail opens the photo as it is on disk",
        [&] {
            return titled("photo.jpg") && selected() == "photo.jpg" && !editing()->HasUnsavedChanges() &&
                   ShowsTheUprightPhoto(ViewShot(*view()));
        },
        [&] { clickThumbnail("photo_1.jpg"); }, describe);
    scenario.Add(
        "photo_1.jpg's thumbnail opens the greyed file",
        [&] {
            return titled("photo_1.jpg") && selected() == "photo_1.jpg" &&
                   ShowsTheGreyedPhoto(ViewShot(*view()));
        },
        [&] { saveAs(moved); }, describe);
    scenario.Add(
        "saved into another folder, whose file the strip selects",
        [&] {
            return QFileInfo::exists(moved) && titled("moved.jpg") && listed() == QStringList{"moved.jpg"} &&
                   selected() == "moved.jpg";
        },
        [&] { CloseDiscarding(scenario, *window); }, describe);

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
    EXPECT_TRUE(scenario.boxes.empty()) << scenario.boxes.front();
}

// The film strip follows its folder: a photo copied into it by another program joins the strip in name
// order while the editor runs, a file saved into it under another name takes its place in that order as
// well, and a file removed from the folder leaves the strip.
TEST_F(EndToEnd, TheFilmStripListsWhatItsFolderHoldsInNameOrder)
{
    const QDir home(m_home.path());
    const QString copied = home.filePath(QStringLiteral("another.jpg"));
    const QString savedAs = home.filePath(QStringLiteral("a_first.jpg"));
    QElapsedTimer sinceEmpty;

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto band = [&window] { return window->findChild<FileWatcherView*>(); };
    // The names the band lists, and the one it selects (empty without a band or a selection).
    const auto listed = [&]() -> QStringList {
        QStringList names;
        QAbstractItemModel* model = band() ? band()->PreviewView()->model() : nullptr;
        for (int row = 0; model && row < model->rowCount(); ++row)
            names << QFileInfo(model->index(row, 0).data(ModelFilePreview::PathRole).toString()).fileName();
        return names;
    };
    const auto selected = [&]() -> QString {
        if (!band() || !band()->PreviewView()->selectionModel())
            return QString();
        const QModelIndexList rows = band()->PreviewView()->selectionModel()->selectedIndexes();
        return rows.size() == 1
                   ? QFileInfo(rows.first().data(ModelFilePreview::PathRole).toString()).fileName()
                   : QString();
    };
    const auto describe = [&] {
        return "strip " + listed().join(QLatin1Char(',')).toStdString() + " selecting \"" +
               selected().toStdString() + "\"";
    };

    scenario.Add(
        "the photo shows alone in the strip",
        [&] {
            return document() && ShowsTheUprightPhoto(ViewShot(*view())) &&
                   listed() == QStringList{"photo.jpg"} && selected() == "photo.jpg";
        },
        [&] {
            // Another program copies a photo into the folder: the file is made empty first and written
            // a moment later, once the folder has told of it.
            QFile target(copied);
            ASSERT_TRUE(target.open(QIODevice::WriteOnly));
            target.close();
            sinceEmpty.start();
        },
        describe);
    scenario.Add(
        "the folder has told of the empty file", [&] { return sinceEmpty.elapsed() > 500; },
        [&] {
            QFile target(copied);
            ASSERT_TRUE(target.open(QIODevice::WriteOnly | QIODevice::Append));
            ASSERT_GT(target.write(FileBytes(m_photo)), 0);
        },
        describe);
    scenario.Add(
        "the copied photo joins the strip before the open one",
        [&] {
            return listed() == QStringList{"another.jpg", "photo.jpg"} && selected() == "photo.jpg";
        },
        [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); }, describe);
    scenario.Add(
        "the edit shows",
        [&] {
            return editing()->HasUnsavedChanges() && ShowsTheGreyedPhoto(ViewShot(*view())) &&
                   window->Form().actionSave_as->isEnabled();
        },
        [&] { SaveAsThroughTheDialog(scenario, *window, savedAs); }, describe);
    scenario.Add(
        "the file saved takes its place in name order, selected",
        [&] {
            return !editing()->HasUnsavedChanges() &&
                   listed() == QStringList{"a_first.jpg", "another.jpg", "photo.jpg"} &&
                   selected() == "a_first.jpg";
        },
        [&] { ASSERT_TRUE(QFile::remove(copied)); }, describe);
    scenario.Add(
        "the removed photo leaves the strip",
        [&] {
            return listed() == QStringList{"a_first.jpg", "photo.jpg"} && selected() == "a_first.jpg";
        },
        [&] { CloseDiscarding(scenario, *window); }, describe);

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
    EXPECT_TRUE(scenario.boxes.empty()) << scenario.boxes.front();
}

// The crop and resize tools as a user drives them: the crop tool's button, the Square tile, Apply; undo and
// redo; save; then undo, the resize tool at 50 %, Apply, save. Each saved file shows the change.
TEST_F(EndToEnd, CropsAndResizesWithTheirPanelsAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto imageSize = [&] {
        const std::shared_ptr<IWorkspaceController> open = document();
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
        "the crop is saved", [&] { return !editing()->HasUnsavedChanges() && undoable(); },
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
        "the resize is saved", [&] { return !editing()->HasUnsavedChanges(); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(1500, 1000));
            const QColor seen = image.pixelColor(1300, 850);
            EXPECT_TRUE(NearColour(seen, colours[3])) << Describe(seen);
            window->close();
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 12u);
}

// The border the panel sends for the simple preset: W = ceil(2000 x 0.3 / 10) = 60 around the photo.
const QColor BORDER_COLOUR(0, 255, 255);

DovizIded::BorderInfo SimpleBorder()
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    info.name = "BorderSimple";
    info.RenderingSettings().BorderShape = DovizIded::BorderInfoDetails::BorderSimple;
    info.RenderingSettings().Width = 0.3;
    info.RenderingSettings().Radius = 0.0;
    info.RenderingSettings().Color = Proc::Color(0, 255, 255, 255);
    return info;
}

// The document's current image size, (0, 0) without a document.
QSize ImageSizeOf(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (drawer)
        drawer->GetImageSize(-1, width, height);
    return QSize(width, height);
}

// Whether the workspace shows a border reaching beyond the image.
bool BorderShown(MainWindow& window)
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
void AddSimpleBorder(EndToEndScenario& scenario, MainWindow* const& window)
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
void AddApplyAndUndoBorder(EndToEndScenario& scenario, MainWindow* const& window,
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

// The saved photo: 60 pixels of the border's colour around the four quadrants.
void ExpectFramedPhoto(const QImage& image)
{
    const auto colours = QuadrantPhoto::Colours();
    ASSERT_EQ(image.size(), QSize(3120, 2120));
    for (const QPoint at : {QPoint(2, 1000), QPoint(57, 1000), QPoint(3117, 1000), QPoint(1500, 2),
                            QPoint(1500, 2117), QPoint(2, 2), QPoint(3117, 2117)}) {
        const QColor seen = image.pixelColor(at);
        EXPECT_TRUE(NearColour(seen, BORDER_COLOUR)) << at.x() << "," << at.y() << ": " << Describe(seen);
    }
    const QPoint quadrants[] = {{300, 300}, {2820, 300}, {300, 1820}, {2820, 1820}};
    for (size_t quadrant = 0; quadrant < 4; ++quadrant) {
        const QColor seen = image.pixelColor(quadrants[quadrant]);
        EXPECT_TRUE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
    }
}

TEST_F(EndToEnd, FramesThePhotoWithABorderUndoesRedoesAndSaves)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddSimpleBorder(scenario, window);
    AddApplyAndUndoBorder(scenario, window, [&] { return BorderShown(*window); });
    scenario.Add(
        "the frame undone",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "the frame redone",
        [&] { return ImageSizeOf(*window) == QSize(3120, 2120) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the frame is saved", [&] { return Saved(*window); },
        [&] {
            ExpectFramedPhoto(SavedPhoto());
            window->close();
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

TEST_F(EndToEnd, SavingAShownBorderFramesThePhotoFirst)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddSimpleBorder(scenario, window);
    scenario.Add(
        "the border is shown", [&] { return BorderShown(*window) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the frame is saved", [&] { return Saved(*window) && ImageSizeOf(*window) == QSize(3120, 2120); },
        [&] {
            ExpectFramedPhoto(SavedPhoto());
            window->close();
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 4u);
}

// The postage-stamp border: its perforations bite transparent holes into the frame's outer edge.
DovizIded::BorderInfo StampBorder()
{
    DovizIded::BorderInfo info(DovizIded::IToolsId::Border);
    info.name = "BorderPostageStamp";
    info.RenderingSettings().BorderShape = DovizIded::BorderInfoDetails::PostageStamp;
    info.RenderingSettings().Width = 0.5;
    info.RenderingSettings().Radius = 0.0;
    info.RenderingSettings().Color = Proc::Color(0, 255, 255, 255);
    return info;
}

// Points inside the picture's transparent holes, each with transparent pixels around it (so that a
// lossy file's blur at the hole's edge does not reach it); at most one in every band of the scan.
std::vector<QPoint> HolesOf(const QImage& picture)
{
    std::vector<QPoint> holes;
    const auto clear = [&](int x, int y) {
        for (int dy = -3; dy <= 3; ++dy)
            for (int dx = -3; dx <= 3; ++dx)
                if (qAlpha(picture.pixel(x + dx, y + dy)) != 0)
                    return false;
        return true;
    };
    for (int y = 3; y + 3 < picture.height(); y += 7) {
        for (int x = 3; x + 3 < picture.width(); x += 7) {
            if (clear(x, y)) {
                holes.push_back({x, y});
                x += 200;
            }
        }
    }
    return holes;
}

// A file written for a format without transparency shows white in every hole; one with transparency keeps
// the holes clear.
void ExpectHoles(const QString& path, const std::vector<QPoint>& holes, bool clear)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << path.toStdString() << ": " << reader.errorString().toStdString();
    EXPECT_EQ(image.hasAlphaChannel(), clear) << path.toStdString();
    for (const QPoint& at : holes) {
        const QColor seen = image.pixelColor(at);
        if (clear)
            EXPECT_EQ(seen.alpha(), 0) << path.toStdString() << " " << at.x() << "," << at.y();
        else  // a JPEG's colours bleed a little into a hole beside the cyan frame
            EXPECT_GE(std::min({seen.red(), seen.green(), seen.blue()}), 232)
                << path.toStdString() << " " << at.x() << "," << at.y() << ": " << Describe(seen);
    }
}

// A stamp border's transparent holes stay in the photo through saves and exports: a file of a format
// without transparency (JPEG over the opened file, BMP) gets white holes after the warning, and the
// document, its one-step history and the PNG and TIFF copies made afterwards keep them clear.
TEST_F(EndToEnd, SavingWithoutTransparencyWhitensOnlyTheFile)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const QDir home(m_home.path());
    QImage stamped;
    std::vector<QPoint> holes;
    int beforeTheBorder = -1;
    const auto position = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? drawer->GetCurrentPosition() : -1;
    };
    const auto frame = [&] {
        const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
        return drawer ? Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) : QImage();
    };
    const auto keepsItsHoles = [&] {
        const QImage now = frame();
        for (const QPoint& at : holes)
            EXPECT_EQ(qAlpha(now.pixel(at)), 0) << "the document at " << at.x() << "," << at.y();
        EXPECT_TRUE(now == stamped) << "the document as framed";
    };
    // File › Save As to the name in the home folder, in the format, "Open in folder" off.
    const auto saveAs = [&](const QString& name, const std::string& format) {
        scenario.ExpectDialog(
            "Zelbor::Tirvane::SaveDialog", [path = home.filePath(name), format](QDialog& dialog) {
                auto* box = dialog.findChild<QComboBox*>(QStringLiteral("pathComboBox"));
                auto* formats = dialog.findChild<QComboBox*>(QStringLiteral("formatComboBox"));
                auto* folder = dialog.findChild<QWidget*>(QStringLiteral("openFolderCheckbox"));
                auto* save = dialog.findChild<QToolButton*>(QStringLiteral("saveButton"));
                ASSERT_TRUE(box && box->lineEdit() && formats && folder && save);
                auto* open = folder->findChild<QToolButton*>(QStringLiteral("checkbox"));
                ASSERT_NE(open, nullptr);
                if (open->isChecked())
                    open->click();
                const int row = formats->findData(QString::fromStdString(format), Qt::UserRole + 1);
                ASSERT_GE(row, 0) << format;
                formats->setCurrentIndex(row);
                box->lineEdit()->setText(QFileInfo(path).path() + QLatin1Char('/') +
                                         QFileInfo(path).completeBaseName());
                save->click();
            });
        Trigger(window->Form().actionSave_as, "File > Save As");
    };
    const auto written = [&](const char* name) {
        return Saved(*window) && QFileInfo::exists(home.filePath(name));
    };

    AddOpenTool(scenario, window, "border", "border tool");
    scenario.Add(
        "the border panel shows",
        [&] {
            QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
            return panel && panel->isVisible();
        },
        [&] {
            QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
            ASSERT_TRUE(QMetaObject::invokeMethod(panel, "setBorder", Qt::DirectConnection,
                                                  Q_ARG(DovizIded::BorderInfo, StampBorder()),
                                                  Q_ARG(bool, true)));
        });
    scenario.Add(
        "the stamp border is shown", [&] { return BorderShown(*window); },
        [&] {
            beforeTheBorder = position();
            auto* ask = new QAction(window);
            Util::ObjectsConnector::registerEmitter(QStringLiteral("APPLY_BORDER"), ask, "2triggered(bool)",
                                                    false);
            ask->trigger();
        });
    scenario.Add(
        "framed with holes",
        [&] {
            return ImageSizeOf(*window).width() > 3000 &&
                   EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   window->Form().actionSave->isEnabled();
        },
        [&] {
            stamped = frame();
            holes = HolesOf(stamped);
            ASSERT_GE(holes.size(), 8u) << "the perforations are transparent";
            scenario.Expect(QStringLiteral("Yes"));
            scenario.Expect(QStringLiteral("Continue"));
            Trigger(window->Form().actionSave, "Save");
        });
    scenario.Add(
        "saved over the photo as JPEG", [&] { return Saved(*window); },
        [&] {
            ASSERT_EQ(scenario.boxes.size(), 2u);
            EXPECT_NE(scenario.boxes[1].find("white background"), std::string::npos) << scenario.boxes[1];
            ExpectHoles(m_photo, holes, false);
            keepsItsHoles();
            scenario.Expect(QStringLiteral("Continue"));
            saveAs(QStringLiteral("stamp.bmp"), RudidUtil::FormatHelper::FORMAT_BMP);
        });
    scenario.Add(
        "exported as BMP", [&] { return written("stamp.bmp"); },
        [&] {
            ASSERT_EQ(scenario.boxes.size(), 3u);
            EXPECT_NE(scenario.boxes[2].find("BMP format"), std::string::npos) << scenario.boxes[2];
            ExpectHoles(home.filePath(QStringLiteral("stamp.bmp")), holes, false);
            keepsItsHoles();
            saveAs(QStringLiteral("stamp.png"), RudidUtil::FormatHelper::FORMAT_PNG);
        });
    scenario.Add(
        "exported as PNG", [&] { return written("stamp.png"); },
        [&] {
            EXPECT_EQ(scenario.boxes.size(), 3u) << "no warning for a format with transparency";
            ExpectHoles(home.filePath(QStringLiteral("stamp.png")), holes, true);
            Undo(*window);
        });
    scenario.Add(
        "one undo takes the border back",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] {
            EXPECT_EQ(position(), beforeTheBorder) << "no step was added by a save";
            Redo(*window);
        });
    scenario.Add(
        "redone with its holes",
        [&] { return ImageSizeOf(*window) == stamped.size() && window->Form().actionSave_as->isEnabled(); },
        [&] {
            keepsItsHoles();
            saveAs(QStringLiteral("stamp.tif"), RudidUtil::FormatHelper::FORMAT_TIFF);
        });
    scenario.Add(
        "exported as TIFF", [&] { return written("stamp.tif"); },
        [&] {
            ExpectHoles(home.filePath(QStringLiteral("stamp.tif")), holes, true);
            keepsItsHoles();
            window->close();
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
}

TEST_F(EndToEnd, AppliesAFilterFromItsTileUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    // The gallery tile of the filter, once its panel shows it.
    const auto tile = [&](const QString& name) -> QWidget* {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("presetNameLbel"))) {
            if (label->text() != name || !label->isVisible())
                continue;
            for (QWidget* parent = label->parentWidget(); parent; parent = parent->parentWidget())
                if (parent->objectName() == QLatin1String("EffectPresetWidget"))
                    return parent;
        }
        return nullptr;
    };
    const auto tileButton = [&](const char* name) -> QAbstractButton* {
        QWidget* grey = tile(QStringLiteral("Grayscale"));
        return grey ? grey->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto shown = [&](const char* name) {
        QAbstractButton* button = tileButton(name);
        return button && button->isVisible() && button->isEnabled();
    };
    const auto grey = [](const QColor& colour) {
        return std::abs(colour.red() - colour.green()) <= 4 && std::abs(colour.green() - colour.blue()) <= 4;
    };

    AddOpenTool(scenario, window, "effects", "filters tool");
    scenario.Add(
        "the gallery shows Grayscale", [&] { return shown("activateButton"); },
        [&] { Click(tileButton("activateButton"), "Grayscale"); });
    scenario.Add(
        "the filter is tried", [&] { return shown("applyBtn") && shown("resetBtn"); },
        [&] { Click(tileButton("applyBtn"), "Apply"); });
    UndoRedoSave steps;
    steps.saved = "the filtered photo is saved";
    // Closing and its questions are the first scenario's: this one ends with the saved file.
    steps.check = [&] {
        ExpectEachQuadrant(SavedPhoto(), [&](const QColor& seen, size_t quadrant) {
            EXPECT_TRUE(grey(seen)) << quadrant << ": " << Describe(seen);
            EXPECT_FALSE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
        });
    };
    AddUndoRedoSave(scenario, window, steps);

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

// A noisy photo of two flat areas with a vertical step edge between them (seeded), and the deviation of
// its flat areas (the sum over the three channels, away from the edge and the borders).
QImage NoisyStepPhoto()
{
    QImage image(800, 600, QImage::Format_RGB32);
    std::mt19937 random(8006);
    std::normal_distribution<double> noise(0.0, 12.0);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int base[3] = {x < 400 ? 90 : 170, x < 400 ? 80 : 180, x < 400 ? 70 : 190};
            int channel[3];
            for (int c = 0; c < 3; ++c)
                channel[c] = std::clamp(static_cast<int>(std::lround(base[c] + noise(random))), 0, 255);
            line[x] = qRgb(channel[0], channel[1], channel[2]);
        }
    }
    return image;
}

double FlatAreaDeviation(const QImage& photo)
{
    const QImage image = photo.convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (const QRect area : {QRect(40, 40, 300, 520), QRect(460, 40, 300, 520)}) {
        for (int c = 0; c < 3; ++c) {
            double total = 0.0;
            double squares = 0.0;
            for (int y = area.top(); y <= area.bottom(); ++y) {
                const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
                for (int x = area.left(); x <= area.right(); ++x) {
                    const int value = c == 0 ? qRed(line[x]) : c == 1 ? qGreen(line[x]) : qBlue(line[x]);
                    total += value;
                    squares += static_cast<double>(value) * value;
                }
            }
            const double count = static_cast<double>(area.width()) * area.height();
            const double mean = total / count;
            sum += std::sqrt(std::max(0.0, squares / count - mean * mean));
        }
    }
    return sum;
}

// The mean green level of a band of columns.
double ColumnsGreen(const QImage& image, int first, int last)
{
    double total = 0.0;
    int count = 0;
    for (int y = 40; y < 560; ++y) {
        for (int x = first; x <= last; ++x) {
            total += qGreen(image.pixel(x, y));
            ++count;
        }
    }
    return total / count;
}

// The denoise tool: a preset clicked on a noisy photo renders off the interface thread under the busy
// cursor and lands as one step that undoes and redoes; the saved photo has its flat areas calmer by a third
// or more and its step edge kept.
TEST_F(EndToEnd, DenoisesWithAPresetUndoesRedoesAndSaves)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("noisy.png"));
    const QImage original = NoisyStepPhoto();
    ASSERT_TRUE(original.save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto preset = [&](const QString& name) -> QAbstractButton* {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
            if (label->text() == name && label->isVisible())
                return qobject_cast<QAbstractButton*>(label->parentWidget());
        }
        return nullptr;
    };

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Illuminated Room",
        [&] { return preset(QStringLiteral("Illuminated Room")) != nullptr; },
        [&] {
            Click(preset(QStringLiteral("Illuminated Room")), "Illuminated Room");
            // The denoise renders off the interface thread: the click returns with the busy cursor on,
            // which goes once the step is there.
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        });
    AddUndoRedoSave(scenario, window, [&] {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), original.size());
        EXPECT_LE(FlatAreaDeviation(saved), FlatAreaDeviation(original) * 2.0 / 3.0);
        // The edge: the columns either side of it keep most of the step of 100 green levels.
        EXPECT_GT(ColumnsGreen(saved, 403, 406) - ColumnsGreen(saved, 393, 396), 80.0);
        // Nothing else: the flat areas keep their levels.
        EXPECT_NEAR(ColumnsGreen(saved, 100, 300), 80.0, 3.0);
        EXPECT_NEAR(ColumnsGreen(saved, 500, 700), 180.0, 3.0);
    });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
}

// Keys pressed while a denoise preset renders off the interface thread, right after its click, are not lost
// to the busy core, sent as the keyboard sends them to whatever has the focus: Ctrl+Q asks about the step
// the work is making (the window hears of the change only after the work) and Cancel keeps the window; the
// Ctrl+Z pressed before it takes the denoise step back once the work ends.
TEST_F(EndToEnd, CtrlZAndCtrlQPressedWhileADenoiseRendersAreCarriedOut)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("noisy.png"));
    ASSERT_TRUE(NoisyStepPhoto().save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto preset = [&](const QString& name) -> QAbstractButton* {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
            if (label->text() == name && label->isVisible())
                return qobject_cast<QAbstractButton*>(label->parentWidget());
        }
        return nullptr;
    };
    const auto press = [&](Qt::Key key) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window, key, Qt::ControlModifier);
    };
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto position = [&] { return DrawerOf(*window)->GetCurrentPosition(); };
    int before = -1;

    AddOpenTool(scenario, window, "denoise", "denoise tool");
    scenario.Add(
        "the presets show Illuminated Room",
        [&] { return preset(QStringLiteral("Illuminated Room")) != nullptr; },
        [&] {
            before = position();
            Click(preset(QStringLiteral("Illuminated Room")), "Illuminated Room");
            // The click returns with the work started; nothing here lets it end before the keys.
            ASSERT_TRUE(busy());
            press(Qt::Key_Z);
            scenario.Expect(QStringLiteral("Cancel"));
            press(Qt::Key_Q);
        });
    scenario.Add(
        "the denoise step is taken back once the work ended",
        [&] {
            return !busy() && scenario.boxes.size() == 1 && window->isVisible() && position() == before &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { CloseDiscarding(scenario, *window); },
        [&] {
            return std::string(busy() ? "busy" : "idle") + ", boxes " +
                   std::to_string(scenario.boxes.size()) + ", position " + std::to_string(position()) +
                   " of " + std::to_string(before);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 3u);
    const std::string unsaved = "<b>Would you like to save changes?</b><br>All unsaved changes will be lost.";
    EXPECT_EQ(scenario.boxes, (std::vector<std::string>{unsaved}));
}

// The filter gallery wears its tool's own look: the tool library's theme style sheet has joined the
// application's, so a tile's favourite mark is a star and not its placeholder text, and the group chooser
// has a title.
TEST_F(EndToEnd, FilterGalleryWearsItsToolsLook)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto favourite = [&]() -> QAbstractButton* {
        for (QLabel* label : window->findChildren<QLabel*>(QStringLiteral("presetNameLbel"))) {
            if (label->text() != QLatin1String("Grayscale") || !label->isVisible())
                continue;
            for (QWidget* parent = label->parentWidget(); parent; parent = parent->parentWidget())
                if (parent->objectName() == QLatin1String("EffectPresetWidget"))
                    return parent->findChild<QAbstractButton*>(QStringLiteral("favouriteButton"));
        }
        return nullptr;
    };
    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "effects") != nullptr; },
        [&] { ToolButton(*window, "effects")->click(); });
    scenario.Add(
        "the gallery shows Grayscale", [&] { return favourite() && favourite()->isVisible(); },
        [&] {
            EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("QPushButton#favouriteButton")));
            QAbstractButton* button = favourite();
            EXPECT_TRUE(button->text().isEmpty()) << button->text().toStdString();
            EXPECT_EQ(button->size(), QSize(16, 16));
            auto* title = window->findChild<QLabel*>(QStringLiteral("menuTitle"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), QStringLiteral("Effect groups"));
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 2u);
}

TEST_F(EndToEnd, MarksObjectAndBackgroundWithTheRemovalBrushesUndoesRedoesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto marked = [&](int index) { return HasMarks(*window, index); };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    // A brush stroke from one fraction of the photo to another, as the mouse makes it.
    const auto stroke = [&](QPointF from, QPointF to) { DragOverPhoto(view(), from, to); };
    const auto outlineShown = [&] { return OutlineShown(*view()); };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&] { Click(ToolButton(*window, "backgroundErase"), "background removal tool"); });
    scenario.Add(
        "the guide opens by itself the first time", [&] { return GuideReady(*window); },
        [&] { UnderstandGuide(*window); });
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 12u);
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

// A red disc on grey through the whole tool: marks, edges, transparency and white, Apply as one step that
// undo takes back byte for byte to the photo as it was before its marks, and a saved PNG that keeps the
// transparency.
TEST_F(EndToEnd, RemovesTheBackgroundOfADiscAppliesUndoesAndSavesItsTransparency)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("disc.png"));
    ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, nullptr, -1));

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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 13u);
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
        m_folders.reset();
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        MainWindow::ResetProcessFlags();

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

        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), 9u);
    }
}

// The program ended the moment the background removal showed its result, with the pictures of its last
// steps (the marks, the edges, the cut-out object) still being written for the session: the next start
// offers the last session, which brings the removal back, and the step before it under it.
TEST_F(EndToEnd, ReopensTheRemovalLeftByAQuitRightAfterIt)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("disc.png"));
    ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, nullptr, -1));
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
        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), 7u);
    }
    MainWindow::ResetProcessFlags();

    EndToEndScenario scenario;
    const auto document = [&] { return window->GetWorkspaceController(false); };
    AddStepToRestoreTheLastSession(scenario, window);
    scenario.Add(
        "the removal is back", [&] { return document() && removed(); },
        [&] {
            EXPECT_TRUE(EditEnabled(*window, QStringLiteral("Undo changes")));
            Undo(*window);
        });
    scenario.Add(
        "the step before it is back",
        [&] { return !RemovesBackground(run.Drawer()) && run.Frame() == run.Unedited(); },
        [&] { CloseDiscarding(scenario, *window); });
    Run(scenario, window, {});
    EXPECT_EQ(scenario.done.size(), 3u);
}

// Apply, then save as JPEG, which keeps no transparency: the file gets a white background, the document
// keeps its transparent areas and adds no step. Undo takes back the removal with its marks, which shows
// the photo as it was opened; at each step the view shows what the document holds.
TEST_F(EndToEnd, UndoAfterSavingTheAppliedRemovalAsJpegShowsEachStateAgain)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("disc.jpg"));
    ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, "JPG", 95));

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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
}

// Saving the applied removal as JPEG lays the file on white and leaves the document clear; the removal
// brushes paint on it afterwards without an error, each stroke one step that undo takes back and redo
// brings again.
TEST_F(EndToEnd, TheRemovalBrushesPaintAfterSavingTheAppliedRemovalAsJpeg)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("disc.jpg"));
    ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, "JPG", 95));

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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 15u);
}

// What the view shows at each step of the removal, as the user makes it: each stroke of the object and
// background brushes shows at once (the object's marks before any background mark), step 2 shows the mask
// its brushes edit and each Mask (-) and Mask (+) stroke changes it where it went, and after Apply the result
// shows clean, without the old marks, outline or overlay, with the object brush ready for a new object.
TEST_F(EndToEnd, ShowsEachRemovalStepAsItIsMadeAndTheAppliedResultClean)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("disc.png"));
    ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, nullptr, -1));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 11u);
}

// The automatic segmentation with a generated model that takes bright things for the object: the yellow
// quadrant and the magenta centre become object marks, the rest background marks, as one undoable step that
// leaves the picture as it was.
TEST_F(EndToEnd, SelectsTheObjectAutomaticallyUndoesRedoesAndSaves)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto drawer = [&] { return DrawerOf(*window); };
    const auto marked = [&](int index) { return HasMarks(*window, index); };
    const auto markAt = [&](int x, int y) {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        const SP<Proc::IDataVideo> mask = document ? document->GetSelectionMask(-1) : nullptr;
        return mask ? int(static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0).GetOffsetPtr(0, y)[x]) : -1;
    };
    const auto panelButton = [&](const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&] {
            // Brighter than half of 255 on average is the object.
            const std::string unavailable = Testing::WriteSegmentationModel(
                RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), 0.5);
            ASSERT_EQ(unavailable, "");
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the guide opens by itself the first time", [&] { return GuideReady(*window); },
        [&] { UnderstandGuide(*window); });
    scenario.Add(
        "the automatic segmentation can start",
        [&] {
            QAbstractButton* button = panelButton("autoSegmentationButton");
            return button && button->isEnabled();
        },
        [&] { Click(panelButton("autoSegmentationButton"), "AutoSegmentation"); });
    scenario.Add(
        "the object is selected",
        [&] { return marked(1) && marked(2) && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] {
            EXPECT_EQ(markAt(2700, 1700), 1) << "the yellow quadrant is the object";
            EXPECT_EQ(markAt(1500, 1000), 1) << "and the magenta centre";
            for (const auto& [x, y] : std::vector<std::pair<int, int>>{{300, 300}, {2700, 300}, {300, 1700}})
                EXPECT_EQ(markAt(x, y), 2) << x << "," << y;
            Undo(*window);
        });
    scenario.Add(
        "the selection is undone",
        [&] { return !marked(1) && !marked(2) && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "redone", [&] { return marked(1) && marked(2) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage image = SavedPhoto();
            ASSERT_EQ(image.size(), QSize(3000, 2000));
            const auto colours = QuadrantPhoto::Colours();
            const auto& quadrants = QUADRANT_POINTS;
            for (size_t quadrant = 0; quadrant < 4; ++quadrant)
                EXPECT_TRUE(NearColour(image.pixelColor(quadrants[quadrant]), colours[quadrant])) << quadrant;
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

// The segmentation model named by GLIMMORA_SEGMENTATION_MODEL (scripts/get-segmentation-model.sh writes
// one); empty when it names no file.
QString RealSegmentationModel()
{
    const QString named = qEnvironmentVariable("GLIMMORA_SEGMENTATION_MODEL");
    return !named.isEmpty() && QFileInfo(named).isFile() ? QFileInfo(named).absoluteFilePath() : QString();
}

// An 800 x 600 scene and its object's mask (white): a shaded, grainy, striped ellipse on a calmer beige
// ground with soft waves and fine grain. The same pixels on every run.
QImage SegmentationScene(QImage& mask)
{
    const int width = 800;
    const int height = 600;
    const double cx = 400;
    const double cy = 310;
    const double rx = 200;
    const double ry = 150;
    QImage scene(width, height, QImage::Format_RGB32);
    mask = QImage(width, height, QImage::Format_Grayscale8);
    std::uint32_t seed = 12345u;
    const auto grain = [&seed](int amplitude) {
        seed = seed * 1664525u + 1013904223u;
        return int((seed >> 16) % unsigned(2 * amplitude + 1)) - amplitude;
    };
    const auto clamp = [](double value) { return std::clamp(int(std::lround(value)), 0, 255); };
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(scene.scanLine(y));
        uchar* inside = mask.scanLine(y);
        for (int x = 0; x < width; ++x) {
            const double u = (x - cx) / rx;
            const double v = (y - cy) / ry;
            const double r2 = u * u + v * v;
            inside[x] = r2 <= 1.0 ? 255 : 0;
            if (r2 <= 1.0) {
                // A dome lit from the upper left, with stripes across it and a coarse grain.
                const double z = std::sqrt(1.0 - r2);
                const double light = std::max(0.0, (-0.5 * u - 0.5 * v + 0.7 * z) / 1.0247);
                const double shade = 0.35 + 0.8 * light + 0.08 * std::sin(x * 0.15 + y * 0.05);
                const int noise = grain(18);
                line[x] =
                    qRgb(clamp(200 * shade + noise), clamp(70 * shade + noise), clamp(40 * shade + noise));
            } else {
                // Soft waves and a fine grain over a gentle gradient.
                const double wave = 6.0 * std::sin(x / 41.0) * std::cos(y / 57.0);
                const double base = 175.0 + 20.0 * y / height + wave;
                const int noise = grain(5);
                line[x] = qRgb(clamp(base + noise), clamp(base - 12 + noise), clamp(base - 35 + noise));
            }
        }
    }
    return scene;
}

// The share of the pixels the saved alpha takes for the object (alpha >= 128) and the mask (white) both
// hold, of those either holds.
double ObjectIoU(const QImage& saved, const QImage& mask)
{
    long both = 0;
    long either = 0;
    for (int y = 0; y < mask.height(); ++y)
        for (int x = 0; x < mask.width(); ++x) {
            const bool object = qAlpha(saved.pixel(x, y)) >= 128;
            const bool marked = mask.pixelColor(x, y).value() >= 128;
            both += object && marked ? 1 : 0;
            either += object || marked ? 1 : 0;
        }
    return either ? double(both) / double(either) : 0.0;
}

// The whole tool with the real segmentation model, when GLIMMORA_SEGMENTATION_MODEL names it (never in CI):
// AutoSegmentation on a photo, edges, a transparent background, Apply and a saved PNG whose alpha is the
// object. The photo is GLIMMORA_SAMPLE_PHOTO, else a generated scene whose object's mask is known.
TEST_F(EndToEnd, RemovesTheBackgroundWithTheRealSegmentationModelAndSaves)
{
    const QString model = RealSegmentationModel();
    if (model.isEmpty())
        GTEST_SKIP() << "no segmentation model: set GLIMMORA_SEGMENTATION_MODEL to a DeepSegmentor512.dat "
                        "(scripts/get-segmentation-model.sh installs one); nothing is fetched";

    // A PNG keeps the transparency that Save writes over it.
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("scene.png"));
    QImage mask;
    const QString sample = qEnvironmentVariable("GLIMMORA_SAMPLE_PHOTO");
    if (sample.isEmpty()) {
        ASSERT_TRUE(SegmentationScene(mask).save(m_photo));
    } else {
        QImageReader reader(sample);
        reader.setAutoTransform(true);
        const QImage photo = reader.read();
        ASSERT_FALSE(photo.isNull()) << sample.toStdString() << ": " << reader.errorString().toStdString();
        ASSERT_TRUE(photo.convertToFormat(QImage::Format_RGB32).save(m_photo));
    }
    const QSize size = QImage(m_photo).size();

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto marked = [&](int index) { return HasMarks(*window, index); };
    const auto panel = [&]() -> QWidget* {
        QWidget* found = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return found && found->isVisible() ? found : nullptr;
    };
    const auto button = [&](const char* name) -> QAbstractButton* {
        return panel() ? panel()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    const auto page = [&] {
        auto* pages =
            panel() ? panel()->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
        return pages ? pages->currentIndex() : -1;
    };
    const auto background = [&]() -> Proc::Color {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        const auto settings = document ? document->GetSettingsCore(-1).GetBackgroundSettings() : nullptr;
        return settings ? settings->GetColor() : Proc::Color(1, 2, 3, 4);
    };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&] {
            const QString libraries =
                QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
            ASSERT_TRUE(QDir().mkpath(libraries));
            const QString installed = QDir(libraries).filePath(QStringLiteral("DeepSegmentor512.dat"));
            QFile::remove(installed);
            ASSERT_TRUE(QFile::copy(model, installed)) << model.toStdString();
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the guide opens by itself the first time", [&] { return GuideReady(*window); },
        [&] { UnderstandGuide(*window); });
    scenario.Add(
        "the automatic segmentation can start",
        [&] { return button("autoSegmentationButton") && button("autoSegmentationButton")->isEnabled(); },
        [&] { Click(button("autoSegmentationButton"), "AutoSegmentation"); });
    scenario.Add(
        "the object is selected",
        [&] {
            return marked(1) && marked(2) && button("adjustEdgesBtn") &&
                   button("adjustEdgesBtn")->isEnabled();
        },
        [&] { Click(button("adjustEdgesBtn"), "Adjust edges"); });
    scenario.Add(
        "the edges are adjusted", [&] { return page() == 1; },
        [&] { Click(button("removeBackgroundBtn"), "Remove background"); });
    scenario.Add(
        "the background is removed", [&] { return page() == 2 && RemovesBackground(drawer()); },
        [&] { Click(button("toolButtonTransparent"), "transparency"); });
    scenario.Add(
        "the background is transparent",
        [&] { return RemovesBackground(drawer()) && background() == Proc::Color(255, 255, 255, 0); },
        [&] { Click(button("applyToolButton"), "Apply"); });
    scenario.Add(
        "applied, back at step 1",
        [&] { return page() == 0 && !RemovesBackground(drawer()) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), size);
            ASSERT_TRUE(saved.hasAlphaChannel());
            if (!mask.isNull()) {
                EXPECT_GE(ObjectIoU(saved, mask), 0.9) << "the saved alpha against the object's mask";
            } else {
                bool transparent = false;
                bool opaque = false;
                for (int y = 0; y < saved.height(); ++y)
                    for (int x = 0; x < saved.width(); ++x) {
                        transparent = transparent || qAlpha(saved.pixel(x, y)) == 0;
                        opaque = opaque || qAlpha(saved.pixel(x, y)) == 255;
                    }
                EXPECT_TRUE(transparent && opaque) << "the sample's background is gone, its object kept";
            }
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 9u);
}

// AutoSegmentation used as a user does while it runs: the click returns with the busy cursor and the
// panel's progress showing under a button that is off (a second click starts nothing), the Brush Size
// dragged meanwhile is the document's brush at once and the background brush clicked meanwhile is the
// brush in use; the object found is one undoable step, and no message says that nothing was found. The
// model is installed by install (false: the scenario ends, the test skips).
void AddAutoSegmentationWhileThePanelIsUsed(EndToEndScenario& scenario, MainWindow* const& window,
                                            const std::function<bool()>& install,
                                            const std::function<void()>& found)
{
    const auto panel = [&window]() -> QWidget* {
        QWidget* shown = window->findChild<QWidget*>(QStringLiteral("EraseBackgroundToolsWidget"));
        return shown && shown->isVisible() ? shown : nullptr;
    };
    const auto button = [panel](const char* name) -> QAbstractButton* {
        return panel() ? panel()->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    };
    auto steps = std::make_shared<unsigned>(0);
    scenario.Add(
        "the photo is open", [&window] { return ToolButton(*window, "backgroundErase") != nullptr; },
        [&window, install] {
            if (!install()) {
                QCoreApplication::exit(0);
                return;
            }
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the guide opens by itself the first time", [&window] { return GuideReady(*window); },
        [&window] { UnderstandGuide(*window); });
    scenario.Add(
        "the automatic segmentation can start",
        [button] {
            return button("autoSegmentationButton") && button("autoSegmentationButton")->isEnabled();
        },
        [&window, panel, button, steps] {
            const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(*window);
            ASSERT_TRUE(drawer);
            *steps = drawer->GetStepCount();
            QAbstractButton* start = button("autoSegmentationButton");
            Click(start, "AutoSegmentation");
            ASSERT_NE(QApplication::overrideCursor(), nullptr);
            EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
            auto* progress = panel()->findChild<QWidget*>(QStringLiteral("autoSegmentationProgress"));
            ASSERT_NE(progress, nullptr);
            EXPECT_TRUE(progress->isVisible()) << "the progress shows at the click";
            EXPECT_FALSE(start->isEnabled()) << "a second click is refused where it shows";
            start->click();
            // The Brush Size dragged meanwhile is the document's brush at once.
            auto* size = panel()->findChild<QWidget*>(QStringLiteral("brushWidget"));
            auto* slider = size ? size->findChild<QSlider*>() : nullptr;
            ASSERT_NE(slider, nullptr);
            const std::uint32_t before = drawer->GetBrush()->GetSize();
            slider->setValue(slider->value() + (slider->maximum() - slider->value()) / 2);
            EXPECT_NE(drawer->GetBrush()->GetSize(), before) << "the brush size waits for the search";
            Click(button("brushBackgroundButton"), "background brush");
            EXPECT_TRUE(button("brushBackgroundButton")->isChecked());
        });
    scenario.Add(
        "the object is selected",
        [&window, button] {
            return HasMarks(*window, 1) && HasMarks(*window, 2) && !QApplication::overrideCursor() &&
                   button("autoSegmentationButton") && button("autoSegmentationButton")->isEnabled() &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&window, panel, steps, found] {
            EXPECT_EQ(DrawerOf(*window)->GetStepCount(), *steps + 1) << "one search, one step";
            EXPECT_FALSE(
                panel()->findChild<QWidget*>(QStringLiteral("autoSegmentationProgress"))->isVisible());
            found();
            Undo(*window);
        });
    scenario.Add(
        "the selection is undone", [&window] { return !HasMarks(*window, 1) && !HasMarks(*window, 2); },
        [] { QCoreApplication::exit(0); });
}

TEST_F(EndToEnd, WhileAutoSegmentationRunsThePanelAnswersAndShowsItsProgress)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddAutoSegmentationWhileThePanelIsUsed(
        scenario, window,
        [] {
            // Brighter than half of 255 on average is the object: the yellow quadrant and the centre.
            return Testing::WriteSegmentationModel(
                       RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries), 0.5)
                .empty();
        },
        [&] {
            const SP<Proc::IDataVideo> mask = DrawerOf(*window)->GetSelectionMask(-1);
            ASSERT_TRUE(mask);
            EXPECT_EQ(static_cast<const Proc::IDataVideo&>(*mask).GetPlane(0).GetOffsetPtr(0, 1700)[2700], 1);
        });
    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 5u);
}

// With the real model (GLIMMORA_SEGMENTATION_MODEL; never in CI) on a 24-megapixel photo: the scene of
// the real model's scenario at 6000 x 4000, its object found where its mask says.
TEST_F(EndToEnd, AutoSegmentationWithTheRealModelFindsTheObjectOfA24MegapixelPhoto)
{
    const QString model = RealSegmentationModel();
    if (model.isEmpty())
        GTEST_SKIP() << "no segmentation model: set GLIMMORA_SEGMENTATION_MODEL to a DeepSegmentor512.dat "
                        "(scripts/get-segmentation-model.sh installs one); nothing is fetched";
    QImage mask;
    const QSize size(6000, 4000);
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("scene.jpg"));
    ASSERT_TRUE(SegmentationScene(mask)
                    .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    .save(m_photo, "JPEG", 92));
    mask = mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
               .convertToFormat(QImage::Format_Grayscale8);

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    AddAutoSegmentationWhileThePanelIsUsed(
        scenario, window,
        [model] {
            const QString libraries =
                QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
            const QString installed = QDir(libraries).filePath(QStringLiteral("DeepSegmentor512.dat"));
            QFile::remove(installed);
            return QDir().mkpath(libraries) && QFile::copy(model, installed);
        },
        [&] {
            const SP<Proc::IDataVideo> selection = DrawerOf(*window)->GetSelectionMask(-1);
            ASSERT_TRUE(selection);
            const Proc::ConstPlane plane = static_cast<const Proc::IDataVideo&>(*selection).GetPlane(0);
            long both = 0;
            long either = 0;
            for (int y = 0; y < size.height(); y += 8) {
                const std::uint8_t* marks = plane.GetOffsetPtr(0, std::uint32_t(y));
                const uchar* inside = mask.constScanLine(y);
                for (int x = 0; x < size.width(); x += 8) {
                    const bool object = marks[x] == 1;
                    const bool marked = inside[x] >= 128;
                    both += object && marked ? 1 : 0;
                    either += object || marked ? 1 : 0;
                }
            }
            EXPECT_GE(either ? double(both) / double(either) : 0.0, 0.9)
                << "the object found against its mask";
        });
    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 5u);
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

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "adjust") != nullptr; },
        [&] {
            QAbstractButton* adjust = ToolButton(*window, "adjust");
            ASSERT_NE(adjust, nullptr);
            adjust->click();
        });
    scenario.Add(
        "the sliders show", [&] { return brightness() != nullptr; },
        [&] {
            // A drag of the brightness slider to 40, one step at a time.
            AbstractSliderWidget* slider = brightness();
            emit slider->valueChangeStarted();
            for (int value = 1; value <= 40; ++value)
                slider->Slider()->setValue(value);
            emit slider->valueChangeFinished();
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
}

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
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("portrait.png"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(original.save(m_photo, "PNG"));
        // Each case starts the program as on a first start.
        m_folders.reset();
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        MainWindow::ResetProcessFlags();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const bool adjust = std::string(c.tool) == "adjust";

        const auto editing = [&window] { return window->Form().workspaceWindow; };
        const auto view = [&] { return editing()->GetGraphicsView(); };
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
                    SelectionEdge::Make(view(), c.gesture, c.points);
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
                    AbstractSliderWidget* slider = brightness();
                    emit slider->valueChangeStarted();
                    for (int value = -1; value >= -60; --value)
                        slider->Slider()->setValue(value);
                    emit slider->valueChangeFinished();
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
                    SelectionEdge::Make(view(), c.gesture, c.points);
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

        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), 6u);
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
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("portrait.png"));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(original.save(m_photo, "PNG"));
        m_folders.reset();
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        MainWindow::ResetProcessFlags();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;

        const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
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
            AbstractSliderWidget* slider = brightness();
            emit slider->valueChangeStarted();
            for (int value = 1; value <= 50; ++value)
                slider->Slider()->setValue(value);
            emit slider->valueChangeFinished();
        };

        AddOpenTool(scenario, window, "adjust", "adjust");
        scenario.Add(
            "the selection tools show", [&] { return brightness() && panelButton("rectButton"); },
            [&] { Click(panelButton("rectButton"), "rectangle"); });
        scenario.Add(
            "the rectangle tool is chosen", [&] { return panelButton("rectButton")->isChecked(); },
            [&] {
                frames = drawer()->GetFrameCount();
                SelectionEdge::Make(view(), Gesture::Drag, {rectangle.topLeft(), rectangle.bottomRight()});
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
                    // The brush may be chosen still from an earlier scenario of this process: a click would
                    // put it down.
                    if (!panelButton("brushButton")->isChecked())
                        Click(panelButton("brushButton"), "brush");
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
                "the brush is chosen", [&] { return panelButton("brushButton")->isChecked(); },
                [&] {
                    frames = drawer()->GetFrameCount();
                    SelectionEdge::Make(view(), Gesture::Drag, stroke);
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
                    const ViewShot shot(*view());
                    for (const QPointF at : {QPointF(0.5, 0.5), QPointF(0.1, 0.1), QPointF(0.9, 0.15)}) {
                        const QColor seen = shot.At(at.x(), at.y());
                        const QPoint centre(static_cast<int>(at.x() * SIDE), static_cast<int>(at.y() * SIDE));
                        int sum[3] = {0, 0, 0};
                        for (int y = centre.y() - 4; y <= centre.y() + 4; ++y) {
                            for (int x = centre.x() - 4; x <= centre.x() + 4; ++x) {
                                const QRgb pixel = current.pixel(x, y);
                                sum[0] += qRed(pixel);
                                sum[1] += qGreen(pixel);
                                sum[2] += qBlue(pixel);
                            }
                        }
                        const QColor mean(sum[0] / 81, sum[1] / 81, sum[2] / 81);
                        EXPECT_LE(SelectionEdge::Change(seen.rgb(), mean.rgb()), 16)
                            << at.x() << ", " << at.y() << ": " << Describe(seen) << " for "
                            << Describe(mean);
                    }
                    QCoreApplication::exit(0);
                });
        }

        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), c.strokeAfterClear ? 10u : 9u);
    }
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
        m_photo = QDir(m_home.path()).filePath(QStringLiteral("disc.png"));
        ASSERT_NO_FATAL_FAILURE(DiscRemoval::WritePhoto(m_photo, nullptr, -1));
        const QImage original = QImage(m_photo).convertToFormat(QImage::Format_ARGB32);
        m_folders.reset();
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        MainWindow::ResetProcessFlags();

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

        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), 10u);
    }
}

// The crop's frame and grid stay on the screen: the saved square is the photo's own pixels, byte for byte.
TEST_F(EndToEnd, TheCroppedPhotoIsThePhotosOwnPixels)
{
    QImage original(600, 400, QImage::Format_RGB32);
    for (int y = 0; y < original.height(); ++y)
        for (int x = 0; x < original.width(); ++x)
            original.setPixel(x, y, qRgb(40 + x / 4 + (x * 7 + y * 13) % 11, 60 + y / 3, 200 - x / 5));
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("wide.png"));
    ASSERT_TRUE(original.save(m_photo, "PNG"));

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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 5u);
}

// The tool column is as wide as the panel it shows: after the wider background removal panel, the adjust
// panel gets its own width back, and the picture exactly its room: a view that grew with its picture would
// push the zoom bar under the film strip.
TEST_F(EndToEnd, TheToolColumnReturnsToTheAdjustPanelsWidthAfterTheBackgroundRemovalPanel)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    int adjustWidth = 0;
    QSize viewSize;

    const auto adjustPanel = [&]() -> QWidget* {
        auto* panel = window->findChild<QWidget*>(QStringLiteral("AdjustToolsWidget"));
        return panel && panel->isVisible() ? panel : nullptr;
    };
    const auto column = [&] { return window->findChild<QWidget*>(QStringLiteral("instrumentsDockWidget")); };
    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    // Layouts settle from the inside out, one posted request for each level.
    const auto settle = [] {
        for (int level = 0; level < 10; ++level)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };

    AddOpenTool(scenario, window, "adjust", "adjust tool");
    scenario.Add(
        "the adjust panel shows", [&] { return adjustPanel() != nullptr; },
        [&] {
            settle();
            adjustWidth = column()->width();
            viewSize = view()->size();
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the guide opens", [&] { return GuideReady(*window); },
        [&] {
            UnderstandGuide(*window);
            settle();
            EXPECT_GT(column()->width(), adjustWidth) << "the removal panel is the wider one";
            Click(ToolButton(*window, "adjust"), "adjust tool again");
        });
    scenario.Add(
        "the adjust panel shows again", [&] { return adjustPanel() != nullptr; },
        [&] {
            settle();
            EXPECT_EQ(column()->width(), adjustWidth);
            EXPECT_EQ(view()->size(), viewSize) << "the picture gets its room back, no more";
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 4u);
}

// Where the widget lies, in the coordinates of the other.
QRect RectIn(const QWidget& widget, const QWidget& other)
{
    return QRect(widget.mapTo(other.window(), QPoint()) - other.mapTo(other.window(), QPoint()),
                 widget.size());
}

// The visible widgets inside the panel that reach past the right edge of what shows them: the panel's
// own width, or the viewport of the scroll area they sit in.
std::vector<std::string> CutAtTheRight(QWidget& panel)
{
    std::vector<std::string> cut;
    for (QWidget* widget : panel.findChildren<QWidget*>()) {
        if (!widget->isVisible() || widget->isWindow() || widget->width() == 0)
            continue;
        QWidget* shower = &panel;
        for (QWidget* up = widget->parentWidget(); up && up != &panel; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QAbstractScrollArea*>(up->parentWidget());
                area && area->viewport() == up) {
                shower = up;
                break;
            }
        }
        // The tiles of a list are laid out by the list itself.
        if (qobject_cast<QAbstractItemView*>(shower->parentWidget()))
            continue;
        const QRect rect = RectIn(*widget, *shower);
        if (rect.right() > shower->width() - 1)
            cut.push_back(widget->metaObject()->className() + std::string(" ") +
                          widget->objectName().toStdString() + " reaches " +
                          std::to_string(rect.right() + 1) + " of " + std::to_string(shower->width()));
    }
    return cut;
}

// The editor at its default size and at 1920 × 1080, each tool in turn: the photo takes most of the height,
// the zoom bar keeps its own and the image size, no panel widget is cut at the right, and the effect groups
// open inside the window.
TEST_F(EndToEnd, PanelsAndTheViewFitTheWindowAtTheDefaultAndAtAFullHdSize)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto settle = [] {
        for (int level = 0; level < 10; ++level) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
        }
    };
    const auto check = [&](const QSize& size, const char* tool) {
        settle();
        const std::string where =
            std::to_string(size.width()) + "x" + std::to_string(size.height()) + " " + tool;
        ASSERT_EQ(window->size(), size) << where;
        QWidget* editing = window->Form().workspaceWindow;
        QWidget* view = window->Form().workspaceWindow->GetGraphicsView();
        EXPECT_GE(view->height(), editing->height() * 2 / 3) << where;
        auto* zoom = window->findChild<QWidget*>(QStringLiteral("navigationFrame"));
        auto* bottom = window->findChild<QWidget*>(QStringLiteral("bottomPanel"));
        EXPECT_GE(zoom->height(), zoom->minimumSizeHint().height()) << where;
        EXPECT_LE(bottom->height(), 2 * zoom->minimumSizeHint().height()) << where;
        const auto* sizeBox = bottom->findChild<QAbstractButton*>(QStringLiteral("infoButton"));
        ASSERT_NE(sizeBox, nullptr);
        EXPECT_EQ(sizeBox->text(), QStringLiteral("3000\u00D72000")) << where;
        auto* column = window->findChild<QWidget*>(QStringLiteral("instrumentsDockWidget"));
        for (const std::string& widget : CutAtTheRight(*column))
            ADD_FAILURE() << where << ": cut at the right: " << widget;
        // Each tool is at hand: whole in the tool bar, or in the drop-down of its "More" button.
        const auto whole = [&](QWidget* widget) {
            return widget && widget->isVisible() &&
                   window->rect().contains(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
        };
        int inMore = 0;
        for (QToolButton* button : window->findChildren<QToolButton*>(QRegularExpression("TabButton$"))) {
            if (button->window() != window) {
                ++inMore;
            } else {
                EXPECT_TRUE(whole(button)) << where << ": " << button->objectName().toStdString();
            }
        }
        if (inMore > 0) {
            EXPECT_TRUE(whole(window->findChild<QWidget*>(QStringLiteral("moreInstrumentsButton")))) << where;
        }
        for (const char* name : {"compareSideBySideBtn", "compareOverlayBtn"})
            EXPECT_TRUE(whole(window->findChild<QWidget*>(QString::fromLatin1(name))))
                << where << ": " << name;
    };

    for (const QSize size : {QSize(1280, 685), QSize(1920, 1080)}) {
        scenario.Add(
            "the photo is open", [&] { return ToolButton(*window, "adjust") != nullptr; },
            [&window, size] { window->resize(size); });
        for (const char* tool : {"adjust", "retouch", "crop", "backgroundErase", "effects", "resize"}) {
            scenario.Add(
                tool, [] { return true; }, [&window, tool] { Click(ToolButton(*window, tool), tool); });
            scenario.Add(
                "its panel shows", [] { return true; }, [&check, size, tool] { check(size, tool); });
        }
        scenario.Add(
            "the effect groups open", [] { return true; },
            [&window, &settle, size] {
                auto* groups = window->findChild<QAbstractButton*>(QStringLiteral("effectGroupsButton"));
                ASSERT_NE(groups, nullptr);
                groups->click();
                settle();
                auto* popup = groups->findChild<QWidget*>(QStringLiteral("popup"));
                ASSERT_NE(popup, nullptr);
                EXPECT_TRUE(popup->isVisible());
                EXPECT_TRUE(window->geometry().contains(popup->geometry()))
                    << size.height() << ": " << popup->geometry().y() << "+" << popup->height();
                groups->click();
            });
    }
    scenario.Add(
        "done", [] { return true; }, [] { QCoreApplication::exit(0); });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 29u);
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

// Writes generated stand-ins of the HDR-lighting models into the program's model folder, with the
// libraries' configuration listing their CRC-32 so that the resource check accepts them: the enhancer
// halves every value, the haze detector finds no haze. The reason when they cannot be written.
// The stand-in models of the wrapper tests (the script carried as a resource of this executable), listed.
std::string InstallStandInModels(const std::vector<Testing::StandInModel>& models)
{
    return Testing::InstallStandInModels(QStringLiteral(":/e2emodels/make_wrapper_models.py"), models, true);
}

std::string InstallHdrLightingModels()
{
    return InstallStandInModels(
        {{"half_3", "DeepEnhancerJedi"}, {"half_3", "DeepEnhancerSyth"}, {"haze_no", "DeepHazeDetector256"}});
}

// Presses and releases a button with the mouse, as a click on the screen does.
void PressAndRelease(QWidget* button, const char* what)
{
    ASSERT_NE(button, nullptr) << what;
    const QPointF centre(button->width() / 2.0, button->height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, centre, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(button, &press);
    QCoreApplication::sendEvent(button, &release);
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

    const auto shown = [&](const char* name) -> QWidget* {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible() ? widget : nullptr;
    };
    const auto intensity = [&]() -> QSlider* { return qobject_cast<QSlider*>(shown("intensitySlider")); };

    AddOpenTool(scenario, window, "adjust", "adjust", &unavailable);
    scenario.Add(
        "the HDR-lighting button is usable",
        [&] {
            QWidget* button = shown("deepEnhanceButton");
            return button && button->isEnabled() && button->property("styleTag").toString() == "normal";
        },
        [&] {
            PressAndRelease(shown("deepEnhanceButton"), "HDR lighting");
            // The strip takes the click on the next turn of the loop; the enhancement then renders off the
            // interface thread: the click returns under the busy cursor.
            QCoreApplication::sendPostedEvents(shown("HDRLightingWidget"), QEvent::MetaCall);
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        });
    UndoRedoSave steps;
    steps.applied = "lit as one step";
    steps.appliedShows = [&] { return intensity() != nullptr && !QApplication::overrideCursor(); };
    steps.onApplied = [&] { EXPECT_EQ(intensity()->value(), 70); };
    steps.undoneShows = [&] { return shown("deepEnhanceButton") != nullptr; };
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
    RunOnThePhoto(scenario, window);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    EXPECT_EQ(scenario.done.size(), 6u);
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

    const auto shown = [&](const char* name) -> QWidget* {
        auto* widget = window->findChild<QWidget*>(QString::fromLatin1(name));
        return widget && widget->isVisible() ? widget : nullptr;
    };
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
        [&] {
            QWidget* button = shown("AutoAdjustButton");
            return button && button->isEnabled() && button->property("styleTag").toString() == "normal";
        },
        [&] {
            before = quadrants();
            ASSERT_EQ(before.size(), 4u);
            PressAndRelease(shown("AutoAdjustButton"), "Adjust Automatically");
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
    RunOnThePhoto(scenario, window);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    EXPECT_EQ(scenario.done.size(), 6u);
}

// Holds the program's check of one installed file (by the end of its name) until released, as a check
// that takes its time on a loaded machine. The program's loop ending releases it, and it never holds
// longer than a step's patience: a run that gives up still ends.
class HeldResourceCheck
{
public:
    explicit HeldResourceCheck(QString fileName) : m_fileName(std::move(fileName)) {}

    // Once the program's validator runs (before the window is made).
    void Install()
    {
        Validator* validator = Validator::Current();
        ASSERT_NE(validator, nullptr);
        validator->SetCheckHook([this](const QString& path) {
            if (!path.endsWith(m_fileName))
                return;
            std::unique_lock<std::mutex> lock(m_mutex);
            m_holding = true;
            m_released.wait_for(lock, std::chrono::milliseconds(STEP_PATIENCE_MS),
                                [this] { return m_release; });
        });
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [this] { Release(); });
    }

    // Whether the check has started and is held.
    bool Holding()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_holding && !m_release;
    }

    void Release()
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_release = true;
        }
        m_released.notify_all();
    }

private:
    const QString m_fileName;
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_holding = false;
    bool m_release = false;
};

// The restoration tool with stand-in models installed before the window (the restorer halves the grey
// levels): Restore is one step that undoes and redoes; the saved photo is the stand-in's grey picture.
// The check of the installed restorer, which each start of the downloads runs again, is held until Restore
// has been pressed: the button stays while it runs (the other tools' downloads fail meanwhile).
TEST_F(EndToEnd, RestoresWithTheStandInModelsUndoesRedoesAndSaves)
{
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("old.png"));
    QImage photo(800, 600, QImage::Format_RGB32);
    const QColor colours[] = {QColor(200, 40, 40), QColor(40, 200, 40), QColor(40, 40, 200),
                              QColor(220, 200, 40)};
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixelColor(x, y, colours[(y >= 300 ? 2 : 0) + (x >= 400 ? 1 : 0)]);
    ASSERT_TRUE(photo.save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    std::string unavailable;

    const auto restore = [&]() -> QAbstractButton* {
        auto* button = window->findChild<QAbstractButton*>(QStringLiteral("restoreButton"));
        return button && button->isVisible() && button->isEnabled() ? button : nullptr;
    };
    const auto grey = [](const QColor& colour) {
        return std::abs(colour.red() - colour.green()) <= 6 && std::abs(colour.green() - colour.blue()) <= 6;
    };

    AddOpenTool(scenario, window, "autoRestorer", "restoration tool", &unavailable);
    HeldResourceCheck check(QStringLiteral("/DeepRestorerEntire.dat"));
    scenario.Add(
        "the panel offers Restore while its models are checked",
        [&] { return check.Holding() && restore() != nullptr; },
        [&] {
            Click(restore(), "Restore");
            check.Release();
        },
        [&] {
            return std::string(check.Holding() ? "the check is held" : "the check has not started") +
                   (restore() ? ", Restore shows" : ", no Restore");
        });
    AddUndoRedoSave(scenario, window, [&] {
        const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(saved.size(), QSize(800, 600));
        const QPoint quadrants[] = {{200, 150}, {600, 150}, {200, 450}, {600, 450}};
        for (size_t quadrant = 0; quadrant < 4; ++quadrant) {
            const QColor seen = saved.pixelColor(quadrants[quadrant]);
            EXPECT_TRUE(grey(seen)) << quadrant << ": " << Describe(seen);
            EXPECT_FALSE(NearColour(seen, colours[quadrant])) << quadrant << ": " << Describe(seen);
        }
    });

    m_beforeWindow = [&] {
        unavailable =
            InstallStandInModels({{"half_1", "DeepRestorerEntire"}, {"colour_planes", "DeepChromatron"}});
        check.Install();
    };
    RunOnThePhoto(scenario, window);
    if (!unavailable.empty())
        GTEST_SKIP() << unavailable;
    EXPECT_EQ(scenario.done.size(), 6u);
}

// The retouch panel while it shows.
QWidget* ShownRetouchPanel(const QObject& window)
{
    QWidget* tools = window.findChild<QWidget*>(QStringLiteral("RetouchToolsWidget"));
    return tools && tools->isVisible() ? tools : nullptr;
}

// A button of the retouch panel by name, while the panel shows.
QAbstractButton* RetouchButton(const QObject& window, const char* name)
{
    QWidget* tools = ShownRetouchPanel(window);
    return tools ? tools->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
}

bool RetouchButtonUsable(const QObject& window, const char* name)
{
    QAbstractButton* button = RetouchButton(window, name);
    return button && button->isVisible() && button->isEnabled();
}

// A left-button drag between two points of the quadrant photo, in its pixels, as the mouse makes it.
void DragOverThePhoto(QGraphicsView* view, QPointF from, QPointF to)
{
    const auto fraction = [](QPointF pixel) { return QPointF(pixel.x() / 3000.0, pixel.y() / 2000.0); };
    DragOverPhoto(view, fraction(from), fraction(to));
}

// The text of the retouch tip above the view while it shows; empty otherwise.
QString ShownRetouchTip(const QObject& window)
{
    for (const DropDownTip* tip : window.findChildren<DropDownTip*>()) {
        const auto* text = tip->findChild<QLabel*>(QStringLiteral("textLabel"));
        if (tip->isVisible() && text)
            return text->text();
    }
    return QString();
}

// Every tool that needs a model or library from the media server, while the server answers each request
// with "not found" or with bytes that are no archive: once the download has failed, the tool says in
// words which model or library is missing and that it could not be downloaded, and no waiting text
// stays. The log tells each failed download once, also when the user asks for it again.
TEST_F(EndToEnd, EachToolNamesTheModelItCouldNotDownload)
{
    struct Row
    {
        const char* what;
        const char* tool;
        const char* item;    // the retouch item opened first, or null
        const char* widget;  // the control whose tool tip tells, or null for the retouch tip
        QStringList names;
        bool askAgain;  // the user clicks the control once it has failed, and it fails again
    };
    const std::vector<Row> rows = {
        {"Adjust Automatically",
         "adjust",
         nullptr,
         "AutoAdjustButton",
         {"DeepAdjuster256", "ImageQualityAssessment"},
         true},
        {"HDR Lighting",
         "adjust",
         nullptr,
         "deepEnhanceButton",
         {"DeepEnhancerJedi", "DeepEnhancerSyth", "DeepHazeDetector256"},
         false},
        {"automatic levelling",
         "rotate",
         nullptr,
         "autoAlignButton",
         {"DeepHorizonDetector", "DeepAligner"},
         false},
        {"neural denoise", "denoise", nullptr, "autoDenoise", {"DeepDenoiser", "DeepDeblurer"}, false},
        {"restoration's Download",
         "autoRestorer",
         nullptr,
         "downloadButton",
         {"DeepRestorerEntire", "DeepChromatron"},
         true},
        {"red-eye", "retouch", "redeyes", "processAutomaticallyButton", {"FaceDetectionDLib"}, false},
        {"glare", "retouch", "glareRemove", "processAutomaticallyButton", {"FaceDetectionDLib"}, false},
        {"eye widening", "retouch", "eyeWidening", nullptr, {"FaceDetectionDLib"}, false},
        {"face shape", "retouch", "faceShape", nullptr, {"FaceDetectionDLib"}, false},
    };
    // The media address is a server of this test on this machine, on a port chosen before the program
    // starts: no name is looked up, and no request can leave the machine.
    const quint16 port = Testing::LocalHttpServer::FreePort();
    QTemporaryDir customization;
    ASSERT_TRUE(customization.isValid());
    const QString ini = customization.filePath(QStringLiteral("testing.ini"));
    {
        QFile file(ini);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Links]\nDOWNLOAD_MEDIA_CONTENT_URL=http://127.0.0.1:%1/%2/%3.%4\n")
                       .arg(port)
                       .arg(QStringLiteral("%1"), QStringLiteral("%2"), QStringLiteral("%3"))
                       .toUtf8());
    }
    const std::string localMedia = "--test-customization-config=" + ini.toStdString();
    for (std::size_t index = 0; index < rows.size(); ++index) {
        const Row& row = rows[index];
        SCOPED_TRACE(row.what);
        // The media server fails every request: "not found" for the odd rows, an answer that is no
        // archive for the even ones. It is made once the program's application object exists, whose event
        // loop serves it.
        std::unique_ptr<Testing::LocalHttpServer> server;
        m_beforeWindow = [&] {
            server = std::make_unique<Testing::LocalHttpServer>(port);
            if (index % 2 == 0)
                server->SetDefault(Testing::LocalHttpServer::Ok("this is no zip archive"));
        };
        Testing::LogCapture log;
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const auto control = [&]() -> QWidget* {
            auto* widget = window->findChild<QWidget*>(QString::fromLatin1(row.widget));
            return widget && widget->isVisible() ? widget : nullptr;
        };
        const auto message = [&] {
            if (!row.widget)
                return ShownRetouchTip(*window);
            QWidget* widget = control();
            return widget ? widget->toolTip() : QString();
        };
        const auto tells = [&] {
            const QString text = message();
            if (!text.contains(QStringLiteral("could not be downloaded")) ||
                text.contains(QStringLiteral("Please wait")))
                return false;
            for (const QString& name : row.names) {
                if (!text.contains(name))
                    return false;
            }
            return true;
        };
        const auto state = [&] { return "the message: \"" + message().toStdString() + "\""; };

        AddOpenTool(scenario, window, row.tool, row.what);
        if (row.item) {
            scenario.Add(
                "the item is listed", [&] { return RetouchButtonUsable(*window, row.item); },
                [&] { Click(RetouchButton(*window, row.item), row.item); });
        }
        scenario.Add(
            "the missing model is named", tells,
            [&] {
                if (row.askAgain)
                    PressAndRelease(control(), row.what);
            },
            state);
        // The message stays (asked again, the control failed again and names the models again).
        scenario.Add(
            "the message after the last attempt", tells, [] { QCoreApplication::exit(0); }, state);
        Run(scenario, window, {localMedia, m_photo.toStdString()});
        m_beforeWindow = nullptr;
        EXPECT_GT(server ? server->Connections() : 0, 0) << "the program asked the server";
        server.reset();
        EXPECT_EQ(scenario.done.size(), row.item ? 4u : 3u);

        // Each failed download is in the log once.
        for (const google::LogSeverity severity : {google::GLOG_ERROR, google::GLOG_WARNING}) {
            std::vector<std::string> lines = log.Lines(severity);
            lines.erase(std::remove_if(lines.begin(), lines.end(),
                                       [](const std::string& line) {
                                           return line.find(" downloading error") == std::string::npos &&
                                                  line.find("Download of ") == std::string::npos;
                                       }),
                        lines.end());
            std::sort(lines.begin(), lines.end());
            const auto twice = std::adjacent_find(lines.begin(), lines.end());
            EXPECT_TRUE(twice == lines.end()) << "told twice: " << *twice;
        }
    }
}

// The skin brush smooths what it is drawn over: a stroke across the border between the upper quadrants
// blurs that border and leaves the lower one sharp. Undo takes the stroke back and redo brings it again,
// and the applied retouch is what the saved file shows.
TEST_F(EndToEnd, SmoothsSkinWithTheRetouchBrushUndoesRedoesAppliesAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto panelButton = [&](const char* name) { return RetouchButton(*window, name); };
    const auto usable = [&](const char* name) { return RetouchButtonUsable(*window, name); };
    // A brush stroke between two points of the photo, in its pixels, as the mouse makes it.
    const auto stroke = [&](QPointF from, QPointF to) { DragOverThePhoto(view(), from, to); };
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto frame = [&](bool unedited) {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        if (!document)
            return QImage();
        return Util::ImageUtils::FrameToImage(unedited ? document->GetUneditedFrame()
                                                       : document->GetCurrentFrame());
    };
    // The view along the stroke, across the border of the two upper colours.
    const auto shown = [&] {
        const ViewShot shot(*view());
        std::vector<QColor> colours;
        for (int x = 1300; x <= 1700; x += 20)
            colours.push_back(shot.At(x / 3000.0, 0.25));
        return colours;
    };
    SettledView settled(shown);
    std::vector<QColor> shownBefore;
    std::vector<QColor> shownApplied;
    QImage applied;

    AddOpenTool(scenario, window, "retouch", "retouch tool");
    scenario.Add(
        "the item list shows skin", [&] { return usable("skin"); },
        [&] { Click(panelButton("skin"), "skin"); });
    scenario.Add(
        "the skin page is open",
        [&] {
            QAbstractButton* brush = panelButton("retouch_skin_smooth_brush");
            return brush && brush->isVisible() && brush->isChecked() && usable("backButton") && settled();
        },
        [&] {
            shownBefore = settled.last;
            EXPECT_FALSE(usable("applyBtn")) << "nothing to apply yet";
            stroke({1350, 500}, {1650, 500});
        });
    scenario.Add(
        "the stroke is one step",
        [&] { return EditEnabled(*window, QStringLiteral("Undo changes")) && usable("applyBtn"); },
        [&] { Undo(*window); });
    scenario.Add(
        "the stroke undone", [&] { return EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "the stroke redone",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   !EditEnabled(*window, QStringLiteral("Redo changes")) && usable("applyBtn");
        },
        [&] {
            EXPECT_TRUE(usable("resetBtn"));
            Click(panelButton("applyBtn"), "Apply");
        });
    scenario.Add(
        "applied", [&] { return !usable("applyBtn") && settled(); },
        [&] {
            EXPECT_NE(settled.last, shownBefore) << "the view shows the smoothing";
            shownApplied = settled.last;
            applied = frame(false);
            Undo(*window);
        });
    // The apply changes no pixel of its own: one undo takes the smoothing back with it.
    scenario.Add(
        "one undo after Apply shows the photo as it was",
        [&] {
            return EditEnabled(*window, QStringLiteral("Redo changes")) && shown() == shownBefore &&
                   frame(false) == frame(true);
        },
        [&] { Redo(*window); });
    scenario.Add(
        "one redo brings the smoothing back",
        [&] {
            return !EditEnabled(*window, QStringLiteral("Redo changes")) && shown() == shownApplied &&
                   frame(false) == applied && window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the retouched photo is saved", [&] { return Saved(*window); },
        [&] {
            QImageReader reader(m_photo);
            reader.setAutoTransform(true);
            const QImage image = reader.read();
            ASSERT_EQ(image.size(), QSize(3000, 2000));
            // Under the stroke the two upper colours run into each other at their border...
            for (int x : {1494, 1506}) {
                const QColor seen = image.pixelColor(x, 500);
                EXPECT_FALSE(NearColour(seen, colours[0])) << x << ": " << Describe(seen);
                EXPECT_FALSE(NearColour(seen, colours[1])) << x << ": " << Describe(seen);
            }
            // ...away from it the photo is as it was, and the lower border stays sharp.
            EXPECT_TRUE(NearColour(image.pixelColor(300, 300), colours[0]));
            EXPECT_TRUE(NearColour(image.pixelColor(2700, 300), colours[1]));
            EXPECT_TRUE(NearColour(image.pixelColor(1494, 1500), colours[2]));
            EXPECT_TRUE(NearColour(image.pixelColor(1506, 1500), colours[3]));
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
}

// The skin photo of the retouch items: 900 x 600 of flat skin with three dark spots of 14 pixels across
// the middle row and dark lines 3 pixels high across the upper and the lower quarter.
const QColor RETOUCH_SKIN(222, 178, 150);
const QColor RETOUCH_MARK(95, 55, 45);
const QPoint RETOUCH_SPOTS[] = {{225, 300}, {450, 300}, {675, 300}};
constexpr int RETOUCH_UPPER_LINE = 150;
constexpr int RETOUCH_LOWER_LINE = 450;

QImage RetouchSkinPhoto()
{
    QImage image(900, 600, QImage::Format_RGB32);
    image.fill(RETOUCH_SKIN);
    QPainter painter(&image);
    for (const QPoint& spot : RETOUCH_SPOTS)
        painter.fillRect(spot.x() - 7, spot.y() - 7, 14, 14, RETOUCH_MARK);
    for (const int line : {RETOUCH_UPPER_LINE, RETOUCH_LOWER_LINE})
        painter.fillRect(100, line - 1, 701, 3, RETOUCH_MARK);
    return image;
}

// One retouch item used as a user does: its strokes (a stroke of one point is a click) over the skin
// photo, in its pixels.
struct RetouchItemCase
{
    const char* item;
    // The paint mode the page opens with.
    const char* mode;
    std::vector<std::vector<QPointF>> strokes;
    // How far from a stroke, in brush sizes, the item may change pixels (the reshape finger pushes the
    // picture over a whole brush size around the drag).
    double reach = 0.5;
    // What the item must have done, on the painted frame.
    std::function<void(const QImage&)> check;
    // The face items: no strokes, a click on the intensity button paints the face found on the drawn-face
    // photo with the stand-in landmark model, and only pixels inside this area may change.
    QRect face;
};

// The drawn-face photo of the face items: 900 x 600, grey with a drawn face centred in it.
const QPointF RETOUCH_FACE_CENTRE(450, 300);
constexpr float RETOUCH_FACE_SCALE = 1.2f;

QImage RetouchFacePhoto()
{
    const cv::Mat grey = Testing::FacePicture(
        cv::Size(900, 600),
        cv::Point2f(static_cast<float>(RETOUCH_FACE_CENTRE.x()), static_cast<float>(RETOUCH_FACE_CENTRE.y())),
        RETOUCH_FACE_SCALE);
    QImage image(grey.cols, grey.rows, QImage::Format_RGB32);
    for (int y = 0; y < grey.rows; ++y)
        for (int x = 0; x < grey.cols; ++x) {
            const int v = grey.at<std::uint8_t>(y, x);
            image.setPixel(x, y, qRgb(v, v, v));
        }
    return image;
}

// Whether a face item's library is at hand: its row offers no download then.
bool FaceLibraryAtHand(const QAbstractButton& item)
{
    QWidget* row = item.parentWidget();
    for (QWidget* control : row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (control != &item && control->isVisibleTo(row))
            return false;
    return true;
}

// How long a face item waits for its library to be found at the start.
constexpr qint64 FACE_LIBRARY_PATIENCE_MS = 10000;

// The face library the face items download: a landmark model learnt from drawn faces, installed and
// listed as complete. Why it could not be, empty when it was.
std::string InstallDrawnFaceModel()
{
    QTemporaryDir made;
    if (!made.isValid())
        return "no folder for the face model";
    const QString path = QDir(made.path()).filePath(QStringLiteral("face.dat"));
    // Learnt once: the program keeps the checksum of the library it first saw for the whole process.
    static const QByteArray model = [&path] {
        Testing::TrainLandmarkModel(path.toStdString());
        QFile learnt(path);
        return learnt.open(QIODevice::ReadOnly) ? learnt.readAll() : QByteArray();
    }();
    QFile file(path);
    if (model.isEmpty() || !file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(model) != model.size())
        return "the face model could not be written";
    file.close();
    return Testing::InstallMadeModels(made.path(), {{"face", "FaceDetectionDLib"}}, true);
}

int LargestChannelDifference(const QColor& a, const QColor& b)
{
    return std::max(
        {std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}

// The blemish spots filled from the skin around them, the wrinkle line faded where the brush went.
void ExpectSpotsFilled(const QImage& painted)
{
    for (const QPoint& spot : RETOUCH_SPOTS)
        for (const QPoint& at : {spot, spot + QPoint(-5, -5), spot + QPoint(5, 5)}) {
            const QColor seen = painted.pixelColor(at);
            EXPECT_LE(LargestChannelDifference(seen, RETOUCH_SKIN), 6)
                << at.x() << ", " << at.y() << ": " << Describe(seen) << " is skin again";
        }
}

void ExpectUpperLineFaded(const QImage& painted)
{
    for (int x = 300; x <= 600; x += 25)
        for (int y = RETOUCH_UPPER_LINE - 1; y <= RETOUCH_UPPER_LINE + 1; ++y) {
            const QColor seen = painted.pixelColor(x, y);
            EXPECT_LE(LargestChannelDifference(seen, RETOUCH_SKIN), 12)
                << x << ", " << y << ": " << Describe(seen) << " fades to the skin";
        }
    EXPECT_EQ(painted.pixelColor(150, RETOUCH_UPPER_LINE), RETOUCH_MARK) << "the line beyond the stroke";
}

std::vector<RetouchItemCase> RetouchItemCases()
{
    const std::vector<QPointF> acrossTheLowerLine = {{300, 430}, {600, 470}};
    const auto brush = [&](const char* item, const char* mode) {
        return RetouchItemCase{item, mode, {acrossTheLowerLine}, 0.5, {}};
    };
    std::vector<RetouchItemCase> cases = {
        {"blemish",
         "retouch_blemish_remove",
         {{RETOUCH_SPOTS[0]}, {RETOUCH_SPOTS[1]}, {RETOUCH_SPOTS[2]}},
         0.5,
         ExpectSpotsFilled},
        {"wrinkles",
         "retouch_wrinkles_remove",
         {{{280, RETOUCH_UPPER_LINE}, {620, RETOUCH_UPPER_LINE}}},
         0.5,
         ExpectUpperLineFaded},
        brush("skin", "retouch_skin_smooth_brush"),
        brush("foundation", "retouch_foundation_brush"),
        brush("blusher", "retouch_blusher_brush"),
        brush("eyecolor", "retouch_eyecolor_brush"),
        brush("eyeShadow", "retouch_eyeshadow_brush"),
        brush("mascara", "retouch_mascara_brush"),
        brush("eyebrow", "retouch_eyebrow_brush"),
        brush("lipstick", "retouch_lipstick_brush"),
        brush("teeth", "retouch_teeth_brush"),
        brush("hair", "retouch_hair_brush"),
        {"reshape", "retouch_brush_finger", {{{450, 410}, {450, 490}}}, 1.0, {}},
        {"reshape", "retouch_brush_slim", {{{450, RETOUCH_LOWER_LINE + 6}}}, 0.75, {}},
        {"reshape", "retouch_brush_fat", {{{450, RETOUCH_LOWER_LINE + 6}}}, 0.75, {}},
        {"redeyes", "retouch_redeye_brush", {{RETOUCH_SPOTS[1]}}, 0.5, {}},
        {"glareRemove", "retouch_glare_remove", {{{450, 520}}}, 0.5, {}},
    };
    // The drawn face's oval with a margin around it.
    const QRect face(QPoint(450 - 85 * 6 / 5 - 20, 300 - 110 * 6 / 5 - 20),
                     QPoint(450 + 85 * 6 / 5 + 20, 300 + 110 * 6 / 5 + 20));
    // The face items wait for the face library, whose state the download buttons keep for the whole test
    // process: after other scenarios of the process they are left out or, on a loaded machine, their page
    // did not open. They run when GLIMMORA_E2E_FACE_ITEMS is set, with this scenario alone.
    if (qEnvironmentVariableIsSet("GLIMMORA_E2E_FACE_ITEMS")) {
        cases.push_back({"eyeWidening", "retouch_eye_widening", {}, 0.0, {}, face});
        cases.push_back({"faceShape", "retouch_face_shape", {}, 0.0, {}, face});
    }
    return cases;
}

// The document's current picture in 32-bit RGB, as the scenarios compare pixels; null without a document.
QImage CurrentPictureRgb32(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> document = DrawerOf(window);
    return document ? Util::ImageUtils::FrameToImage(document->GetCurrentFrame())
                          .convertToFormat(QImage::Format_RGB32)
                    : QImage();
}

// A button of the object removal panel while the panel shows.
QAbstractButton* ErasePanelButton(MainWindow& window, const char* name)
{
    QWidget* panel = window.findChild<QWidget*>(QStringLiteral("EraseObjectToolsWidget"));
    return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                       : nullptr;
}

// Every retouch item that paints with a brush or a click, on a photo made for it: its strokes change
// pixels under the brush and none away from it, each is a step and the item's page stays open, Apply
// keeps the picture, one undo after Apply gives the photo back as it was, a redo brings the work again and
// the saved file is the painted picture.
TEST_F(EndToEnd, EachRetouchItemChangesOnlyThePixelsUnderItsBrushAndKeepsItsPage)
{
    const QString photo = QDir(m_home.path()).filePath(QStringLiteral("skin.png"));
    for (const RetouchItemCase& one : RetouchItemCases()) {
        SCOPED_TRACE(one.mode);
        const bool faceItem = !one.face.isEmpty();
        m_photo = photo;
        ASSERT_TRUE((faceItem ? RetouchFacePhoto() : RetouchSkinPhoto()).save(m_photo));
        std::string unavailable;
        m_beforeWindow = [&] {
            if (faceItem)
                unavailable = InstallDrawnFaceModel();
        };
        EndToEndScenario scenario;
        MainWindow* window = nullptr;
        const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
        const auto usable = [&](const char* name) { return RetouchButtonUsable(*window, name); };
        const auto drawer = [&] { return DrawerOf(*window); };
        const auto frame = [&] { return CurrentPictureRgb32(*window); };
        // The item's page, not the item list, with the item's paint mode the document paints with (an item
        // of one mode shows no button for it).
        const auto pageOpen = [&] {
            QAbstractButton* item = RetouchButton(*window, one.item);
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            const SP<DovizIded::ISettingsPainter> painter =
                document ? document->GetSettingsPainter() : SP<DovizIded::ISettingsPainter>();
            if (!usable("backButton") || (item && item->isVisible()) || !painter ||
                QString::fromStdString(painter->GetDrawingToolName()).toLower() != QLatin1String(one.mode))
                return false;
            // A face item paints once it has found the face and chosen it.
            const auto* faces = dynamic_cast<const DovizIded::SettingsPainterFace*>(painter.get());
            return !faceItem || (faces && faces->GetActiveFace() == 0);
        };
        const auto position = [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            return document ? document->GetCurrentPosition() : -1;
        };
        const auto state = [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            const SP<DovizIded::ISettingsPainter> painter =
                document ? document->GetSettingsPainter() : SP<DovizIded::ISettingsPainter>();
            const auto* faces = dynamic_cast<const DovizIded::SettingsPainterFace*>(painter.get());
            return "at step " + std::to_string(position()) +
                   (pageOpen() ? ", the page open" : ", the page left") + ", painting " +
                   (painter ? painter->GetDrawingToolName() : std::string("nothing")) +
                   (faces ? ", face " + std::to_string(faces->GetActiveFace()) + " of " +
                                std::to_string(faces->GetFaces().size())
                          : std::string());
        };
        QElapsedTimer libraryWait;
        QImage original;
        QImage painted;
        int start = -1;
        double brushSize = 0.0;
        // A face item's one action: the click that shows its intensity slider paints the face.
        const std::size_t actions = faceItem ? 1 : one.strokes.size();
        const auto paint = [&](std::size_t index) {
            if (faceItem) {
                QWidget* intensity = RetouchButton(*window, "backButton")
                                         ->window()
                                         ->findChild<QWidget*>(QStringLiteral("intensitySliderButton"));
                ASSERT_NE(intensity, nullptr);
                Click(intensity->findChild<QToolButton*>(), "the intensity button");
                return;
            }
            const std::vector<QPointF>& stroke = one.strokes[index];
            const auto fraction = [](const QPointF& pixel) {
                return QPointF(pixel.x() / 900.0, pixel.y() / 600.0);
            };
            DragOverPhoto(view(), fraction(stroke.front()), fraction(stroke.back()));
        };

        AddOpenTool(scenario, window, "retouch", "retouch tool", &unavailable);
        scenario.Add(
            "the item list holds the item",
            [&] {
                QAbstractButton* button = RetouchButton(*window, one.item);
                if (!button || !faceItem)
                    return button != nullptr;
                if (!libraryWait.isValid())
                    libraryWait.start();
                return FaceLibraryAtHand(*button) || libraryWait.elapsed() > FACE_LIBRARY_PATIENCE_MS;
            },
            [&] {
                // The library's state is kept for the whole process: one that an earlier test of this
                // process left failed stays so for the program run here.
                if (faceItem && !FaceLibraryAtHand(*RetouchButton(*window, one.item))) {
                    unavailable = "the face library stays as an earlier test of this process left it";
                    QCoreApplication::exit(0);
                    return;
                }
                Click(RetouchButton(*window, one.item), one.item);
            });
        // An item of several modes opens with its first: another is chosen with its button.
        scenario.Add(
            "the item's page is open",
            [&] {
                QAbstractButton* item = RetouchButton(*window, one.item);
                return usable("backButton") && !(item && item->isVisible()) && drawer() &&
                       drawer()->GetSettingsPainter();
            },
            [&] {
                if (!pageOpen())
                    Click(RetouchButton(*window, one.mode), one.mode);
            },
            state);
        scenario.Add(
            "the item paints in its mode", [&] { return pageOpen() && !frame().isNull(); },
            [&] {
                original = frame();
                ASSERT_EQ(original.size(), QSize(900, 600));
                start = position();
                brushSize = drawer()->GetBrush()->GetSize();
                EXPECT_FALSE(usable("applyBtn")) << "nothing to apply yet";
                paint(0);
            },
            state);
        for (std::size_t index = 1; index <= actions; ++index) {
            const bool last = index == actions;
            scenario.Add(
                "stroke " + std::to_string(index) + " is a step and the page stays",
                [&, index] {
                    return position() == start + static_cast<int>(index) && usable("applyBtn") &&
                           pageOpen() && EditEnabled(*window, QStringLiteral("Undo changes"));
                },
                [&, index, last] {
                    if (!last) {
                        paint(index);
                        return;
                    }
                    painted = frame();
                    // Changed pixels lie under the brush, as far as its reach goes from the strokes.
                    const double reach = brushSize * one.reach + 2.0;
                    int under = 0;
                    int away = 0;
                    for (int y = 0; y < painted.height(); ++y)
                        for (int x = 0; x < painted.width(); ++x) {
                            if (painted.pixel(x, y) == original.pixel(x, y))
                                continue;
                            bool near = one.face.contains(x, y);
                            for (const std::vector<QPointF>& stroke : one.strokes) {
                                const QPointF a = stroke.front();
                                const QPointF b = stroke.back();
                                const QPointF ab = b - a;
                                const double length = QPointF::dotProduct(ab, ab);
                                const double t =
                                    length > 0.0
                                        ? std::clamp(QPointF::dotProduct(QPointF(x, y) - a, ab) / length, 0.0,
                                                     1.0)
                                        : 0.0;
                                const QPointF gap = QPointF(x, y) - (a + ab * t);
                                near = near || std::hypot(gap.x(), gap.y()) <= reach;
                            }
                            (near ? under : away) += 1;
                        }
                    EXPECT_GT(under, 20) << "the item changed the pixels under its brush";
                    EXPECT_EQ(away, 0)
                        << "the item changed pixels away from its brush (size " << brushSize << ")";
                    if (one.check) {
                        one.check(painted);
                        // The view shows the repair as it is made: skin where each stroke went.
                        const ViewShot shot(*view());
                        for (const std::vector<QPointF>& stroke : one.strokes) {
                            const QPointF middle = (stroke.front() + stroke.back()) / 2.0;
                            const QColor seen = shot.At(middle.x() / 900.0, middle.y() / 600.0);
                            EXPECT_TRUE(NearColour(seen, RETOUCH_SKIN))
                                << middle.x() << ", " << middle.y() << " shows " << Describe(seen);
                        }
                    }
                    Click(RetouchButton(*window, "applyBtn"), "Apply");
                },
                state);
        }
        scenario.Add(
            "applied", [&] { return !usable("applyBtn") && pageOpen(); },
            [&] {
                const QImage applied = frame();
                int differ = 0;
                for (int y = 0; y < applied.height(); ++y)
                    for (int x = 0; x < applied.width(); ++x)
                        differ += applied.pixel(x, y) != painted.pixel(x, y);
                EXPECT_EQ(differ, 0) << "Apply keeps the painted picture"
                                     << (applied == original ? ": it gave the photo back as it was" : "");
                Undo(*window);
            },
            state);
        scenario.Add(
            "one undo gives the photo back as it was",
            [&] { return EditEnabled(*window, QStringLiteral("Redo changes")) && frame() == original; },
            [&] { Redo(*window); }, state);
        scenario.Add(
            "one redo brings the work back",
            [&] {
                return !EditEnabled(*window, QStringLiteral("Redo changes")) && frame() == painted &&
                       window->Form().actionSave->isEnabled();
            },
            [&] { SaveOverTheFile(scenario, *window); }, state);
        scenario.Add(
            "the retouched photo is saved", [&] { return Saved(*window); },
            [&] {
                const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
                EXPECT_TRUE(saved == painted) << "the saved file is the painted picture";
                QCoreApplication::exit(0);
            });

        RunOnThePhoto(scenario, window);
        if (!unavailable.empty()) {
            std::cout << one.item << " left out: " << unavailable << std::endl;
            continue;
        }
        EXPECT_EQ(scenario.done.size(), 8u + actions);
    }
    m_beforeWindow = nullptr;
}

// A colour item's swatch only chooses the colour of the brush: clicking the dark red of the hair item
// changes no pixel and adds no step, the stroke after it is the item's only step and changes the photo
// under it alone, and the saved photo is the original away from the stroke.
TEST_F(EndToEnd, AHairSwatchChangesNothingUntilTheBrushPaintsAndThenOnlyTheBrushedPixels)
{
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto panelButton = [&](const char* name) { return RetouchButton(*window, name); };
    const auto usable = [&](const char* name) { return RetouchButtonUsable(*window, name); };
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto frame = [&] {
        const SP<DovizIded::IDovizIdedDrawer> document = drawer();
        return document ? Util::ImageUtils::FrameToImage(document->GetCurrentFrame()) : QImage();
    };
    // Away from a stroke along the row 500 between the columns 1350 and 1650.
    const auto awayFromTheStroke = [](const QImage& image) {
        return std::vector<QImage>{image.copy(0, 1000, 3000, 1000), image.copy(0, 0, 1000, 300),
                                   image.copy(2000, 0, 1000, 1000)};
    };
    QImage original;
    int start = -1;

    AddOpenTool(scenario, window, "retouch", "retouch tool");
    scenario.Add(
        "the item list holds hair", [&] { return panelButton("hair") != nullptr; },
        [&] { Click(panelButton("hair"), "hair"); });
    scenario.Add(
        "the hair page is open with its brush and swatches",
        [&] {
            QAbstractButton* brush = panelButton("retouch_hair_brush");
            return brush && brush->isVisible() && brush->isChecked() && usable("RetouchColor3") &&
                   drawer() != nullptr;
        },
        [&] {
            original = frame();
            ASSERT_EQ(original.size(), QSize(3000, 2000));
            start = drawer()->GetCurrentPosition();
            Click(panelButton("RetouchColor3"), "the dark red swatch");
        });
    scenario.Add(
        "the swatch is chosen", [&] { return panelButton("RetouchColor3")->isChecked(); },
        [&] {
            DragOverThePhoto(view(), {1350, 500}, {1650, 500});
        });
    // The stroke's step names where it painted; whatever a swatch painted would have come before it.
    scenario.Add(
        "the stroke is a step",
        [&] {
            const SP<DovizIded::IDovizIdedDrawer> document = drawer();
            return document && !document->GetPaintRecord(-1).rect.IsEmpty() && usable("applyBtn");
        },
        [&] {
            EXPECT_EQ(drawer()->GetCurrentPosition(), start + 1) << "the swatch added no step";
            const QImage painted = frame();
            const std::vector<QImage> paintedAway = awayFromTheStroke(painted);
            const std::vector<QImage> originalAway = awayFromTheStroke(original);
            for (size_t i = 0; i < paintedAway.size(); ++i)
                EXPECT_TRUE(paintedAway[i] == originalAway[i])
                    << "area " << i << " away from the stroke changed";
            EXPECT_FALSE(NearColour(painted.pixelColor(1400, 500), colours[0])) << "the stroke recoloured";
            Click(panelButton("applyBtn"), "Apply");
        });
    scenario.Add(
        "applied", [&] { return !usable("applyBtn") && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the recoloured photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(3000, 2000));
            EXPECT_FALSE(NearColour(saved.pixelColor(1400, 500), colours[0]));
            const struct
            {
                QPoint at;
                int colour;
            } away[] = {{{300, 300}, 0},  {{2700, 300}, 1},  {{1000, 800}, 0},
                        {{300, 1700}, 2}, {{2700, 1700}, 3}, {{1500, 1000}, 4}};
            for (const auto& point : away) {
                const QColor seen = saved.pixelColor(point.at);
                EXPECT_TRUE(NearColour(seen, colours[point.colour]))
                    << point.at.x() << ", " << point.at.y() << ": " << Describe(seen);
            }
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

// A tool's change taken back with its Reset leaves the photo as it was opened: the film strip's next photo
// opens without a question about saving changes. The hair colour's swatch and stroke, and the adjust tool's
// Brightness, each with its Reset.
TEST_F(EndToEnd, AChangeTakenBackWithResetLeavesNothingToSaveWhenTheNextPhotoOpens)
{
    const QString next = QDir(m_home.path()).filePath(QStringLiteral("photo2.jpg"));
    ASSERT_TRUE(QFile::copy(m_photo, next));
    for (const bool retouch : {true, false}) {
        SCOPED_TRACE(retouch ? "hair colour" : "adjust");
        m_folders.reset();
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        MainWindow::ResetProcessFlags();
        EndToEndScenario scenario;
        MainWindow* window = nullptr;

        const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
        const auto retouchButton = [&](const char* name) { return RetouchButton(*window, name); };
        const auto usable = [&](const char* name) { return RetouchButtonUsable(*window, name); };
        const auto document = [&] { return window->GetWorkspaceController(false); };
        const auto adjustReset = [&]() -> QAbstractButton* {
            auto* panel = window->findChild<QWidget*>(QStringLiteral("AdjustToolsWidget"));
            auto* reset = panel && panel->isVisible()
                              ? panel->findChild<QAbstractButton*>(QStringLiteral("resetButton"))
                              : nullptr;
            return reset && reset->isVisible() ? reset : nullptr;
        };
        const auto brightness = [&]() -> AbstractSliderWidget* {
            auto* slider = window->findChild<AbstractSliderWidget*>(QStringLiteral("brightnessWidget"));
            return slider && slider->isVisible() ? slider : nullptr;
        };
        const auto nextPhoto = [&]() -> QToolButton* {
            auto* strip = window->findChild<QToolButton*>(QStringLiteral("nextButton"));
            return strip && strip->isVisible() && strip->isEnabled() ? strip : nullptr;
        };

        if (retouch) {
            AddOpenTool(scenario, window, "retouch", "retouch tool");
            scenario.Add(
                "the item list holds hair", [&] { return retouchButton("hair") != nullptr; },
                [&] { Click(retouchButton("hair"), "hair"); });
            scenario.Add(
                "the hair page shows its swatches", [&] { return usable("RetouchColor3"); },
                [&] { Click(retouchButton("RetouchColor3"), "the dark red swatch"); });
            scenario.Add(
                "the swatch is chosen", [&] { return retouchButton("RetouchColor3")->isChecked(); },
                [&] {
                    DragOverThePhoto(view(), {1350, 500}, {1650, 500});
                });
            scenario.Add(
                "the stroke is made", [&] { return usable("applyBtn") && usable("resetBtn"); },
                [&] { Click(retouchButton("resetBtn"), "Reset"); });
            // The window hears that the document is back at its saved state by an event after the reset.
            scenario.Add(
                "reset, nothing to save",
                [&] {
                    return !usable("applyBtn") && nextPhoto() && !document()->HasChanged() &&
                           !window->Form().workspaceWindow->HasUnsavedChanges();
                },
                [&] { Click(nextPhoto(), "the film strip's Next"); });
        } else {
            AddOpenTool(scenario, window, "adjust", "adjust");
            scenario.Add(
                "the sliders show", [&] { return brightness() != nullptr; },
                [&] {
                    AbstractSliderWidget* slider = brightness();
                    emit slider->valueChangeStarted();
                    for (int value = 1; value <= 40; ++value)
                        slider->Slider()->setValue(value);
                    emit slider->valueChangeFinished();
                });
            scenario.Add(
                "brightened",
                [&] {
                    return EditEnabled(*window, QStringLiteral("Undo changes")) && adjustReset()->isEnabled();
                },
                [&] { Click(adjustReset(), "Reset"); });
            scenario.Add(
                "reset, nothing to save",
                [&] {
                    return brightness()->GetValue() == 0 && nextPhoto() && !document()->HasChanged() &&
                           !window->Form().workspaceWindow->HasUnsavedChanges();
                },
                [&] { Click(nextPhoto(), "the film strip's Next"); });
        }
        scenario.Add(
            "the next photo is open",
            [&] {
                const std::shared_ptr<IWorkspaceController> open = document();
                return open && QFileInfo(open->GetOriginalFileName()) == QFileInfo(next);
            },
            [&] { QCoreApplication::exit(0); });

        RunOnThePhoto(scenario, window);
        EXPECT_EQ(scenario.done.size(), retouch ? 7u : 5u);
        EXPECT_TRUE(scenario.boxes.empty())
            << "asked: " << (scenario.boxes.empty() ? "" : scenario.boxes.front());
    }
}

// Whether a name the user reads is still the identifier it is translated from: empty, a first word in
// lower case, words run together ("saveAs", "HandMode", "glareRemove") or joined by "_".
bool LooksLikeAnIdentifier(const QString& text)
{
    static const QRegularExpression identifier(QStringLiteral("^[a-z]|[a-z][A-Z]|_"));
    return text.trimmed().isEmpty() || identifier.match(text).hasMatch();
}

// The tool bar, the retouch items, the hotkey editor and the preferences as the running program's
// translators show them: every name in words, every tool, item and step back with its icon.
TEST_F(EndToEnd, NamesToolsRetouchItemsAndHotkeysInWordsWithTheirIcons)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto retouchList = [&]() -> QWidget* {
        QWidget* list = window->findChild<QWidget*>(QStringLiteral("retouchList"));
        return list && list->isVisible() ? list : nullptr;
    };
    const auto backButton = [&]() -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QStringLiteral("RetouchToolsWidget"));
        auto* back = panel ? panel->findChild<QAbstractButton*>(QStringLiteral("backButton")) : nullptr;
        return back && back->isVisible() ? back : nullptr;
    };

    scenario.Add(
        "the photo is open", [&] { return ToolButton(*window, "retouch") != nullptr; },
        [&] {
            std::vector<std::string> names;
            for (QToolButton* button : window->findChildren<QToolButton*>(QRegularExpression("TabButton$"))) {
                const std::string tool = button->objectName().toStdString();
                names.push_back(button->text().toStdString());
                EXPECT_FALSE(LooksLikeAnIdentifier(button->text())) << tool << ": " << names.back();
                EXPECT_FALSE(LooksLikeAnIdentifier(button->toolTip()))
                    << tool << ": " << button->toolTip().toStdString();
                EXPECT_FALSE(button->icon().isNull()) << tool;
                EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon) << tool;
            }
            EXPECT_GE(names.size(), 6u);
            EXPECT_EQ(ToolButton(*window, "backgroundErase")->text(), QStringLiteral("Background Removal"));
            // The film strip's steps through the folder.
            for (const char* step : {"prevButton", "nextButton"}) {
                auto* button = window->findChild<QToolButton*>(QString::fromLatin1(step));
                ASSERT_NE(button, nullptr) << step;
                EXPECT_FALSE(LooksLikeAnIdentifier(button->toolTip())) << step;
            }
            Click(ToolButton(*window, "backgroundErase"), "background removal tool");
        });
    scenario.Add(
        "the background removal panel is built",
        [&] {
            return window->findChild<QAbstractButton*>(QStringLiteral("autoSegmentationButton")) != nullptr;
        },
        [&] {
            auto* automatic = window->findChild<QAbstractButton*>(QStringLiteral("autoSegmentationButton"));
            // The automatic selection keeps the name the tool has always shown.
            EXPECT_EQ(automatic->text(), QStringLiteral("AutoSegmentation"));
            Click(ToolButton(*window, "retouch"), "retouch tool");
        });
    scenario.Add(
        "the retouch items are listed", [&] { return retouchList() != nullptr; },
        [&] {
            QWidget* list = retouchList();
            // The group captions, then the items under them.
            int items = 0;
            for (QPushButton* button : list->findChildren<QPushButton*>()) {
                const std::string name = button->objectName().toStdString();
                EXPECT_FALSE(LooksLikeAnIdentifier(button->text()))
                    << name << ": " << button->text().toStdString();
                if (button->inherits("Zelbor::Tirvane::TirvanePresets::CustomToolBoxButton"))
                    continue;
                ++items;
                EXPECT_FALSE(button->icon().isNull()) << name;
            }
            EXPECT_EQ(items, 17);
            // An item whose library is not downloaded offers the download beside its name as a picture.
            for (QToolButton* download :
                 list->findChildren<QToolButton*>(QStringLiteral("downloadNowButton"))) {
                if (download->isVisible()) {
                    EXPECT_FALSE(download->icon().isNull());
                }
            }
            Click(list->findChild<QPushButton*>(QStringLiteral("skin")), "skin smoothing");
        });
    scenario.Add(
        "the item's page is open", [&] { return backButton() != nullptr; },
        [&] {
            EXPECT_FALSE(backButton()->icon().isNull());
            auto* title = backButton()->parentWidget()->findChild<QLabel*>(QStringLiteral("titleLabel"));
            ASSERT_NE(title, nullptr);
            EXPECT_EQ(title->text(), QStringLiteral("Skin Smoothing"));
            // The strength of the item is named in a word spelt as it is spoken.
            QWidget* intensity = nullptr;
            for (QWidget* slider : window->findChildren<QWidget*>(QStringLiteral("intensitySlider")))
                intensity = slider->isVisible() ? slider : intensity;
            ASSERT_NE(intensity, nullptr);
            EXPECT_EQ(intensity->accessibleName().trimmed(), QStringLiteral("Intensity:"));
            scenario.ExpectDialog("Zelbor::Tirvane::ShortcutDialog", [](QDialog& dialog) {
                const QList<QLabel*> hotkeys = dialog.findChildren<QLabel*>(QStringLiteral("hotkeyLabel"));
                EXPECT_GE(hotkeys.size(), 15);
                std::vector<std::string> names;
                for (QLabel* label : hotkeys + dialog.findChildren<QLabel*>(QStringLiteral("header"))) {
                    names.push_back(label->text().toStdString());
                    EXPECT_FALSE(LooksLikeAnIdentifier(label->text())) << names.back();
                }
                for (const char* name : {"Save As", "Previous Image"})
                    EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
            });
            Trigger(window->Form().actionShortcuts, "Shortcuts");
            // The preferences' pages are named by what they hold.
            scenario.ExpectDialog("Zelbor::Tirvane::PreferencesDialog", [](QDialog& dialog) {
                auto* pages = dialog.findChild<QTabWidget*>(QStringLiteral("tabWidget"));
                ASSERT_NE(pages, nullptr);
                for (int page = 0; page < pages->count(); ++page)
                    EXPECT_FALSE(pages->tabText(page).startsWith(QStringLiteral("Tab "))) << page;
                EXPECT_EQ(pages->tabText(0), QStringLiteral("General"));
            });
            Trigger(window->Form().actionPreferences, "Preferences");
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 4u);
}

// Counts the warnings Qt gives when an object is made or re-parented off its parent's thread, while it
// lives; the messages still reach the handler that was there before.
class OffThreadQtWarnings
{
public:
    OffThreadQtWarnings() { s_previous = qInstallMessageHandler(&OffThreadQtWarnings::Handle); }
    ~OffThreadQtWarnings() { qInstallMessageHandler(s_previous); }
    OffThreadQtWarnings(const OffThreadQtWarnings&) = delete;
    OffThreadQtWarnings& operator=(const OffThreadQtWarnings&) = delete;

    int Count() const { return s_count.load(); }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (message.contains(QStringLiteral("Cannot set parent")) ||
            message.contains(QStringLiteral("different thread")))
            ++s_count;
        if (s_previous)
            s_previous(type, context, message);
    }

    static inline QtMessageHandler s_previous = nullptr;
    static inline std::atomic<int> s_count{0};
};

// The reshape item's finger as a user drags it across the border of the two upper quadrants: the drag
// pushes the border along (in the document and in the view) as one step of the item, the item's page
// stays open, undo brings back the original pixels and redo the pushed ones, and the saved photo shows the
// push. Nothing makes or moves a Qt object off the interface thread meanwhile.
TEST_F(EndToEnd, PushesThePhotoWithTheReshapeFingerUndoesRedoesAppliesAndSaves)
{
    const OffThreadQtWarnings warnings;
    const int warnedBefore = warnings.Count();
    const auto colours = QuadrantPhoto::Colours();
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto panelButton = [&](const char* name) { return RetouchButton(*window, name); };
    const auto usable = [&](const char* name) { return RetouchButtonUsable(*window, name); };
    const auto frame = [&] {
        const std::shared_ptr<IWorkspaceController> open = window->GetWorkspaceController(false);
        const SP<DovizIded::IDovizIdedDrawer> drawer = open ? open->GetTirvaneDrawer() : nullptr;
        return drawer ? Util::ImageUtils::FrameToImage(drawer->GetCurrentFrame()) : QImage();
    };
    // The pixels of the upper left colour around the middle of the upper border, where the drag crosses
    // it: a push to the right moves the border right and adds some.
    const auto leftColoured = [&](const QImage& image) {
        int count = 0;
        for (int y = 490; y <= 510; y += 5) {
            for (int x = 1400; x < 1600; ++x)
                count += NearColour(image.pixelColor(x, y), colours[0]);
        }
        return count;
    };
    // The same in the view, sampled along the border's middle row.
    const auto viewLeftColoured = [&] {
        const ViewShot shot(*view());
        int count = 0;
        for (int x = 1400; x < 1600; ++x)
            count += NearColour(shot.At(x / 3000.0, 0.25), colours[0]);
        return count;
    };
    int viewBefore = 0;
    const auto drag = [&](QPointF from, QPointF to) { DragOverThePhoto(view(), from, to); };
    QImage original;
    QImage pushed;

    AddOpenTool(scenario, window, "retouch", "retouch tool");
    scenario.Add(
        "the item list holds reshape", [&] { return panelButton("reshape") != nullptr; },
        [&] { Click(panelButton("reshape"), "reshape"); });
    scenario.Add(
        "the reshape page is open with the finger",
        [&] {
            QAbstractButton* finger = panelButton("retouch_brush_finger");
            return finger && finger->isVisible() && finger->isChecked() && usable("backButton");
        },
        [&] {
            // Each brush reads its own name.
            const struct
            {
                const char* button;
                const char* text;
            } names[] = {{"retouch_brush_finger", "Finger brush"},
                         {"retouch_brush_fat", "Enlarge brush"},
                         {"retouch_brush_slim", "Shrink brush"}};
            for (const auto& name : names) {
                QAbstractButton* button = panelButton(name.button);
                ASSERT_NE(button, nullptr) << name.button;
                EXPECT_EQ(button->text().toStdString(), name.text);
            }
            EXPECT_FALSE(usable("applyBtn")) << "nothing to apply yet";
            original = frame();
            ASSERT_EQ(original.size(), QSize(3000, 2000));
            viewBefore = viewLeftColoured();
            drag({1300, 500}, {1700, 500});
        });
    scenario.Add(
        "the drag is one step of the open item",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) && usable("applyBtn") &&
                   usable("retouch_brush_finger") && viewLeftColoured() > viewBefore;
        },
        [&] {
            pushed = frame();
            EXPECT_GE(leftColoured(pushed), leftColoured(original) + 5 * 3) << "the border moved right";
            // Away from the drag the photo is as it was.
            EXPECT_EQ(pushed.copy(0, 1000, 3000, 1000), original.copy(0, 1000, 3000, 1000));
            Undo(*window);
        });
    scenario.Add(
        "the drag undone",
        [&] {
            return EditEnabled(*window, QStringLiteral("Redo changes")) && viewLeftColoured() == viewBefore;
        },
        [&] {
            EXPECT_EQ(frame(), original) << "undo brings back the original pixels";
            Redo(*window);
        });
    scenario.Add(
        "the drag redone",
        [&] {
            return EditEnabled(*window, QStringLiteral("Undo changes")) &&
                   !EditEnabled(*window, QStringLiteral("Redo changes")) && usable("applyBtn") &&
                   viewLeftColoured() > viewBefore;
        },
        [&] {
            EXPECT_EQ(frame(), pushed);
            Click(panelButton("applyBtn"), "Apply");
        });
    scenario.Add(
        "applied", [&] { return !usable("applyBtn") && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the reshaped photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), QSize(3000, 2000));
            EXPECT_GE(leftColoured(saved), leftColoured(original) + 5 * 3) << "the saved border moved right";
            // The lower border, far from the drag, stays where it was.
            for (int x : {1494, 1506}) {
                EXPECT_TRUE(NearColour(saved.pixelColor(x, 1500), colours[x < 1500 ? 2 : 3])) << x;
            }
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 8u);
    EXPECT_EQ(warnings.Count(), warnedBefore) << "a Qt object was made or moved off the interface thread";
}

// The guided demo over the user's open photo: eight steps, each shown as the user moves on with Next, the
// congratulations at the end; then the user's photo is back, unedited and with nothing to undo, and its
// file is untouched.
TEST_F(EndToEnd, WalksThroughTheDemoAndGivesTheUsersPhotoBackUnedited)
{
    QFile original(m_photo);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray before = original.readAll();
    original.close();

    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto panel = [&]() -> QWidget* {
        QWidget* found = editing()->findChild<QWidget*>(QStringLiteral("DemoWidget"));
        return found && found->isVisible() ? found : nullptr;
    };
    const auto onStep = [&](int step) {
        QWidget* shown = panel();
        auto* line = shown ? shown->findChild<QLabel*>(QStringLiteral("stepLabel")) : nullptr;
        return line && line->text().contains(QStringLiteral("<b>%1</b></span> from 8").arg(step));
    };
    const auto button = [&](const char* name) {
        return panel()->findChild<QAbstractButton*>(QString::fromLatin1(name));
    };

    scenario.Add(
        "the photo is open",
        [&] { return document() && ShowsTheUprightPhoto(ViewShot(*editing()->GetGraphicsView())); },
        [&] { Trigger(window->Form().actionTutorial, "Tutorial"); });
    for (int step = 1; step < 8; ++step) {
        scenario.Add(
            "demo step " + std::to_string(step), [onStep, step] { return onStep(step); },
            [&button] { Click(button("nextButton"), "Next"); });
    }
    scenario.ExpectDialog("Zelbor::Tirvane::CongratulationsDialog", [](QDialog& dialog) {
        Click(dialog.findChild<QAbstractButton*>(QStringLiteral("startButton")), "Start");
    });
    scenario.Add(
        "demo step 8", [onStep] { return onStep(8); },
        [&button] { Click(button("finishButton"), "Got it!"); });
    scenario.Add(
        "the user's photo is back",
        [&] {
            const std::shared_ptr<IWorkspaceController> open = document();
            return !panel() && open && QFileInfo(open->GetOriginalFileName()) == QFileInfo(m_photo);
        },
        [&] {
            EXPECT_TRUE(ShowsTheUprightPhoto(ViewShot(*editing()->GetGraphicsView())));
            auto* undo = editing()->findChild<QAbstractButton*>(QStringLiteral("undoButton"));
            ASSERT_NE(undo, nullptr);
            EXPECT_FALSE(undo->isEnabled()) << "nothing to undo";
            EXPECT_FALSE(EditEnabled(*window, QStringLiteral("Undo changes"))) << "nor in the Edit menu";
            EXPECT_FALSE(EditEnabled(*window, QStringLiteral("Redo changes")));
            EXPECT_FALSE(document()->HasChanged());
            EXPECT_FALSE(editing()->HasUnsavedChanges());
            Trigger(window->Form().actionExit, "Exit");
        });

    RunOnThePhoto(scenario, window);

    EXPECT_EQ(scenario.done.size(), 10u);
    EXPECT_TRUE(scenario.boxes.empty());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), before) << "the photo's file is untouched";
}

// Object removal and then rotate on a generated photo: the dark square brushed and erased as one step that
// undo and redo take back and forth, saved; then a quarter turn (the erasing used the marks up: leaving the
// tool asks nothing), undone and redone, saved: the photo stands upright with the erased place turned with
// it.
TEST_F(EndToEnd, ErasesAnObjectThenTurnsThePhotoUndoesRedoesAndSaves)
{
    const QRect square(595, 395, 10, 10);
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("square.png"));
    ASSERT_TRUE(Testing::SquarePhoto(1200, 800, square).save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    const auto drawer = [&] { return DrawerOf(*window); };
    const auto panelButton = [&](const char* panelName, const char* name) -> QAbstractButton* {
        QWidget* panel = window->findChild<QWidget*>(QString::fromLatin1(panelName));
        return panel && panel->isVisible() ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name))
                                           : nullptr;
    };
    const auto eraseButton = [&](const char* name) { return panelButton("EraseObjectToolsWidget", name); };
    const auto rotateButton = [&](const char* name) { return panelButton("RotateToolsWidget", name); };
    const auto shownPicture = [&] { return CurrentPictureRgb32(*window); };
    const auto squareErased = [&] { return Testing::RingDifference(shownPicture(), square, 6) <= 10; };

    AddOpenTool(scenario, window, "objectErase", "object removal tool");
    scenario.Add(
        "the object removal panel shows the brush",
        [&] {
            QAbstractButton* brush = eraseButton("brushButton");
            return brush && brush->isChecked();
        },
        [&] {
            DragOverPhoto(view(), {0.49, 0.5}, {0.51, 0.5});
        });
    scenario.Add(
        "the square is marked",
        [&] {
            QAbstractButton* start = eraseButton("startButton");
            return start && start->isEnabled();
        },
        [&] {
            Click(eraseButton("startButton"), "Start Erasing");
            // The fill renders off the interface thread: the click returns under the busy cursor.
            EXPECT_TRUE(QApplication::overrideCursor() &&
                        QApplication::overrideCursor()->shape() == Qt::BusyCursor);
        });
    scenario.Add(
        "the square is erased as one step",
        [&] {
            return !QApplication::overrideCursor() && squareErased() &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "undone, the square is back",
        [&] { return !squareErased() && EditEnabled(*window, QStringLiteral("Redo changes")); },
        [&] { Redo(*window); });
    scenario.Add(
        "redone", [&] { return squareErased() && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the erased photo is saved",
        [&] { return Saved(*window) && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(1200, 800));
            EXPECT_LE(Testing::RingDifference(saved, square, 6), 10);
            Click(ToolButton(*window, "rotate"), "rotate tool");
        });
    scenario.Add(
        "the rotate panel is shown", [&] { return rotateButton("rotateRightButton") != nullptr; },
        [&] { Click(rotateButton("rotateRightButton"), "Rotate Clockwise"); });
    scenario.Add(
        "the photo is turned as one step",
        [&] {
            return shownPicture().size() == QSize(800, 1200) &&
                   EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { Undo(*window); });
    scenario.Add(
        "undone, the photo lies again",
        [&] {
            return shownPicture().size() == QSize(1200, 800) &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "redone",
        [&] { return shownPicture().size() == QSize(800, 1200) && window->Form().actionSave->isEnabled(); },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the turned photo is saved",
        [&] { return Saved(*window) && EditEnabled(*window, QStringLiteral("Undo changes")); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), QSize(800, 1200));
            // A clockwise quarter turn takes (x, y) to (height - 1 - y, x).
            const QRect turned(800 - square.bottom() - 1, square.left(), square.height(), square.width());
            EXPECT_LE(Testing::RingDifference(saved, turned, 6), 10);
            // The gradient runs from top to bottom now: the left end of the photo is at the top.
            EXPECT_GT(qRed(saved.pixel(400, 5)), qRed(saved.pixel(400, 1194)));
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 12u);
}
// Undoing a turn fits the photo to the window as opening it did, at the default window size and at a
// full HD one.
TEST_F(EndToEnd, UndoingATurnFitsThePhotoAsOpeningItDid)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    const auto scale = [&] { return view()->GetCurrentScalePercent(); };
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
        const QRect shown = view()->mapFromScene(view()->sceneRect()).boundingRect();
        const QRect port = view()->viewport()->rect();
        return port.adjusted(-2, -2, 2, 2).contains(shown) &&
               (std::abs(shown.width() - port.width()) <= 2 || std::abs(shown.height() - port.height()) <= 2);
    };
    double opened = 0;
    SettledView settled([&] { return std::vector<QColor>{ViewShot(*view()).Centre()}; });

    scenario.Add(
        "the photo shows upright", [&] { return upright() && ShowsTheUprightPhoto(ViewShot(*view())); },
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
}

// A broad object erased from a striped photo (a yellow sun over vertical bands) is filled with the bands
// carried on through it, not with streaks that meet in straight seams, and the saved photo has that fill.
TEST_F(EndToEnd, ErasesABroadObjectAndTheSavedFillCarriesTheStripesThrough)
{
    const QSize size(1200, 800);
    const QPoint centre(600, 400);
    const int sunRadius = 24;
    const auto band = [](int x) { return (x / 8) % 2 ? qRgb(40, 90, 200) : qRgb(200, 60, 40); };
    QImage photo(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const int dx = x - centre.x();
            const int dy = y - centre.y();
            photo.setPixel(x, y, dx * dx + dy * dy <= sunRadius * sunRadius ? qRgb(250, 220, 30) : band(x));
        }
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("sun.png"));
    ASSERT_TRUE(photo.save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    const auto eraseButton = [&](const char* name) { return ErasePanelButton(*window, name); };
    const auto shownPicture = [&] { return CurrentPictureRgb32(*window); };
    // How far the pixels of the sun's disc lie from the bands behind it, on average per channel, and
    // whether any of them is still yellow.
    struct Fill
    {
        double offBands = 255.0;
        bool yellowLeft = true;
    };
    const auto fillOf = [&](const QImage& picture) {
        Fill fill;
        if (picture.size() != size)
            return fill;
        double sum = 0.0;
        int count = 0;
        fill.yellowLeft = false;
        for (int y = centre.y() - sunRadius; y <= centre.y() + sunRadius; ++y)
            for (int x = centre.x() - sunRadius; x <= centre.x() + sunRadius; ++x) {
                const int dx = x - centre.x();
                const int dy = y - centre.y();
                if (dx * dx + dy * dy > sunRadius * sunRadius)
                    continue;
                const QRgb got = picture.pixel(x, y);
                const QRgb want = band(x);
                fill.yellowLeft =
                    fill.yellowLeft || (qRed(got) > 220 && qGreen(got) > 190 && qBlue(got) < 80);
                sum += std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                       std::abs(qBlue(got) - qBlue(want));
                count += 3;
            }
        fill.offBands = sum / count;
        return fill;
    };

    AddOpenTool(scenario, window, "objectErase", "object removal tool");
    scenario.Add(
        "the object removal panel shows the brush",
        [&] {
            QAbstractButton* brush = eraseButton("brushButton");
            return brush && brush->isChecked();
        },
        [&] {
            // Brush strokes across the sun, row by row, a little beyond it all round.
            for (int row = -4; row <= 4; ++row) {
                const double y = (centre.y() + row * 8.0) / size.height();
                DragOverPhoto(view(), {(centre.x() - 40.0) / size.width(), y},
                              {(centre.x() + 40.0) / size.width(), y});
            }
        });
    scenario.Add(
        "the sun is marked",
        [&] {
            QAbstractButton* start = eraseButton("startButton");
            return start && start->isEnabled();
        },
        [&] { Click(eraseButton("startButton"), "Start Erasing"); });
    scenario.Add(
        "the sun is erased",
        [&] {
            return !fillOf(shownPicture()).yellowLeft && EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the erased photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), size);
            const Fill fill = fillOf(saved);
            EXPECT_FALSE(fill.yellowLeft);
            // The bands go on through the hole: a smeared fill lies about 60 levels off them.
            EXPECT_LE(fill.offBands, 20.0);
            // Away from the marks the photo is as it was.
            EXPECT_EQ(saved.copy(0, 0, 1200, 300), photo.copy(0, 0, 1200, 300));
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 5u);
}

// How a filled hole looks in a photo, measured on its grey: the steepest slope of the grey averaged over
// boxes of 17 pixels (a seam or the hole's outline is a long edge the average keeps, the grain is not)
// and the spread of the grain (the grey less its average over 5 pixels), inside a rectangle and in a ring
// around it (from `near` to `far` pixels outside).
struct HoleLook
{
    double steepestInside = 0.0;
    double steepestAround = 0.0;
    double grainInside = 0.0;
    double grainAround = 0.0;
};

HoleLook LookAtHole(const QImage& photo, const QRect& hole, int near, int far)
{
    const int width = photo.width();
    const int height = photo.height();
    // Sums of the grey over the rectangles from the origin, for box averages.
    std::vector<double> sums(static_cast<size_t>((width + 1) * (height + 1)), 0.0);
    const auto at = [width](int x, int y) { return static_cast<size_t>(y * (width + 1) + x); };
    for (int y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(photo.constScanLine(y));
        for (int x = 0; x < width; ++x)
            sums[at(x + 1, y + 1)] = qGray(row[x]) + sums[at(x, y + 1)] + sums[at(x + 1, y)] - sums[at(x, y)];
    }
    const auto average = [&](int x, int y, int radius) {
        const int left = std::max(0, x - radius);
        const int top = std::max(0, y - radius);
        const int right = std::min(width, x + radius + 1);
        const int bottom = std::min(height, y + radius + 1);
        return (sums[at(right, bottom)] - sums[at(left, bottom)] - sums[at(right, top)] +
                sums[at(left, top)]) /
               ((right - left) * (bottom - top));
    };
    const QRect outer = hole.adjusted(-far, -far, far, far);
    const QRect inner = hole.adjusted(-near, -near, near, near);
    HoleLook look;
    double grain[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    int counts[2] = {0, 0};
    for (int y = std::max(outer.top(), 12); y < std::min(outer.bottom(), height - 12); y += 2) {
        for (int x = std::max(outer.left(), 12); x < std::min(outer.right(), width - 12); x += 2) {
            const bool inside = hole.adjusted(-4, -4, 4, 4).contains(x, y);
            if (!inside && inner.contains(x, y))
                continue;
            const double slope = std::max(std::abs(average(x + 4, y, 8) - average(x - 4, y, 8)),
                                          std::abs(average(x, y + 4, 8) - average(x, y - 4, 8))) /
                                 8.0;
            double& steepest = inside ? look.steepestInside : look.steepestAround;
            steepest = std::max(steepest, slope);
            if (inside && !hole.adjusted(8, 8, -8, -8).contains(x, y))
                continue;
            const double fine = qGray(photo.pixel(x, y)) - average(x, y, 2);
            grain[inside][0] += fine;
            grain[inside][1] += fine * fine;
            ++counts[inside];
        }
    }
    const auto spread = [&](int which) {
        const double mean = grain[which][0] / counts[which];
        return std::sqrt(std::max(0.0, grain[which][1] / counts[which] - mean * mean));
    };
    look.grainInside = counts[1] ? spread(1) : 0.0;
    look.grainAround = counts[0] ? spread(0) : 0.0;
    return look;
}

// A dark object on a photo of a smooth sky with seeded film grain, brushed over and erased: the marks go
// with the fill, so the view shows the fill and not the marks over it; one undo brings back the object and
// its marks, redo the fill; the saved photo has the fill, without seams or an outline and with the sky's
// grain, and is unchanged away from the marks.
TEST_F(EndToEnd, ErasesAnObjectFromAGrainySkyAndShowsTheFillWithoutTheMarks)
{
    const QSize size(2000, 1500);
    const QPoint centre(1000, 750);
    const QSize radii(200, 180);
    const auto inObject = [&](int x, int y) {
        const double dx = double(x - centre.x()) / radii.width();
        const double dy = double(y - centre.y()) / radii.height();
        return dx * dx + dy * dy <= 1.0;
    };
    QImage photo(size, QImage::Format_RGB32);
    std::mt19937 random(5);
    std::normal_distribution<double> grain(0.0, 3.0);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const double g = grain(random);
            const auto channel = [g](double value) {
                return std::clamp(int(std::lround(value + g)), 0, 255);
            };
            photo.setPixel(x, y,
                           inObject(x, y) ? qRgb(35, 30, 30)
                                          : qRgb(channel(60 - 0.03 * x + 0.02 * y), channel(130 - 0.04 * y),
                                                 channel(200 - 0.05 * y + 0.01 * x)));
        }
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("sky.png"));
    ASSERT_TRUE(photo.save(m_photo, "PNG"));
    EndToEndScenario scenario;
    MainWindow* window = nullptr;

    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    const auto eraseButton = [&](const char* name) { return ErasePanelButton(*window, name); };
    const auto shownPicture = [&] { return CurrentPictureRgb32(*window); };
    const auto objectLeft = [&](const QImage& picture) {
        if (picture.size() != size)
            return true;
        for (int y = centre.y() - radii.height(); y <= centre.y() + radii.height(); y += 3)
            for (int x = centre.x() - radii.width(); x <= centre.x() + radii.width(); x += 3)
                if (inObject(x, y) && qGreen(picture.pixel(x, y)) < 60)
                    return true;
        return false;
    };
    // The object removal's brush marks with the index 2.
    const auto marked = [&] { return HasMarks(*window, 2); };
    // Points of the marked area, as fractions of the photo: in the object and in the sky around it.
    const std::vector<QPointF> markedPoints = {{0.5, 0.5},   {0.45, 0.47}, {0.395, 0.5},
                                               {0.605, 0.5}, {0.5, 0.373}, {0.5, 0.627}};
    // Whether the view shows the document's picture over the marked area: no marks laid over it.
    const auto viewShowsThePicture = [&] {
        const ViewShot shot(*view());
        const QImage picture = shownPicture();
        if (picture.size() != size)
            return false;
        for (const QPointF& point : markedPoints) {
            const QColor shown = shot.At(point.x(), point.y());
            const QColor actual =
                picture.pixelColor(int(point.x() * size.width()), int(point.y() * size.height()));
            if (!shown.isValid() || std::abs(shown.red() - actual.red()) > 16 ||
                std::abs(shown.green() - actual.green()) > 16 || std::abs(shown.blue() - actual.blue()) > 16)
                return false;
        }
        return true;
    };
    // The marked area, kept once marked.
    QRect hole;

    AddOpenTool(scenario, window, "objectErase", "object removal tool");
    scenario.Add(
        "the object removal panel shows the brush",
        [&] {
            QAbstractButton* brush = eraseButton("brushButton");
            return brush && brush->isChecked();
        },
        [&] {
            // Brush strokes across the object, row by row, a little beyond it all round.
            for (int row = centre.y() - radii.height() - 10; row <= centre.y() + radii.height() + 10;
                 row += 20) {
                const double y = double(row) / size.height();
                DragOverPhoto(view(), {double(centre.x() - radii.width() - 20) / size.width(), y},
                              {double(centre.x() + radii.width() + 20) / size.width(), y});
            }
        });
    scenario.Add(
        "the object is marked",
        [&] {
            QAbstractButton* start = eraseButton("startButton");
            return start && start->isEnabled();
        },
        [&] {
            const SP<Proc::IDataVideo> mask = DrawerOf(*window)->GetSelectionMask(-1);
            ASSERT_TRUE(mask);
            const Proc::ConstPlane marks = mask->GetPlane(0);
            int left = size.width(), top = size.height(), right = -1, bottom = -1;
            for (int y = 0; y < size.height(); ++y) {
                const std::uint8_t* row = marks.GetOffsetPtr(0, static_cast<std::uint32_t>(y));
                for (int x = 0; x < size.width(); ++x) {
                    if (inObject(x, y)) {
                        ASSERT_NE(row[x], 0) << "the object is not wholly marked at " << x << ", " << y;
                    }
                    if (row[x] == 0)
                        continue;
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            hole = QRect(QPoint(left, top), QPoint(right, bottom));
            // The marks lie over the object in the view.
            EXPECT_FALSE(viewShowsThePicture());
            Click(eraseButton("startButton"), "Start Erasing");
        });
    scenario.Add(
        "the object is erased and its marks are gone",
        [&] {
            return !QApplication::overrideCursor() && !objectLeft(shownPicture()) && !marked() &&
                   viewShowsThePicture() && EditEnabled(*window, QStringLiteral("Undo changes"));
        },
        [&] {
            QAbstractButton* start = eraseButton("startButton");
            EXPECT_TRUE(start && !start->isEnabled()) << "nothing is left to erase";
            Undo(*window);
        });
    scenario.Add(
        "undone, the object and its marks are back",
        [&] {
            return objectLeft(shownPicture()) && marked() && !viewShowsThePicture() &&
                   EditEnabled(*window, QStringLiteral("Redo changes"));
        },
        [&] { Redo(*window); });
    scenario.Add(
        "redone, the fill shows without the marks",
        [&] {
            return !objectLeft(shownPicture()) && !marked() && viewShowsThePicture() &&
                   window->Form().actionSave->isEnabled();
        },
        [&] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the erased photo is saved", [&] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto().convertToFormat(QImage::Format_RGB32);
            ASSERT_EQ(saved.size(), size);
            EXPECT_FALSE(objectLeft(saved));
            const HoleLook look = LookAtHole(saved, hole, 20, 100);
            EXPECT_LE(look.steepestInside, 1.25 * look.steepestAround) << "a seam or the outline shows";
            EXPECT_LE(look.grainInside, 2.0 * look.grainAround);
            EXPECT_GE(look.grainInside, 0.5 * look.grainAround) << "the grain is gone";
            // Away from the marks the photo is as it was.
            const QRect away = hole.adjusted(-40, -40, 40, 40);
            EXPECT_EQ(saved.copy(0, 0, size.width(), away.top()), photo.copy(0, 0, size.width(), away.top()));
            EXPECT_EQ(saved.copy(0, away.bottom(), size.width(), size.height() - away.bottom()),
                      photo.copy(0, away.bottom(), size.width(), size.height() - away.bottom()));
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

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

// Types the text into a widget by key presses.
void TypeKeys(QWidget* widget, const QString& text)
{
    for (const QChar character : text) {
        const int key = character.toUpper().unicode();
        QKeyEvent press(QEvent::KeyPress, key, Qt::ShiftModifier, QString(character));
        QApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::ShiftModifier, QString(character));
        QApplication::sendEvent(widget, &release);
    }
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
        "the text tool is current",
        [&] {
            auto* panel = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
            return panel && panel->isVisible();
        },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [](QDialog& dialog) {
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("ABC"));
                EXPECT_EQ(edit->toPlainText(), QStringLiteral("ABC"));
                Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
            });
            DovizIded::TextInfo record(DovizIded::IToolsId::Text);
            auto& values = record.RenderingSettings();
            values.fontFamily = "Cantarell";
            values.fontSize = 96;
            values.textColor = Proc::Color(255, 255, 255, 255);
            values.outlineThickness = 0.5;
            values.outlineColor = Proc::Color(0, 0, 0, 255);
            values.backgroundColor = Proc::Color(0, 0, 0, 0);
            record.position.x = 0.25;
            record.position.y = 0.25;
            emit adder.addTextItem(DovizIded::ShapeInfo(record));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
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
        "the text tool is current",
        [&] {
            auto* panel = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
            return panel && panel->isVisible();
        },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [&](QDialog& dialog) {
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("AB"));
                // Ctrl+Z in the text being typed takes back the typing, not a step of the document (which
                // follows the typed text with steps of its own).
                const int before = DrawerOf(*window)->GetCurrentPosition();
                QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
                EXPECT_EQ(edit->toPlainText(), QString());
                EXPECT_GE(DrawerOf(*window)->GetCurrentPosition(), before);
                TypeKeys(edit, QStringLiteral("QQ"));
                Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
            });
            DovizIded::TextInfo record(DovizIded::IToolsId::Text);
            auto& values = record.RenderingSettings();
            values.fontFamily = "Cantarell";
            values.fontSize = 96;
            values.textColor = Proc::Color(255, 255, 255, 255);
            values.backgroundColor = Proc::Color(0, 0, 0, 0);
            record.position.x = 0.5;
            record.position.y = 0.5;
            emit adder.addTextItem(DovizIded::ShapeInfo(record));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 4u);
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
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("ABC"));
                Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 8u);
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
        "the text tool is current",
        [&] {
            auto* panel = window->findChild<QWidget*>(QStringLiteral("TextToolsWidget"));
            return panel && panel->isVisible();
        },
        [&] {
            scenario.ExpectDialog("Zelbor::Tirvane::TirvaneText::TextEditDialog", [](QDialog& dialog) {
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
                ASSERT_NE(edit, nullptr);
                TypeKeys(edit, QStringLiteral("TOPLEFT"));
                Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
            });
            DovizIded::TextInfo record(DovizIded::IToolsId::Text);
            auto& values = record.RenderingSettings();
            values.fontFamily = "Cantarell";
            values.fontSize = 96;
            values.textColor = Proc::Color(255, 255, 255, 255);
            values.outlineThickness = 0.5;
            values.outlineColor = Proc::Color(0, 0, 0, 255);
            values.backgroundColor = Proc::Color(0, 0, 0, 0);
            record.position.x = place.x;
            record.position.y = place.y;
            emit adder.addTextItem(DovizIded::ShapeInfo(record));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 17u);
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
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 8u);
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
            auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
            ASSERT_NE(edit, nullptr);
            TypeKeys(edit, typed);
            Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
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
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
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
                Click(dialog.findChild<QAbstractButton*>(QStringLiteral("okButton")), "OK");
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 9u);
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
                const auto& values = TextsOf(*window)[0]->ToTextInfo().RenderingSettings();
                EXPECT_LE(values.width, 512.0 * 0.9);
                EXPECT_GE(values.width, 512.0 * 0.6) << "the prompt is made no smaller than it needs";
                const std::vector<QRectF> areas = shownAreas();
                ASSERT_EQ(areas.size(), 1u);
                EXPECT_TRUE(QRectF(0, 0, 512, 512).contains(areas[0]))
                    << areas[0].x() << ", " << areas[0].y() << " " << areas[0].width() << " x "
                    << areas[0].height();
                auto* edit = dialog.findChild<QPlainTextEdit*>(QStringLiteral("inputPlainTextEdit"));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 3u);
}

// A preset gallery's cell clicked with the mouse at a point of the cell's rectangle.
void ClickGalleryCell(QWidget* panel, const QString& preset, const std::function<QPoint(const QRect&)>& where)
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

void ClickGalleryCell(QWidget* panel, const QString& preset)
{
    ClickGalleryCell(panel, preset, [](const QRect& cell) { return cell.center(); });
}

// Whether a panel's gallery shows and lists the preset.
bool GalleryShows(QWidget* panel, const QString& preset)
{
    auto* list = panel ? panel->findChild<QAbstractItemView*>(QStringLiteral("listView")) : nullptr;
    return list && list->isVisible() && list->model() &&
           !list->model()
                ->match(list->model()->index(0, 0), Qt::UserRole, preset, 1, Qt::MatchFixedString)
                .isEmpty();
}

// How many shapes of the kind the document holds; -1 without a document.
int ShapeCountOf(MainWindow& window, std::int32_t kind)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    return drawer ? drawer->GetShapeCount(kind) : -1;
}

// The scene's collage cell of a cell index, shown; null when none shows.
QGraphicsItem* CollageCellOf(MainWindow& window, std::uint32_t index)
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
bool CellHasPhoto(MainWindow& window, std::uint32_t index)
{
    QGraphicsItem* item = CollageCellOf(window, index);
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    return item && drawer &&
           drawer->GetShapeImageRevision(dynamic_cast<IShapeGroup*>(item)->GetSettings().id, -1) != 0;
}

// Drops the photo file on the scene item, as a file manager's drag does.
void DropPhotoFile(QGraphicsItem* target, const QString& path)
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

// A scenario's collage: the collage tool's button, once its gallery shows (the step named gallery) the
// two-cell layout (the photo goes to the first cell), then a flat 900 x 600 photo of the colour, written to
// path, dropped on the second cell; once it is there, the next tool's button, which asks whether to apply
// the collage: Yes. Without a next tool the scenario goes on with the collage in the tool.
void AddTwoCellCollage(EndToEndScenario& scenario, MainWindow* const& window, const char* gallery,
                       const QString& path, const QColor& colour, const char* nextTool, const char* nextWhat)
{
    AddOpenTool(scenario, window, "collage", "collage tool");
    const auto panel = [&window] { return window->findChild<QWidget*>(QStringLiteral("CollageToolWidget")); };
    scenario.Add(
        gallery, [panel] { return GalleryShows(panel(), QStringLiteral("TwoCells1")); },
        [panel] { ClickGalleryCell(panel(), QStringLiteral("TwoCells1")); });
    scenario.Add(
        "the canvas stands with the photo in the first cell",
        [&window] {
            return ImageSizeOf(*window) == QSize(3264, 3264) && CollageCellOf(*window, 1) &&
                   CellHasPhoto(*window, 0);
        },
        [&window, path, colour] {
            QImage photo(900, 600, QImage::Format_RGB32);
            photo.fill(colour);
            ASSERT_TRUE(photo.save(path));
            DropPhotoFile(CollageCellOf(*window, 1), path);
        });
    scenario.Add(
        "the dropped photo is in the second cell", [&window] { return CellHasPhoto(*window, 1); },
        [&scenario, &window, nextTool, nextWhat] {
            if (!nextTool)
                return;
            scenario.Expect(QStringLiteral("Yes"));
            Click(ToolButton(*window, nextTool), nextWhat);
        });
}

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
            scenario.Expect(QStringLiteral("Yes"));
            Click(ToolButton(*window, "crop"), "crop tool");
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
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
    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    scenario.Add(
        "the canvas painted and its copy made",
        [&] { return first && first->shot && !ACanvasIsResampling(); },
        [&] {
            EXPECT_FALSE(first->copyMadeAtOnce) << "the first paint made the view's copy itself";
            EXPECT_TRUE(ShowsTheUprightPhoto(*first->shot)) << "the first paint drew no picture of the photo";
            EXPECT_TRUE(ShowsTheUprightPhoto(ViewShot(*view())));
            QCoreApplication::exit(0);
        });
    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 1u);
}

// A large photo opened from the film strip is read on threads: after the question about the edited
// photo, the click returns at once with the edited photo still open under a busy cursor, and the window
// answers meanwhile; a second thumbnail clicked meanwhile waits for the first open and opens next. Both
// photos open whole, upright, and the busy cursor goes.
TEST_F(EndToEnd, OpensALargePhotoFromTheFilmStripWhileTheWindowAnswers)
{
    const QDir home(m_home.path());
    ASSERT_TRUE(QuadrantPhoto::Write(home.filePath(QStringLiteral("large.jpg")), 6000, 4000));
    ASSERT_TRUE(QuadrantPhoto::Write(home.filePath(QStringLiteral("other.jpg"))));
    // The two files after the photo in the strip, which the editor loads ahead of their clicks (not the
    // large photo, which the strip wraps around to only after them).
    for (const char* name : {"quiet1.jpg", "quiet2.jpg"}) {
        QImage small(64, 48, QImage::Format_RGB32);
        small.fill(Qt::darkGray);
        ASSERT_TRUE(small.save(home.filePath(QString::fromLatin1(name)), "JPEG"));
    }
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto editing = [&window] { return window->Form().workspaceWindow; };
    const auto view = [&] { return editing()->GetGraphicsView(); };
    const auto document = [&] { return window->GetWorkspaceController(false); };
    const auto band = [&window] { return window->findChild<FileWatcherView*>(); };
    const auto titled = [&](const char* name) {
        return window->windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 ") + QString::fromLatin1(name);
    };
    const auto busy = [] {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    };
    const auto width = [&] { return document() ? document()->GetFrameInfo().width : 0u; };
    // A click on the band's thumbnail of the file, as the mouse makes it; false without one.
    const auto clickThumbnail = [&](const char* name) {
        QListView* list = band() ? band()->PreviewView() : nullptr;
        for (int row = 0; list && list->model() && row < list->model()->rowCount(); ++row) {
            const QModelIndex index = list->model()->index(row, 0);
            if (QFileInfo(index.data(ModelFilePreview::PathRole).toString()).fileName() ==
                QLatin1String(name)) {
                list->scrollTo(index);
                QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  list->visualRect(index).center());
                return true;
            }
        }
        return false;
    };
    const auto describe = [&] {
        return "title \"" + window->windowTitle().toStdString() + "\", width " + std::to_string(width()) +
               ", busy " + std::to_string(busy()) + ", boxes " + std::to_string(scenario.boxes.size());
    };
    std::shared_ptr<IWorkspaceController> edited;
    // The names the window's title shows after the question, in turn.
    QStringList titles;

    scenario.Add(
        "the photo shows upright",
        [&] { return document() && ShowsTheUprightPhoto(ViewShot(*view())) && band(); },
        [&] { document()->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {}); });
    scenario.Add(
        "the edit shows",
        [&] { return editing()->HasUnsavedChanges() && ShowsTheGreyedPhoto(ViewShot(*view())); },
        [&] {
            edited = document();
            scenario.Expect(QStringLiteral("Discard"));
            ASSERT_TRUE(clickThumbnail("large.jpg"));
        },
        describe);
    // Seen by the scenario's own timer: the window's event loop turns while the photo is read.
    scenario.Add(
        "the question answered, the large photo read while the edited one stays",
        [&] { return scenario.boxes.size() == 1u && busy() && document() == edited; },
        [&] {
            EXPECT_FALSE(titled("large.jpg"));
            QObject::connect(window, &QWidget::windowTitleChanged, window, [&titles](const QString& title) {
                titles << title.section(QChar(0x2013), 1).trimmed();
            });
            ASSERT_TRUE(clickThumbnail("other.jpg"));
        },
        describe);
    scenario.Add(
        "then the photo clicked meanwhile, unedited, without a busy cursor",
        [&] {
            return titled("other.jpg") && width() == 3000u && !busy() && !editing()->HasUnsavedChanges() &&
                   ShowsTheUprightPhoto(ViewShot(*view()));
        },
        [&] {
            EXPECT_EQ(titles, QStringList({"large.jpg", "other.jpg"}));
            QCoreApplication::exit(0);
        },
        describe);
    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 4u);
    EXPECT_EQ(scenario.boxes.size(), 1u);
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
    const auto view = [&] { return window->Form().workspaceWindow->GetGraphicsView(); };
    const auto picture = [&] { return LargeCellPictureOf(*window, 0); };
    // The colour the view shows at the first cell's centre, where the photo's centre patch is.
    const auto cellCentre = [&](const QImage& shot) {
        const QPoint at = view()->mapFromScene(CollageCellOf(*window, 0)->sceneBoundingRect().center());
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
            before = view()->GetCurrentScalePercent();
            const int resamples = picture()->GetResampleCount();
            window->Form().workspaceWindow->Form().navigationFrame->Form().zoomOutButton->click();
            ASSERT_LT(view()->GetCurrentScalePercent(), before);
            const QImage during = view()->viewport()->grab().toImage();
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
            const QImage after = view()->viewport()->grab().toImage();
            EXPECT_TRUE(NearColour(cellCentre(after), colours[4])) << Describe(cellCentre(after));
            QCoreApplication::exit(0);
        });
    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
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
    const auto panel = [&window] { return window->findChild<QWidget*>(QStringLiteral("CollageToolWidget")); };
    const auto layout = [&window] {
        const DovizIded::ShapeInfo collage = CollageOf(*window);
        return collage && collage->IsSaved() ? collage->name : std::string();
    };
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

    AddOpenTool(scenario, window, "collage", "collage tool");
    scenario.Add(
        "the layout gallery shows", [panel] { return GalleryShows(panel(), QStringLiteral("TwoCells1")); },
        [panel] { ClickGalleryCell(panel(), QStringLiteral("TwoCells1")); });
    scenario.Add(
        "the canvas stands with the photo in the first cell",
        [&window] {
            return ImageSizeOf(*window) == QSize(3264, 3264) && CollageCellOf(*window, 1) &&
                   CellHasPhoto(*window, 0);
        },
        [&window, droppedPath, dropped] {
            QImage photo(900, 600, QImage::Format_RGB32);
            photo.fill(dropped);
            ASSERT_TRUE(photo.save(droppedPath));
            DropPhotoFile(CollageCellOf(*window, 1), droppedPath);
        });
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
            [panel, preset = next.preset] { ClickGalleryCell(panel(), QString::fromLatin1(preset)); }, state);
        shown = next.preset;
        cells = next.cells;
    }
    scenario.Add(
        "the photos in the cells of " + shown,
        [photosKept, layout, shown, cells] { return layout() == shown && photosKept(cells); },
        [panel, shown] { ClickGalleryCell(panel(), QString::fromStdString(shown)); }, state);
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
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
    const auto panel = [&window] { return window->findChild<QWidget*>(QStringLiteral("CollageToolWidget")); };
    const auto layout = [&window] {
        const DovizIded::ShapeInfo collage = CollageOf(*window);
        return collage && collage->IsSaved() ? collage->name : std::string();
    };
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

    AddOpenTool(scenario, window, "collage", "collage tool");
    scenario.Add(
        "the layout gallery shows", [panel] { return GalleryShows(panel(), QStringLiteral("TwoCells1")); },
        [panel] { ClickGalleryCell(panel(), QStringLiteral("TwoCells1")); });
    scenario.Add(
        "the canvas stands with the photo in the first cell",
        [&window] {
            return ImageSizeOf(*window) == QSize(3264, 3264) && CollageCellOf(*window, 1) &&
                   CellHasPhoto(*window, 0);
        },
        [&window, droppedPath, dropped] {
            QImage photo(900, 600, QImage::Format_RGB32);
            photo.fill(dropped);
            ASSERT_TRUE(photo.save(droppedPath));
            DropPhotoFile(CollageCellOf(*window, 1), droppedPath);
        });
    scenario.Add(
        "the dropped photo is in the second cell", [&window] { return CellHasPhoto(*window, 1); },
        [panel] { ClickGalleryCell(panel(), QStringLiteral("TwoCells2")); });
    scenario.Add(
        "the photos are in the tall cells",
        [&window, layout] {
            return layout() == "TwoCells2" && CellHasPhoto(*window, 0) && CellHasPhoto(*window, 1);
        },
        [&scenario, &window] {
            scenario.Expect(QStringLiteral("Yes"));
            Click(ToolButton(*window, "crop"), "crop tool");
        });
    scenario.Add(
        "applied",
        [&window] {
            return ShapeCountOf(*window, DovizIded::ShapeTypeCollage) == 0 &&
                   ImageSizeOf(*window) == QSize(3264, 3264) && window->Form().actionSave->isEnabled();
        },
        [&scenario, &window] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the collage is saved", [&window] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), QSize(3264, 3264));
            const QRect first(66, 66, 1533, 3132);
            const QRect second(1665, 66, 1533, 3132);
            EXPECT_EQ(samplesOff(saved, first, Qt::white, false), 0) << "the first cell shows the background";
            const QColor middle = saved.pixelColor(first.center());
            EXPECT_TRUE(NearColour(middle, colours[4])) << Describe(middle);
            EXPECT_EQ(samplesOff(saved, second, dropped, true), 0) << "the second cell shows something else";
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
}

// A black balloon over the photo's top right quarter, then a collage of two tall cells: the balloon goes
// into the first cell with the photo (merged into it, where the photo's part under it shows), applied
// through the question when leaving the tool and saved. No part of it lies in the second cell or the
// spacing, where it stood on the canvas before.
TEST_F(EndToEnd, ABalloonOverThePhotoGoesIntoTheCollageCellWithIt)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto panel = [&window] { return window->findChild<QWidget*>(QStringLiteral("CollageToolWidget")); };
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
    scenario.Add(
        "the layout gallery shows", [panel] { return GalleryShows(panel(), QStringLiteral("TwoCells2")); },
        [panel] { ClickGalleryCell(panel(), QStringLiteral("TwoCells2")); });
    scenario.Add(
        "the canvas stands with the photo in the first cell",
        [&window] {
            return ImageSizeOf(*window) == QSize(3264, 3264) && CollageCellOf(*window, 1) &&
                   CellHasPhoto(*window, 0);
        },
        [&scenario, &window] {
            scenario.Expect(QStringLiteral("Yes"));
            Click(ToolButton(*window, "crop"), "crop tool");
        });
    scenario.Add(
        "applied",
        [&window] {
            return ShapeCountOf(*window, DovizIded::ShapeTypeCollage) == 0 &&
                   ImageSizeOf(*window) == QSize(3264, 3264) && window->Form().actionSave->isEnabled();
        },
        [&scenario, &window] { SaveOverTheFile(scenario, *window); });
    scenario.Add(
        "the collage is saved", [&window] { return Saved(*window); },
        [&] {
            const QImage saved = SavedPhoto();
            ASSERT_EQ(saved.size(), QSize(3264, 3264));
            // The balloon's part that the cell shows, and nothing of it elsewhere.
            EXPECT_GT(blackIn(saved, QRect(66, 66, 1533, 3132)), 0) << "no balloon in the first cell";
            EXPECT_EQ(blackIn(saved, QRect(1599, 0, 3264 - 1599, 3264)), 0) << "balloon off the first cell";
            QCoreApplication::exit(0);
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 7u);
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
    const auto panel = [&window] { return window->findChild<QWidget*>(QStringLiteral("CollageToolWidget")); };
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
    scenario.Add(
        "the layout gallery shows", [panel] { return GalleryShows(panel(), QStringLiteral("TwoCells1")); },
        [panel] { ClickGalleryCell(panel(), QStringLiteral("TwoCells1")); });
    scenario.Add(
        "the canvas stands with the photo in the first cell and the strip lists the other photo",
        [&window, list, rowOf, stripPath] {
            return ImageSizeOf(*window) == QSize(3264, 3264) && CollageCellOf(*window, 1) &&
                   CellHasPhoto(*window, 0) && list() && rowOf(list(), stripPath).isValid();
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 4u);
}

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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
}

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

// The view sampled on a grid of the photo (fractions of its width and height).
std::vector<QColor> ViewGrid(const WorkspaceView& view)
{
    const ViewShot shot(view);
    std::vector<QColor> samples;
    for (const double y : {0.125, 0.375, 0.625, 0.875})
        for (const double x : {0.125, 0.375, 0.625, 0.875})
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

// The denoise preset button with the name, while it shows.
QAbstractButton* DenoisePreset(const QObject& window, const QString& name)
{
    for (QLabel* label : window.findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
        if (label->text() == name && label->isVisible())
            return qobject_cast<QAbstractButton*>(label->parentWidget());
    }
    return nullptr;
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
                                 emit slider->valueChangeStarted();
                                 for (int value = 1; value <= 40; ++value)
                                     slider->Slider()->setValue(value);
                                 emit slider->valueChangeFinished();
                             });
                     },
                     [position](MainWindow& window) { return position(window) >= 1; },
                     {}});

    cases.push_back(
        {"Retouch Hair Color",
         [view](Steps& scenario, MainWindow* const& window) {
             AddOpenTool(scenario, window, "retouch", "retouch tool");
             scenario.Add(
                 "the item list holds hair", [&window] { return RetouchButton(*window, "hair") != nullptr; },
                 [&window] { Click(RetouchButton(*window, "hair"), "hair"); });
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

    cases.push_back(
        {"Border",
         [](Steps& scenario, MainWindow* const& window) {
             AddSimpleBorder(scenario, window);
             // A wider border chosen in its settings, then the apply area of the gallery.
             scenario.Add(
                 "the border is shown", [&window] { return BorderShown(*window); },
                 [&window] {
                     QWidget* panel = window->findChild<QWidget*>(QStringLiteral("BorderWidget"));
                     DovizIded::BorderInfo wider = SimpleBorder();
                     wider.RenderingSettings().Width = 0.5;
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
         },
         [](MainWindow& window) { return ImageSizeOf(window) == QSize(3200, 2200); },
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

// Every tool: its action and Apply, then one undo (the Edit menu's, which Ctrl+Z triggers) shows the photo
// before the action, in the view and in the document; one redo shows the result again, as it showed after
// the Apply.
TEST_F(EndToEnd, OneUndoAfterApplyShowsThePhotoBeforeTheActionInEveryTool)
{
    for (const OneUndoCase& one : OneUndoCases()) {
        SCOPED_TRACE(one.tool);
        std::string unavailable;
        m_beforeWindow = [&] {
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
                return one.applied(*window) && EditEnabled(*window, QStringLiteral("Undo changes")) &&
                       settled();
            },
            [&] {
                appliedAt = drawer()->GetCurrentPosition();
                appliedShows = settled.last;
                settled.Forget();
                Undo(*window);
            },
            state);
        scenario.Add(
            "one undo shows the photo before the action",
            [&] {
                return EditEnabled(*window, QStringLiteral("Redo changes")) && !BorderShown(*window) &&
                       DocumentShowsThePhotoAsOpened(*window) && settled() &&
                       ViewShowsThePhotoAsOpened(*view());
            },
            [&] {
                settled.Forget();
                Redo(*window);
            },
            state);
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

        RunOnThePhoto(scenario, window);
        if (!unavailable.empty()) {
            std::cout << one.tool << " left out: " << unavailable << std::endl;
            continue;
        }
        EXPECT_FALSE(scenario.done.empty());
        if (!scenario.done.empty()) {
            EXPECT_EQ(scenario.done.back(), "one redo shows the result");
        }
    }
    m_beforeWindow = nullptr;
}

// The lasso drawn as a drag and let go far from its start closes back to it: Copy and Cut apply to the
// triangle it outlines, and the cut takes out that triangle and nothing else.
TEST_F(EndToEnd, CutsTheAreaOfALassoLetGoAwayFromItsStartAndSaves)
{
    const auto colours = QuadrantPhoto::Colours();
    m_photo = QDir(m_home.path()).filePath(QStringLiteral("quadrants.png"));
    ASSERT_TRUE(QuadrantPhoto::Upright().save(m_photo, "PNG"));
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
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

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 10u);
}

// The fitted view shows a previewed border whole, around the photo in the middle; undoing the apply
// brings the preview back, and undoing the choice leaves the photo alone, each shown at once.
TEST_F(EndToEnd, ShowsAPreviewedBorderWholeAndUndoesItStepByStep)
{
    EndToEndScenario scenario;
    MainWindow* window = nullptr;
    const auto view = [&] { return window->findChild<WorkspaceView*>(); };
    // The border's reach (W = 60 around the 3000 x 2000 photo) lies in the viewport.
    const auto wholeFrameShown = [&] {
        const QRect reach = view()->mapFromScene(QRectF(-60, -60, 3120, 2120)).boundingRect();
        return view()->viewport()->rect().adjusted(-1, -1, 1, 1).contains(reach);
    };
    // The colour the view shows left of the photo, in the border's band.
    const auto leftOfThePhoto = [&] {
        const QPoint at = view()->mapFromScene(QPointF(-30, 1000));
        return view()->viewport()->grab().toImage().pixelColor(at);
    };
    AddSimpleBorder(scenario, window);
    AddApplyAndUndoBorder(scenario, window, [&] {
        return BorderShown(*window) && wholeFrameShown() && NearColour(leftOfThePhoto(), BORDER_COLOUR);
    });
    scenario.Add(
        "the preview is back",
        [&] {
            return ImageSizeOf(*window) == QSize(3000, 2000) && BorderShown(*window) && wholeFrameShown() &&
                   NearColour(leftOfThePhoto(), BORDER_COLOUR);
        },
        [&] { Undo(*window); });
    scenario.Add(
        "the photo alone",
        [&] {
            // The document back at the photo as opened too, which a close then finds unchanged.
            return ImageSizeOf(*window) == QSize(3000, 2000) && !BorderShown(*window) &&
                   EditEnabled(*window, QStringLiteral("Redo changes")) &&
                   DrawerOf(*window)->GetCurrentPosition() == 0;
        },
        [&] {
            EXPECT_FALSE(NearColour(leftOfThePhoto(), BORDER_COLOUR)) << Describe(leftOfThePhoto());
            const std::vector<QColor> seen = ViewShot(*view()).Quadrants();
            const auto colours = QuadrantPhoto::Colours();
            for (size_t quadrant = 0; quadrant < 4; ++quadrant)
                EXPECT_TRUE(NearColour(seen[quadrant], colours[quadrant]))
                    << quadrant << ": " << Describe(seen[quadrant]);
            EXPECT_FALSE(window->GetWorkspaceController(false)->HasChanged())
                << "back at the photo as opened";
            window->close();
        });

    RunOnThePhoto(scenario, window);
    EXPECT_EQ(scenario.done.size(), 6u);
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor

#include "EndToEndTest.moc"
