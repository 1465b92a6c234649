#pragma once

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
namespace EndToEndScenarios {

using Testing::QuadrantPhoto;

// How far a shown or saved colour may lie from the expected one, in each channel.
constexpr int COLOUR_TOLERANCE = 6;
// The longest a step waits for what it expects (a neural step on a busy two-core machine takes a good
// part of a minute); the status the loop ends with when one gives up.
constexpr qint64 STEP_PATIENCE_MS = 120000;
constexpr int GAVE_UP_STATUS = 99;

inline bool NearColour(const QColor& seen, const QColor& expected)
{
    return std::abs(seen.red() - expected.red()) <= COLOUR_TOLERANCE &&
           std::abs(seen.green() - expected.green()) <= COLOUR_TOLERANCE &&
           std::abs(seen.blue() - expected.blue()) <= COLOUR_TOLERANCE;
}

// The picture's mean colour, alpha too, over the square of the radius round a point (clipped to the
// picture).
inline QColor MeanAround(const QImage& image, const QPoint& centre, int radius)
{
    long sum[4] = {0, 0, 0, 0};
    long count = 0;
    for (int y = std::max(0, centre.y() - radius); y <= std::min(image.height() - 1, centre.y() + radius);
         ++y) {
        for (int x = std::max(0, centre.x() - radius); x <= std::min(image.width() - 1, centre.x() + radius);
             ++x) {
            const QRgb pixel = image.pixel(x, y);
            sum[0] += qRed(pixel);
            sum[1] += qGreen(pixel);
            sum[2] += qBlue(pixel);
            sum[3] += qAlpha(pixel);
            ++count;
        }
    }
    if (count == 0)
        return QColor();
    return QColor(int(sum[0] / count), int(sum[1] / count), int(sum[2] / count), int(sum[3] / count));
}

inline bool Grey(const QColor& colour)
{
    return std::max({colour.red(), colour.green(), colour.blue()}) -
               std::min({colour.red(), colour.green(), colour.blue()}) <=
           COLOUR_TOLERANCE;
}

// A point well inside each quadrant of the 3000 x 2000 test photo, in the order of its colours.
inline const QPoint QUADRANT_POINTS[] = {{300, 300}, {2700, 300}, {300, 1700}, {2700, 1700}};

// The sum of the three channels: how light the colour is.
inline int ChannelSum(const QColor& colour)
{
    return colour.red() + colour.green() + colour.blue();
}

inline std::string Describe(const QColor& colour)
{
    return "(" + std::to_string(colour.red()) + ", " + std::to_string(colour.green()) + ", " +
           std::to_string(colour.blue()) + ")";
}

// Looks at the saved 3000 x 2000 photo's quadrants: expect gets the colour seen well inside each, and the
// quadrant.
inline void ExpectEachQuadrant(const QImage& image,
                               const std::function<void(const QColor& seen, size_t quadrant)>& expect)
{
    ASSERT_EQ(image.size(), QSize(3000, 2000));
    for (size_t quadrant = 0; quadrant < 4; ++quadrant)
        expect(image.pixelColor(QUADRANT_POINTS[quadrant]), quadrant);
}

// A drag through points of the photo (fractions of its width and height): press at the first, moves with
// the button held to each next one, release at the last.
inline void DragAlongPhoto(QGraphicsView* view, const std::vector<QPointF>& points)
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

// A left-button drag over the photo shown in view, from one fraction of it to another, as the mouse makes
// it.
inline void DragOverPhoto(QGraphicsView* view, QPointF from, QPointF to)
{
    DragAlongPhoto(view, {from, to});
}

// Whether the view shows an outline (of the object the background removal found).
inline bool OutlineShown(const QGraphicsView& view)
{
    for (QGraphicsItem* item : view.scene()->items())
        if (dynamic_cast<QGraphicsPathItem*>(item) && item->isVisible())
            return true;
    return false;
}

// Whether the document's latest settings remove the background (the panel's step 3).
inline bool RemovesBackground(const SP<DovizIded::IDovizIdedDrawer>& drawer)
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
inline DovizIded::EffectsSettings Greying()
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
inline bool ShowsTheUprightPhoto(const ViewShot& shot)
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
inline bool ShowsTheGreyedPhoto(const ViewShot& shot)
{
    const std::vector<QColor> quadrants = shot.Quadrants();
    return Grey(shot.Centre()) && shot.Centre().isValid() &&
           std::all_of(quadrants.begin(), quadrants.end(),
                       [](const QColor& colour) { return colour.isValid() && Grey(colour); });
}

// Whether the canvas of an editing view is still making the copy its view asked for: until then the view
// shows the picture it drew before.
inline bool ACanvasIsResampling()
{
    for (QWidget* top : QApplication::topLevelWidgets()) {
        for (const WorkspaceView* view : top->findChildren<WorkspaceView*>()) {
            if (!view->isVisible())
                continue;
            const auto* scene = dynamic_cast<const WorkspaceScene*>(view->scene());
            const CanvasItem* canvas = scene ? scene->GetCanvasItem() : nullptr;
            // A canvas a compare hides makes its copy once it shows again.
            if (canvas && canvas->isVisible() && canvas->IsResamplePending())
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

inline QAction* MenuAction(const QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Clicks a button the scenario found; what names it in the failure.
inline void Click(QAbstractButton* button, const char* what)
{
    ASSERT_NE(button, nullptr) << what;
    button->click();
}

// Triggers an action the scenario found, which must be enabled; what names it in the failure.
inline void Trigger(QAction* action, const char* what)
{
    ASSERT_NE(action, nullptr) << what;
    EXPECT_TRUE(action->isEnabled()) << what;
    action->trigger();
}

// The window's editing area, its view and its document (null without one).
inline WorkspaceWindow* EditingOf(MainWindow& window)
{
    return window.Form().workspaceWindow;
}

inline WorkspaceView* ViewOf(MainWindow& window)
{
    return EditingOf(window)->GetGraphicsView();
}

inline std::shared_ptr<IWorkspaceController> DocumentOf(MainWindow& window)
{
    return window.GetWorkspaceController(false);
}

// The window's view shows the photo upright with its unedited colours; greyed by the edit.
inline bool ShowsTheUprightPhoto(MainWindow& window)
{
    return ShowsTheUprightPhoto(ViewShot(*ViewOf(window)));
}

inline bool ShowsTheGreyedPhoto(MainWindow& window)
{
    return ShowsTheGreyedPhoto(ViewShot(*ViewOf(window)));
}

// The window's widget of the name while it shows, else null.
inline QWidget* ShownChild(const QObject& window, const char* name)
{
    auto* widget = window.findChild<QWidget*>(QString::fromLatin1(name));
    return widget && widget->isVisible() ? widget : nullptr;
}

// The tool bar's button of the tool ("adjust", "crop", …): there once a photo is open.
inline QAbstractButton* ToolButton(const QObject& window, const char* tool)
{
    return window.findChild<QAbstractButton*>(QString::fromLatin1(tool) + QStringLiteral("TabButton"));
}

// A scenario's first step on one tool: once the photo is open, the tool's button is clicked. The window
// is the one the run makes, known once the step runs.
// With unavailable, a scenario whose models could not be written ends there instead (the test skips).
inline void AddOpenTool(EndToEndScenario& scenario, MainWindow* const& window, const char* tool,
                        const char* what, const std::string* unavailable = nullptr)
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
inline bool GuideReady(const QObject& window)
{
    auto* understand = window.findChild<QAbstractButton*>(QStringLiteral("understandButton"));
    return understand && understand->isVisible() && understand->isEnabled();
}

inline void UnderstandGuide(const QObject& window)
{
    Click(window.findChild<QAbstractButton*>(QStringLiteral("understandButton")), "guide understood");
}

// The background removal guide, which opens by itself on the tool's first use, understood.
inline void AddUnderstandTheGuide(EndToEndScenario& scenario, MainWindow* const& window)
{
    scenario.Add(
        "the guide opens by itself the first time", [&window] { return GuideReady(*window); },
        [&window] { UnderstandGuide(*window); });
}

// A drag of the slider to the value, one step at a time from zero, as the mouse makes it.
inline void DragSliderTo(AbstractSliderWidget* slider, int value)
{
    emit slider->valueChangeStarted();
    const int direction = value < 0 ? -1 : 1;
    for (int at = direction; at * direction <= value * direction; at += direction)
        slider->Slider()->setValue(at);
    emit slider->valueChangeFinished();
}

// Whether the Edit menu's entry with the text is there and enabled.
inline bool EditEnabled(MainWindow& window, const QString& text)
{
    QAction* action = MenuAction(*window.Form().menuEdit, text);
    return action && action->isEnabled();
}

// Once the opened photo shows upright, the edit of the scenarios that need one: every colour greyed.
inline void AddGreyingEdit(EndToEndScenario& scenario, MainWindow* const& window)
{
    scenario.Add(
        "the photo shows upright",
        [&window] {
            const std::shared_ptr<IWorkspaceController> document = window->GetWorkspaceController(false);
            return document && ShowsTheUprightPhoto(*window);
        },
        [&window] {
            window->GetWorkspaceController(false)->GetTirvaneDrawer()->ApplyEffectsSettings(Greying(), {});
        });
}

// The Edit menu's Undo and Redo, triggered as a user does once the menu offers them: the menu follows
// the document through its events, so on a busy machine it may offer a step a moment after the document
// has it.
inline void TriggerEditAction(MainWindow& window, const QString& text, const char* what)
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

inline void Undo(MainWindow& window)
{
    TriggerEditAction(window, QStringLiteral("Undo changes"), "Undo");
}

// Fills the save dialog as a user does: the path without its extension, "Open in folder" off; then Save.
inline void SaveThroughTheDialog(QDialog& dialog, const QString& path)
{
    auto* box = dialog.findChild<QComboBox*>(QStringLiteral("pathComboBox"));
    auto* folder = dialog.findChild<QWidget*>(QStringLiteral("openFolderCheckbox"));
    auto* save = dialog.findChild<QToolButton*>(QStringLiteral("saveButton"));
    ASSERT_TRUE(box && box->lineEdit() && folder && save);
    auto* open = folder->findChild<QToolButton*>(QStringLiteral("checkbox"));
    ASSERT_NE(open, nullptr);
    if (open->isChecked())
        open->click();
    box->lineEdit()->setText(QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName());
    save->click();
}

inline void Redo(MainWindow& window)
{
    TriggerEditAction(window, QStringLiteral("Redo changes"), "Redo");
}

// Ctrl+S over the opened file, answering its question with Yes; and whether the document is saved.
inline void SaveOverTheFile(EndToEndScenario& scenario, MainWindow& window)
{
    scenario.Expect(QStringLiteral("Yes"));
    Trigger(window.Form().actionSave, "Save");
}

// File › Save As to the path (its folder and base name typed, the format chosen from the dialog's list),
// "Open in folder" off.
inline void SaveAs(EndToEndScenario& scenario, MainWindow& window, const QString& path,
                   const std::string& format)
{
    scenario.ExpectDialog("Zelbor::Tirvane::SaveDialog", [path, format](QDialog& dialog) {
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
    Trigger(window.Form().actionSave_as, "File > Save As");
}

// The tour's step panel while it shows; null otherwise.
inline QWidget* TourPanel(MainWindow& window)
{
    QWidget* found = EditingOf(window)->findChild<QWidget*>(QStringLiteral("DemoWidget"));
    return found && found->isVisible() ? found : nullptr;
}

// Whether the tour shows the step (1 to 8).
inline bool TourOnStep(MainWindow& window, int step)
{
    QWidget* shown = TourPanel(window);
    auto* line = shown ? shown->findChild<QLabel*>(QStringLiteral("stepLabel")) : nullptr;
    return line && line->text().contains(QStringLiteral("<b>%1</b></span> from 8").arg(step));
}

// The tour (opened by the step before) taken to its end as a user takes it: Next on each of its steps to the
// last, whose "Got it!" ends it; the congratulations' Start closes them.
inline void AddTheTourToItsEnd(EndToEndScenario& scenario, MainWindow* const& window)
{
    const auto click = [&window](const char* name, const char* what) {
        Click(TourPanel(*window)->findChild<QAbstractButton*>(QString::fromLatin1(name)), what);
    };
    for (int step = 1; step < 8; ++step) {
        scenario.Add(
            "tour step " + std::to_string(step), [&window, step] { return TourOnStep(*window, step); },
            [&scenario, click, step] {
                // The congratulations come with the last step (the dialogs expected before are answered
                // first).
                if (step == 7)
                    scenario.ExpectDialog("Zelbor::Tirvane::CongratulationsDialog", [](QDialog& dialog) {
                        Click(dialog.findChild<QAbstractButton*>(QStringLiteral("startButton")), "Start");
                    });
                click("nextButton", "Next");
            });
    }
    scenario.Add(
        "tour step 8", [&window] { return TourOnStep(*window, 8); },
        [click] { click("finishButton", "Got it!"); });
}

// The document's drawer; null without a document.
inline SP<DovizIded::IDovizIdedDrawer> DrawerOf(MainWindow& window)
{
    const std::shared_ptr<IWorkspaceController> open = window.GetWorkspaceController(false);
    return open ? open->GetTirvaneDrawer() : nullptr;
}

// Whether the document holds removal marks of the index (1 the object, 2 the background).
inline bool HasMarks(MainWindow& window, int index)
{
    const SP<DovizIded::IDovizIdedDrawer> document = DrawerOf(window);
    return document && document->HasMarks({index});
}

inline bool Saved(MainWindow& window)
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
    std::string undone = "undone";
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

inline void AddUndoRedoSave(EndToEndScenario& scenario, MainWindow* const& window, const UndoRedoSave& steps)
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
        steps.undone,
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
inline void AddUndoRedoSave(EndToEndScenario& scenario, MainWindow* const& window,
                            const std::function<void()>& check)
{
    UndoRedoSave steps;
    steps.undoneToTheStart = true;
    steps.check = check;
    AddUndoRedoSave(scenario, window, steps);
}

// The name of the file the film strip selects; empty without a strip or a selection of one.
inline QString StripSelection(MainWindow& window)
{
    const auto* band = window.findChild<FileWatcherView*>();
    if (!band || !band->PreviewView()->selectionModel())
        return QString();
    const QModelIndexList rows = band->PreviewView()->selectionModel()->selectedIndexes();
    return rows.size() == 1 ? QFileInfo(rows.first().data(ModelFilePreview::PathRole).toString()).fileName()
                            : QString();
}

// Whether the window's title names the file.
inline bool Titled(MainWindow& window, const char* name)
{
    return window.windowTitle() == QStringLiteral("Zelbor Glimmora \u2013 ") + QString::fromLatin1(name);
}

// A click on the film strip's thumbnail of the file, as the mouse makes it; false without one.
inline bool ClickThumbnail(MainWindow& window, const char* name)
{
    auto* band = window.findChild<FileWatcherView*>();
    QListView* list = band ? band->PreviewView() : nullptr;
    for (int row = 0; list && list->model() && row < list->model()->rowCount(); ++row) {
        const QModelIndex index = list->model()->index(row, 0);
        if (QFileInfo(index.data(ModelFilePreview::PathRole).toString()).fileName() == QLatin1String(name)) {
            list->scrollTo(index);
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                              list->visualRect(index).center());
            return true;
        }
    }
    return false;
}

// A private home and user folders, a photo in it, and the log levels of the process kept.
class EndToEnd : public ::testing::Test
{
protected:
    // Runs the program on the test photo with the scenario driving its main window, which window names;
    // how many of the scenario's steps were taken.
    size_t RunOnThePhoto(EndToEndScenario& scenario, MainWindow*& window)
    {
        return Run(scenario, window, {m_photo.toStdString()});
    }

    // The same with the command line's files given (none: the start screen), and the media address on a
    // closed port of this machine, so that the resource fetches at start fail at once and stay on it.
    size_t Run(EndToEndScenario& scenario, MainWindow*& window, const std::vector<std::string>& files)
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
        return scenario.done.size();
    }

    // The photo as the program left it in its file.
    QImage SavedPhoto() const
    {
        QImageReader reader(m_photo);
        reader.setAutoTransform(true);
        return reader.read();
    }

    // The photo the run opens: the picture written as a PNG file of the name in the home folder; whether it
    // was written.
    bool UsePngPhoto(const QImage& picture, const QString& name)
    {
        m_photo = QDir(m_home.path()).filePath(name);
        return picture.save(m_photo, "PNG");
    }

    // Fresh user folders and process flags, as on a first start, for a test that runs the program again.
    void StartAfresh()
    {
        m_folders.reset();
        m_folders = std::make_unique<Testing::ScopedUserFolders>();
        MainWindow::ResetProcessFlags();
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

// Closes the window, discarding the changes it asks about.
inline void CloseDiscarding(EndToEndScenario& scenario, MainWindow& window)
{
    if (window.Form().workspaceWindow->HasUnsavedChanges())
        scenario.Expect(QStringLiteral("Discard"));
    window.close();
}

// Once the window shows without a document and offers the last session, takes it.
inline void AddStepToRestoreTheLastSession(EndToEndScenario& scenario, MainWindow*& window)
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

// The document's current image size, (0, 0) without a document.
inline QSize ImageSizeOf(MainWindow& window)
{
    const SP<DovizIded::IDovizIdedDrawer> drawer = DrawerOf(window);
    std::int32_t width = 0;
    std::int32_t height = 0;
    if (drawer)
        drawer->GetImageSize(-1, width, height);
    return QSize(width, height);
}

}  // namespace EndToEndScenarios
}  // namespace Tirvane
}  // namespace Zelbor
