#pragma once

// What the window probe's scenarios share beside the plain steps (ProbeSteps.h): the editing window's
// parts found by name and class, the pictures the editing view puts on screen, question boxes answered,
// and strokes over the photo made of synthetic mouse events.

#include "EventLoopWatchdog.h"
#include "ProbeSteps.h"

#include <Tirvane/UI/MainWindow.h>
#include <Tirvane/UI/Ui_MainWindow.h>

#include <TirvaneUI/UI/WorkspaceWindow.h>

#include <TirvaneUtil/UI/CanvasItem.h>
#include <TirvaneUtil/UI/WorkspaceView.h>
#include <TirvaneUtil/Workspace/IWorkspaceController.h>

#include <EditCore/Drawer/IDovizIdedDrawer.h>

#include <ImageQt/Images/ImageUtils.h>

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Bench {

// The parts of the editing window the scenarios drive, found by name and class.
class WindowParts
{
public:
    explicit WindowParts(Tirvane::MainWindow* const& window) : m_window(window) {}

    Tirvane::MainWindow* Window() const { return m_window; }

    Tirvane::WorkspaceView* View() const
    {
        return m_window ? m_window->Form().workspaceWindow->GetGraphicsView() : nullptr;
    }

    // The canvas showing the document's picture on the view's scene.
    Tirvane::CanvasItem* Canvas() const
    {
        Tirvane::WorkspaceView* view = View();
        if (!view || !view->scene())
            return nullptr;
        for (QGraphicsItem* item : view->scene()->items()) {
            if (auto* canvas = dynamic_cast<Tirvane::CanvasItem*>(item))
                return canvas;
        }
        return nullptr;
    }

    SP<DovizIded::IDovizIdedDrawer> Drawer() const
    {
        const std::shared_ptr<Tirvane::IWorkspaceController> open =
            m_window ? m_window->GetWorkspaceController(false) : nullptr;
        return open ? open->GetTirvaneDrawer() : SP<DovizIded::IDovizIdedDrawer>();
    }

    // The tool bar's button of a tool ("adjust", "backgroundErase", "effects"): there once a photo is open.
    QAbstractButton* ToolButton(const char* tool) const
    {
        return m_window ? m_window->findChild<QAbstractButton*>(QString::fromLatin1(tool) +
                                                                QStringLiteral("TabButton"))
                        : nullptr;
    }

    // A tool's panel by its object name, when it is shown.
    QWidget* Panel(const char* name) const
    {
        QWidget* panel = m_window ? m_window->findChild<QWidget*>(QString::fromLatin1(name)) : nullptr;
        return panel && panel->isVisible() ? panel : nullptr;
    }

    // The tile of the denoise preset of the name, when the denoise panel shows it.
    QAbstractButton* DenoisePreset(const char* name) const
    {
        QWidget* panel = Panel("DenoiseToolsWidget");
        if (!panel)
            return nullptr;
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
            if (label->text() == QLatin1String(name) && label->isVisible())
                return qobject_cast<QAbstractButton*>(label->parentWidget());
        }
        return nullptr;
    }

    template <typename Child>
    Child* Find(const char* name) const
    {
        return m_window ? m_window->findChild<Child*>(QString::fromLatin1(name)) : nullptr;
    }

private:
    Tirvane::MainWindow* const& m_window;
};

