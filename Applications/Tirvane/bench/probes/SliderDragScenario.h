#pragma once

// Slider drags in the adjust panel: the Brightness slider dragged by synthetic mouse events, the first
// drag after the photo opened and a later one. During a drag it counts the new pictures the editing view
// shows; after the release it waits for the picture of the final position.
//
// Figures: frames_per_second (later drag), final_picture_ms (later drag, release to the paint of the last
// new picture), first_drag_frames_per_second, first_drag_final_picture_ms, longest_stall_ms (from the
// first press to the last picture).

#include "WindowScenario.h"

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

namespace Zelbor {
namespace Bench {

class SliderDragScenario : public QObject
{
public:
    static constexpr int MOVES = 100;
    static constexpr int MOVE_INTERVAL_MS = 20;
    static constexpr int PAUSE_BETWEEN_DRAGS_MS = 1000;

    struct Result
    {
        double framesPerSecond = 0;
        double finalPictureMs = 0;
    };

    SliderDragScenario(const WindowParts& parts, ScenarioSteps& steps, ViewPictures& view,
                       EventLoopWatchdog& watchdog, QObject* parent)
        : QObject(parent), m_parts(parts), m_steps(steps), m_view(view), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        OpenAdjust([this] {
            m_watchdog.Start();
            Drag(60, MOVES, [this](Result first) {
                m_first = first;
                m_steps.After(PAUSE_BETWEEN_DRAGS_MS, [this] {
                    Drag(-40, MOVES, [this](Result later) {
                        m_watchdog.Stop();
                        PrintFigure("frames_per_second", later.framesPerSecond);
                        PrintFigure("final_picture_ms", later.finalPictureMs);
                        PrintFigure("first_drag_frames_per_second", m_first.framesPerSecond);
                        PrintFigure("first_drag_final_picture_ms", m_first.finalPictureMs);
                        PrintFigure("longest_stall_ms", m_watchdog.LongestMs());
                        Finish();
                    });
                });
            });
        });
    }

    // Opens the adjust panel and runs then once its Brightness slider shows.
    void OpenAdjust(std::function<void()> then)
    {
        m_steps.When(
            "the adjust tool's button", [this] { return m_parts.ToolButton("adjust") != nullptr; },
            [this, then = std::move(then)] {
                m_parts.ToolButton("adjust")->click();
                m_steps.When(
                    "the Brightness slider", [this] { return Brightness() != nullptr; }, then);
            });
    }

    // Drags the Brightness slider to the value in the moves and runs done with the figures once the
    // picture of the final position is shown.
    void Drag(int to, int moves, std::function<void(Result)> done)
    {
        Tirvane::AbstractSliderWidget* brightness = Brightness();
        if (!brightness)
            GiveUp("the Brightness slider is not shown");
        const int before = m_view.pictures;
        auto drag = std::make_shared<SliderDrag*>(nullptr);
        // The drag calls back from within its last move; the figures are taken after it, from the loop.
        const auto released = [this, drag, before, done = std::move(done)] {
            SliderDrag* made = *drag;
            Result result;
            const double dragMs = MsBetween(made->pressed, made->released);
            result.framesPerSecond = dragMs > 0 ? (m_view.pictures - before) * 1000.0 / dragMs : 0;
            WhenPictureSettles(m_steps, m_view, made->released, "the final picture of the drag",
                               [made, result, done](Clock::time_point last) mutable {
                                   result.finalPictureMs = MsBetween(made->released, last);
                                   made->deleteLater();
                                   done(result);
                               });
        };
        *drag = new SliderDrag(
            *brightness->Slider(), to, moves, MOVE_INTERVAL_MS,
            [this, released] { QTimer::singleShot(0, this, released); }, this);
        (*drag)->Start();
    }

private:
    Tirvane::AbstractSliderWidget* Brightness() const
    {
        auto* slider = m_parts.Find<Tirvane::AbstractSliderWidget>("brightnessWidget");
        return slider && slider->isVisible() && slider->Slider() ? slider : nullptr;
    }

    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    ViewPictures& m_view;
    EventLoopWatchdog& m_watchdog;
    Result m_first;
};

}  // namespace Bench
}  // namespace Zelbor
