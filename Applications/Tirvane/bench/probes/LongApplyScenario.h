#pragma once

// A long apply on the whole photo, its button clicked and the File menu opened while it renders (and
// closed again), until the busy cursor has gone and the view shows the new frame. The applies:
// - denoise-preset: the denoise tool opened, its preset "Illuminated Room" clicked;
// - start-erasing: the object removal tool opened, a stroke of its brush over the middle of the photo,
//   Start Erasing clicked once it is enabled.
//
// Figures: apply_ms (the click to the new frame on screen), longest_stall_ms (the interface thread's
// longest time without a turn of its event loop from the click to that frame), busy_at_click (1 when the
// busy cursor showed as the click returned), menu_shown_ms (the menu asked to open to its first paint,
// during the render), render_left_ms (how much of the render was still to come when the menu showed).

#include "WindowScenario.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>

namespace Zelbor {
namespace Bench {

class LongApplyScenario : public QObject
{
public:
    enum class Apply
    {
        DenoisePreset,
        StartErasing
    };
    static constexpr const char* PRESET = "Illuminated Room";
    // When the menu is opened, after the click, and how long it stays open.
    static constexpr int MENU_AFTER_MS = 500;
    static constexpr int MENU_OPEN_MS = 300;
    // The longest an apply on the whole photo may take here.
    static constexpr int RENDER_PATIENCE_MS = 240000;

    LongApplyScenario(Apply apply, const WindowParts& parts, ScenarioSteps& steps, const ViewPictures& view,
                      EventLoopWatchdog& watchdog, QObject* parent)
        : QObject(parent), m_apply(apply), m_parts(parts), m_steps(steps), m_view(view), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        const char* tool = m_apply == Apply::DenoisePreset ? "denoise" : "objectErase";
        m_steps.When(
            "the tool's button", [this, tool] { return m_parts.ToolButton(tool) != nullptr; },
            [this, tool] {
                m_parts.ToolButton(tool)->click();
                if (m_apply == Apply::DenoisePreset) {
                    m_steps.When(
                        "the preset's button", [this] { return Trigger() != nullptr; }, [this] { Click(); });
                    return;
                }
                m_steps.When(
                    "the object removal brush",
                    [this] {
                        QWidget* panel = m_parts.Panel("EraseObjectToolsWidget");
                        auto* brush = panel
                                          ? panel->findChild<QAbstractButton*>(QStringLiteral("brushButton"))
                                          : nullptr;
                        return brush && brush->isChecked();
                    },
                    [this] {
                        DragOverPhoto(*m_parts.View(), {0.45, 0.5}, {0.55, 0.5});
                        m_steps.When(
                            "Start Erasing enabled",
                            [this] { return Trigger() != nullptr && Trigger()->isEnabled(); },
                            [this] { Click(); }, RENDER_PATIENCE_MS);
                    });
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched == m_menu && m_menuShown == Clock::time_point())
            m_menuShown = Clock::now();
        return QObject::eventFilter(watched, event);
    }

private:
    static bool BusyCursor()
    {
        return QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
    }

    // The button whose click starts the apply.
    QAbstractButton* Trigger() const
    {
        if (m_apply == Apply::StartErasing) {
            QWidget* panel = m_parts.Panel("EraseObjectToolsWidget");
            return panel ? panel->findChild<QAbstractButton*>(QStringLiteral("startButton")) : nullptr;
        }
        QWidget* panel = m_parts.Panel("DenoiseToolsWidget");
        if (!panel)
            return nullptr;
        for (QLabel* label : panel->findChildren<QLabel*>(QStringLiteral("effectPresetName"))) {
            if (label->text() == QLatin1String(PRESET) && label->isVisible())
                return qobject_cast<QAbstractButton*>(label->parentWidget());
        }
        return nullptr;
    }

    void Click()
    {
        const int before = m_view.pictures;
        m_watchdog.Start();
        m_clicked = Clock::now();
        Trigger()->click();
        m_busyAtClick = BusyCursor();
        m_steps.After(MENU_AFTER_MS, [this] { OpenMenu(); });
        m_steps.When(
            "the new frame on screen",
            [this, before] {
                return !BusyCursor() && m_view.pictures > before && m_view.lastPicture > m_clicked &&
                       m_view.lastWasFullFrame && m_menuClosed;
            },
            [this] {
                const double stall = m_watchdog.LongestMs();
                m_watchdog.Stop();
                PrintFigure("apply_ms", MsBetween(m_clicked, m_view.lastPicture));
                PrintFigure("longest_stall_ms", stall);
                PrintFigure("busy_at_click", m_busyAtClick ? 1 : 0);
                PrintFigure("menu_shown_ms",
                            m_menuShown == Clock::time_point() ? -1 : MsBetween(m_menuAsked, m_menuShown));
                PrintFigure("render_left_ms", m_menuShown == Clock::time_point()
                                                  ? -1
                                                  : MsBetween(m_menuShown, m_view.lastPicture));
                Finish();
            },
            RENDER_PATIENCE_MS);
    }

    void OpenMenu()
    {
        QMenuBar* bar = m_parts.Window()->menuBar();
        m_menu = bar && !bar->actions().isEmpty() ? bar->actions().first()->menu() : nullptr;
        if (!m_menu) {
            m_menuClosed = true;
            return;
        }
        m_menu->installEventFilter(this);
        m_menuAsked = Clock::now();
        m_menu->popup(bar->mapToGlobal(QPoint(0, bar->height())));
        m_steps.After(MENU_OPEN_MS, [this] {
            m_menu->hide();
            m_menuClosed = true;
        });
    }

    Apply m_apply;
    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    const ViewPictures& m_view;
    EventLoopWatchdog& m_watchdog;
    Clock::time_point m_clicked;
    bool m_busyAtClick = false;
    QMenu* m_menu = nullptr;
    Clock::time_point m_menuAsked;
    Clock::time_point m_menuShown;
    bool m_menuClosed = false;
};

}  // namespace Bench
}  // namespace Zelbor