// Watches the paints of the editing view: a paint that shows the canvas with another picture than the
// paint before (another frame, or another preview over it) puts a new picture on screen. A frame whose copy
// for the view is still being made is not on screen yet: the view draws the picture before it meanwhile.
// Every paint of the view is also handed to the hook, when set.
class ViewPictures : public QObject, public PictureCount
{
public:
    ViewPictures(const WindowParts& parts, QObject* parent) : QObject(parent), m_parts(parts) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return QObject::eventFilter(watched, event);
        Tirvane::WorkspaceView* view = m_parts.View();
        if (!view || watched != view->viewport())
            return QObject::eventFilter(watched, event);
        const Clock::time_point now = Clock::now();
        if (const Tirvane::CanvasItem* canvas = m_parts.Canvas()) {
            const void* frame = canvas->GetCurrentFrame().get();
            const void* preview = canvas->GetPreviewFrame().get();
            const bool drawn = preview != nullptr || !canvas->IsResamplePending();
            if (frame && canvas->isVisible() && drawn && (frame != m_frame || preview != m_preview)) {
                m_frame = frame;
                m_preview = preview;
                ++pictures;
                lastPicture = now;
                lastWasFullFrame = preview == nullptr;
                if (keepLooks)
                    looks.push_back(
                        {now, Look(preview ? canvas->GetPreviewFrame() : canvas->GetCurrentFrame())});
            }
        }
        if (onPaint)
            onPaint(now);
        return QObject::eventFilter(watched, event);
    }

    std::function<void(Clock::time_point)> onPaint;

    // A new picture and how it looks: the mean of its colour channels (0 to 255) over an even grid of
    // about a quarter of a million of its pixels, which tells pictures of neighbouring slider values
    // apart whether the view shows a scaled preview or the whole frame.
    struct Shown
    {
        Clock::time_point moment;
        double look = 0;
    };
    // Whether new pictures are looked at and kept in looks (off: the paints stay as cheap as they are).
    bool keepLooks = false;
    std::vector<Shown> looks;

    static double Look(const SP<Proc::IDataVideo>& frame)
    {
        const QImage picture = Util::ImageUtils::FrameToImage(frame);
        if (picture.isNull())
            return 0;
        constexpr double SAMPLES = 250000;
        const int stride =
            std::max(1, static_cast<int>(std::sqrt(picture.width() * picture.height() / SAMPLES)));
        const bool packed = picture.depth() == 32;
        double sum = 0;
        long count = 0;
        for (int y = 0; y < picture.height(); y += stride) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            for (int x = 0; x < picture.width(); x += stride) {
                const QRgb pixel = packed ? row[x] : picture.pixel(x, y);
                sum += qRed(pixel) + qGreen(pixel) + qBlue(pixel);
                ++count;
            }
        }
        return count > 0 ? sum / (3.0 * count) : 0;
    }

private:
    const WindowParts& m_parts;
    const void* m_frame = nullptr;
    const void* m_preview = nullptr;
};

// Answers each question box the moment it shows with the first of the texts one of its buttons has; a
// box with none of them ends the run.
class BoxAnswers : public QObject
{
public:
    using QObject::QObject;

    std::vector<QString> answers;
    // The moment the last box was answered.
    Clock::time_point answered;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                QPointer<QMessageBox> shown(box);
                QTimer::singleShot(0, this, [this, shown] {
                    if (shown)
                        Answer(*shown);
                });
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Answer(QMessageBox& box)
    {
        for (const QString& answer : answers) {
            for (QAbstractButton* button : box.buttons()) {
                if (button->text() == answer) {
                    answered = Clock::now();
                    button->click();
                    return;
                }
            }
        }
        GiveUp("unexpected question: " + box.text().toStdString());
    }
};

// A left-button drag over the photo shown in the view, from one fraction of it to another, in moves as
// the mouse makes them, all at once. Returns the moment the release was sent: each event is handled
// before the next is sent, so work the view does on the press or the moves comes before it.
inline Clock::time_point DragOverPhoto(QGraphicsView& view, QPointF from, QPointF to, int moves = 8)
{
    QWidget* viewport = view.viewport();
    const QRectF photo = view.sceneRect();
    const auto at = [&](const QPointF& fraction) {
        return view.mapFromScene(QPointF(photo.left() + photo.width() * fraction.x(),
                                         photo.top() + photo.height() * fraction.y()));
    };
    const auto send = [viewport](QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons) {
        QMouseEvent event(type, QPointF(point), viewport->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    send(QEvent::MouseButtonPress, at(from), Qt::LeftButton);
    for (int step = 1; step <= moves; ++step)
        send(QEvent::MouseMove, at(from + (to - from) * step / static_cast<double>(moves)), Qt::LeftButton);
    const Clock::time_point released = Clock::now();
    send(QEvent::MouseButtonRelease, at(to), Qt::NoButton);
    return released;
}

// The File menu opened while long work runs and closed again a moment later, as a user glances at it:
// when it was asked for, when it first painted (its owner's event filter passes the events on) and whether
// it has closed.
struct MenuGlance
{
    QMenu* menu = nullptr;
    Clock::time_point asked;
    Clock::time_point shown;
    bool closed = false;

    void Open(const WindowParts& parts, ScenarioSteps& steps, QObject* filter, int openMs)
    {
        QMenuBar* bar = parts.Window()->menuBar();
        menu = bar && !bar->actions().isEmpty() ? bar->actions().first()->menu() : nullptr;
        if (!menu) {
            closed = true;
            return;
        }
        menu->installEventFilter(filter);
        asked = Clock::now();
        menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        steps.After(openMs, [this] {
            menu->hide();
            closed = true;
        });
    }
    void Watch(const QObject* watched, const QEvent* event)
    {
        if (event->type() == QEvent::Paint && watched == menu && shown == Clock::time_point())
            shown = Clock::now();
    }
};

}  // namespace Bench
}  // namespace Zelbor
