#pragma once

// Quitting with Ctrl+Q, right after the photo opened or after some work (slider steps and a background
// removal). The probe prints the moment it sent the key (quit_sent_ns, steady-clock nanoseconds) and lets
// the editor end as it does; the spawning benchmark measures from that moment to the end of the process.
// The question about unsaved changes is answered with Discard at once. After work the key goes once the
// removed background is on screen: the view shows the removal's picture, as a user sees before going on.
//
// Figures: quit_sent_ns, and after work longest_stall_ms over the work up to the removal's page and
// removal_shown_stall_ms from there to the removal's picture on screen.

#include "BackgroundRemovalScenario.h"
#include "QuitTimeline.h"
#include "SliderDragScenario.h"
#include "WindowScenario.h"

#include <QKeyEvent>
#include <QTest>

namespace Zelbor {
namespace Bench {

class QuitScenario : public QObject
{
public:
    static constexpr int SLIDER_STEPS = 50;
    // The longest the process may take to end after the key before the probe gives up.
    static constexpr int QUIT_PATIENCE_MS = 60000;

    QuitScenario(bool afterWork, const WindowParts& parts, ScenarioSteps& steps, ViewPictures& view,
                 EventLoopWatchdog& watchdog, BoxAnswers& answers, QObject* parent)
        : QObject(parent),
          m_afterWork(afterWork),
          m_parts(parts),
          m_steps(steps),
          m_answers(answers),
          m_watchdog(watchdog),
          m_slider(parts, steps, view, watchdog, this),
          m_removal(parts, steps, view, watchdog, this)
    {
    }

    void Start()
    {
        if (!m_afterWork) {
            Quit();
            return;
        }
        m_watchdog.Start();
        m_slider.OpenAdjust([this] {
            m_slider.Drag(50, SLIDER_STEPS, [this](SliderDragScenario::Result) {
                m_removal.Run([this](BackgroundRemovalScenario::Result) { RemoveBackground(); });
            });
        });
    }

private:
    // Adjusts the edges and removes the background, then quits.
    void RemoveBackground()
    {
        m_steps.When(
            "Adjust edges enabled",
            [this] {
                QAbstractButton* edges = m_removal.Button("adjustEdgesBtn");
                return edges && edges->isVisible() && edges->isEnabled();
            },
            [this] {
                m_removal.Button("adjustEdgesBtn")->click();
                m_steps.When(
                    "Remove background shown",
                    [this] {
                        QAbstractButton* remove = m_removal.Button("removeBackgroundBtn");
                        return m_removal.Page() == 1 && remove && remove->isVisible() && remove->isEnabled();
                    },
                    [this] {
                        const Tirvane::CanvasItem* canvas = m_parts.Canvas();
                        const SP<Proc::IDataVideo> before = canvas ? canvas->GetCurrentFrame() : nullptr;
                        m_removal.Button("removeBackgroundBtn")->click();
                        m_steps.When(
                            "the background removed", [this] { return m_removal.Page() == 2; },
                            [this, before] {
                                PrintFigure("longest_stall_ms", m_watchdog.LongestMs());
                                m_watchdog.Lap();
                                m_steps.When(
                                    "the removed background shown",
                                    [this, before] {
                                        const Tirvane::CanvasItem* shown = m_parts.Canvas();
                                        return shown && shown->GetCurrentFrame() &&
                                               shown->GetCurrentFrame() != before &&
                                               !shown->GetPreviewFrame();
                                    },
                                    [this] {
                                        PrintFigure("removal_shown_stall_ms", m_watchdog.Lap());
                                        m_watchdog.Stop();
                                        Quit();
                                    });
                            });
                    });
            });
    }

    void Quit()
    {
        m_answers.answers = {QStringLiteral("Discard")};
        QWidget* window = m_parts.Window();
        // Shortcuts go to the active window; without a window manager the display may make none active.
        QApplication::setActiveWindow(window);
        const Clock::time_point sent = Clock::now();
        QuitTimeline::Instance().Begin(sent);
        PrintMoment("quit_sent_ns", sent);
        QTest::keyClick(window, Qt::Key_Q, Qt::ControlModifier);
        // The process ends by itself; one still running long after gives up.
        QTimer::singleShot(QUIT_PATIENCE_MS, [] { GiveUp("still running long after Ctrl+Q"); });
    }

    bool m_afterWork;
    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    BoxAnswers& m_answers;
    EventLoopWatchdog& m_watchdog;
    SliderDragScenario m_slider;
    BackgroundRemovalScenario m_removal;
};

}  // namespace Bench
}  // namespace Zelbor
