#pragma once

// The background-removal tool as a user starts it: its tool button clicked, the guide that opens by itself
// the first time closed, one stroke of the object brush over the photo's white disc and one stroke of the
// background brush down its right side; the selection is shown once the view paints the object's outline.
//
// Figures: panel_usable_ms (click to the first turn of the event loop after the panel's first paint),
// selection_shown_ms (release of the background stroke to the first paint with the outline),
// longest_stall_ms (from the click to the selection shown).

#include "WindowScenario.h"

#include <EditCore/Drawer/BrushConstants.h>

#include <QGraphicsPathItem>

#include <set>

namespace Zelbor {
namespace Bench {

class BackgroundRemovalScenario : public QObject
{
public:
    // Where the strokes go, in fractions of the photo: across the white disc of the benchmark's photo, and
    // down the right side, far from it.
    static constexpr double OBJECT_Y = 1.0 / 3;
    static constexpr double OBJECT_FROM_X = 0.29;
    static constexpr double OBJECT_TO_X = 0.37;
    static constexpr double BACKGROUND_X = 0.9;

    struct Result
    {
        double panelUsableMs = 0;
        double selectionShownMs = 0;
    };

    BackgroundRemovalScenario(const WindowParts& parts, ScenarioSteps& steps, ViewPictures& view,
                              EventLoopWatchdog& watchdog, QObject* parent)
        : QObject(parent), m_parts(parts), m_steps(steps), m_view(view), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        Run([this](Result result) {
            m_watchdog.Stop();
            PrintFigure("panel_usable_ms", result.panelUsableMs);
            PrintFigure("selection_shown_ms", result.selectionShownMs);
            PrintFigure("longest_stall_ms", m_watchdog.LongestMs());
            Finish();
        });
    }

    // Opens the tool, marks the object and the background, and runs done once the selection is shown.
    void Run(std::function<void(Result)> done)
    {
        m_done = std::move(done);
        m_steps.When(
            "the background removal tool's button",
            [this] { return m_parts.ToolButton("backgroundErase") != nullptr; },
            [this] {
                qApp->installEventFilter(this);
                // Within a longer scenario the watch goes on from its start.
                if (!m_watchdog.Watching())
                    m_watchdog.Start();
                // Clicked from a call of its own: a modal loop the click may open goes on serving the wait.
                QTimer::singleShot(0, this, [this] {
                    m_clicked = Clock::now();
                    m_parts.ToolButton("backgroundErase")->click();
                });
                m_steps.When(
                    "the panel usable", [this] { return m_usable != Clock::time_point(); },
                    [this] {
                        m_result.panelUsableMs = MsBetween(m_clicked, m_usable);
                        MarkObject();
                    });
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_panelPainted) {
            QWidget* panel = m_parts.Panel("EraseBackgroundToolsWidget");
            auto* widget = qobject_cast<QWidget*>(watched);
            if (panel && widget && (widget == panel || panel->isAncestorOf(widget))) {
                m_panelPainted = true;
                // Usable at the next turn of the event loop, when the interface thread is free again.
                QTimer::singleShot(0, this, [this] { m_usable = Clock::now(); });
            }
        }
        return QObject::eventFilter(watched, event);
    }

    QAbstractButton* Button(const char* name) const
    {
        QWidget* panel = m_parts.Panel("EraseBackgroundToolsWidget");
        return panel ? panel->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }

    // The page of the panel's steps: marking, edges, background.
    int Page() const
    {
        QWidget* panel = m_parts.Panel("EraseBackgroundToolsWidget");
        auto* pages = panel ? panel->findChild<QStackedWidget*>(QStringLiteral("stackedWidget")) : nullptr;
        return pages ? pages->currentIndex() : -1;
    }

private:
    void MarkObject()
    {
        m_steps.When(
            "the object brush chosen",
            [this] {
                // The guide opens by itself the first time; it is closed once it can be.
                auto* understand = m_parts.Find<QAbstractButton>("understandButton");
                if (understand && understand->isVisible()) {
                    if (understand->isEnabled())
                        understand->click();
                    return false;
                }
                QAbstractButton* brush = Button("brushForegroundButton");
                return brush && brush->isChecked() && brush->isVisible();
            },
            [this] {
                DragOverPhoto(*m_parts.View(), {OBJECT_FROM_X, OBJECT_Y}, {OBJECT_TO_X, OBJECT_Y});
                m_steps.When(
                    "the object marked",
                    [this] {
                        const SP<DovizIded::IDovizIdedDrawer> drawer = m_parts.Drawer();
                        return drawer &&
                               drawer->HasMarks({DovizIded::BrushConstants::INDEX_SELECT_FOREGROUND}) &&
                               Button("brushBackgroundButton");
                    },
                    [this] { MarkBackground(); });
            });
    }

    void MarkBackground()
    {
        Button("brushBackgroundButton")->click();
        m_steps.When(
            "the background brush chosen", [this] { return Button("brushBackgroundButton")->isChecked(); },
            [this] {
                std::set<const QGraphicsItem*> before;
                for (const QGraphicsItem* item : m_parts.View()->scene()->items())
                    before.insert(item);
                m_view.onPaint = [this, before](Clock::time_point now) {
                    if (m_shown == Clock::time_point() && NewOutline(before))
                        m_shown = now;
                };
                DragOverPhoto(*m_parts.View(), {BACKGROUND_X, 0.1}, {BACKGROUND_X, 0.9});
                m_released = Clock::now();
                m_steps.When(
                    "the selection shown", [this] { return m_shown != Clock::time_point(); },
                    [this] {
                        m_view.onPaint = nullptr;
                        m_result.selectionShownMs = MsBetween(m_released, m_shown);
                        m_done(m_result);
                    });
            });
    }

    // Whether the view shows an outline it did not hold before the stroke.
    bool NewOutline(const std::set<const QGraphicsItem*>& before) const
    {
        for (const QGraphicsItem* item : m_parts.View()->scene()->items()) {
            if (dynamic_cast<const QGraphicsPathItem*>(item) && item->isVisible() && !before.count(item))
                return true;
        }
        return false;
    }

    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    ViewPictures& m_view;
    EventLoopWatchdog& m_watchdog;
    std::function<void(Result)> m_done;
    Result m_result;
    Clock::time_point m_clicked;
    Clock::time_point m_usable;
    Clock::time_point m_released;
    Clock::time_point m_shown;
    bool m_panelPainted = false;
};

}  // namespace Bench
}  // namespace Zelbor
