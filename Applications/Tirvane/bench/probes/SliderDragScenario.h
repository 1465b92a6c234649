#pragma once

// Slider drags in the adjust panel: the Brightness slider dragged by synthetic mouse events, the first
// drag after the photo opened and a later one, each there and back along the groove so that every move
// changes the value. During a drag it counts the new pictures the editing view shows; after the release it
// waits for the full-size picture of the final position.
//
// Figures: frames_per_second (later drag), final_picture_ms (later drag, release to the first picture of
// the final value that stays: a preview at the view's size counts, and 0 when it was on screen at the
// release), full_size_ms (release to the paint of the full-size frame), the first drag's
// first_drag_frames_per_second, first_drag_final_picture_ms and first_drag_full_size_ms, and
// longest_stall_ms (from the first press to the last picture).

#include "WindowScenario.h"

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>
#include <TirvaneUtil/UI/Sliders/ClickSlider.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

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
        double fullSizeMs = 0;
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
            m_view.keepLooks = true;
            Drag(ThereAndBack(*Brightness()->Slider(), MOVES), [this](Result first) {
                m_first = first;
                m_steps.After(PAUSE_BETWEEN_DRAGS_MS, [this] {
                    Drag(ThereAndBack(*Brightness()->Slider(), MOVES), [this](Result later) {
                        m_watchdog.Stop();
                        PrintFigure("frames_per_second", later.framesPerSecond);
                        PrintFigure("final_picture_ms", later.finalPictureMs);
                        PrintFigure("full_size_ms", later.fullSizeMs);
                        PrintFigure("first_drag_frames_per_second", m_first.framesPerSecond);
                        PrintFigure("first_drag_final_picture_ms", m_first.finalPictureMs);
                        PrintFigure("first_drag_full_size_ms", m_first.fullSizeMs);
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
    // full-size picture of the final position is shown.
    void Drag(int to, int moves, std::function<void(Result)> done)
    {
        Tirvane::AbstractSliderWidget* brightness = Brightness();
        if (!brightness)
            GiveUp("the Brightness slider is not shown");
        Drag(std::make_unique<SliderDrag>(*brightness->Slider(), to, moves, MOVE_INTERVAL_MS, nullptr,
                                          nullptr),
             std::move(done));
    }

    // Drags the Brightness slider along the points, one move each.
    void Drag(std::vector<QPoint> path, std::function<void(Result)> done)
    {
        Tirvane::AbstractSliderWidget* brightness = Brightness();
        if (!brightness)
            GiveUp("the Brightness slider is not shown");
        Drag(std::make_unique<SliderDrag>(*brightness->Slider(), std::move(path), MOVE_INTERVAL_MS, nullptr,
                                          nullptr),
             std::move(done));
    }

private:
    void Drag(std::unique_ptr<SliderDrag> made, std::function<void(Result)> done)
    {
        const int before = m_view.pictures;
        const std::size_t lookedBefore = m_view.looks.size();
        SliderDrag* drag = made.release();
        drag->setParent(this);
        // The drag calls back from within its last move; the figures are taken after it, from the loop.
        const auto released = [this, drag, before, lookedBefore, done = std::move(done)] {
            Result result;
            const double dragMs = MsBetween(drag->pressed, drag->released);
            result.framesPerSecond = dragMs > 0 ? (m_view.pictures - before) * 1000.0 / dragMs : 0;
            WhenPictureSettles(m_steps, m_view, drag->released, "the final picture of the drag",
                               [this, drag, lookedBefore, result, done](Clock::time_point last) mutable {
                                   result.fullSizeMs = MsBetween(drag->released, last);
                                   result.finalPictureMs = FinalPictureMs(lookedBefore, drag->released);
                                   drag->deleteLater();
                                   done(result);
                               });
        };
        drag->OnDone([this, released] { QTimer::singleShot(0, this, released); });
        drag->Start();
    }

    // The time from the release to the first picture that looks as the last one (the final value's full
    // frame) and after which every picture does; 0 when that picture was on screen at the release. Two
    // pictures look alike when their looks differ by less than a third of the median difference between
    // the neighbouring pictures of the drag (one move's change of the value).
    double FinalPictureMs(std::size_t lookedBefore, Clock::time_point released) const
    {
        const std::vector<ViewPictures::Shown>& looks = m_view.looks;
        if (looks.size() <= lookedBefore)
            return 0;
        std::vector<double> steps;
        for (std::size_t index = lookedBefore + 1; index < looks.size(); ++index) {
            if (looks[index].moment <= released)
                steps.push_back(std::abs(looks[index].look - looks[index - 1].look));
        }
        double tolerance = 0.05;
        if (!steps.empty()) {
            std::nth_element(steps.begin(), steps.begin() + steps.size() / 2, steps.end());
            tolerance = std::max(tolerance, steps[steps.size() / 2] / 3);
        }
        const double final = looks.back().look;
        std::size_t first = looks.size() - 1;
        while (first > lookedBefore && std::abs(looks[first - 1].look - final) < tolerance)
            --first;
        if (std::getenv("GLIMMORA_PROBE_LOOKS")) {
            for (std::size_t index = lookedBefore; index < looks.size(); ++index)
                std::fprintf(stderr, "look %.1f ms %.3f\n", MsBetween(released, looks[index].moment),
                             looks[index].look);
            std::fprintf(stderr, "tolerance %.3f first %zu\n", tolerance, first - lookedBefore);
        }
        return looks[first].moment <= released ? 0 : MsBetween(released, looks[first].moment);
    }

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
