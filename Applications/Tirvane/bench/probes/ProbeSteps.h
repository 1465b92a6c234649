#pragma once

// The plain Qt side of the window probes: waiting inside the event loop for a condition with a patience,
// the figures printed on standard output, and a slider dragged by synthetic mouse events.

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Bench {

using Clock = std::chrono::steady_clock;

inline double MsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// One figure on its own line of standard output: "figure <name> <value>".
inline void PrintFigure(const char* name, double value)
{
    std::printf("figure %s %.3f\n", name, value);
    std::fflush(stdout);
}

// A moment as nanoseconds of the steady clock (the system-wide monotonic clock), which the spawning
// benchmark reads against its own.
inline void PrintMoment(const char* name, Clock::time_point moment)
{
    std::printf("figure %s %lld\n", name,
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::nanoseconds>(moment.time_since_epoch()).count()));
    std::fflush(stdout);
}

// Ends the process at once with an error line: a scenario that cannot go on must not hang.
[[noreturn]] inline void GiveUp(const std::string& why)
{
    std::fflush(stdout);
    std::fprintf(stderr, "window probe: %s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(3);
}

// Ends the process at once once the figures are out: the editor's own shut-down (and its questions about
// unsaved changes) is no part of the scenarios that do not measure it.
[[noreturn]] inline void Finish()
{
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(0);
}

// Steps run inside the event loop: each waits, polling, until its condition holds and then acts; a wait
// longer than its patience gives up. The action runs from a call of its own, after the poll has stopped,
// so that a modal loop it opens goes on serving the later waits.
class ScenarioSteps : public QObject
{
public:
    static constexpr int POLL_MS = 2;
    static constexpr int PATIENCE_MS = 60000;

    using QObject::QObject;

    void When(std::string what, std::function<bool()> ready, std::function<void()> then,
              int patienceMs = PATIENCE_MS)
    {
        auto* poll = new QTimer(this);
        poll->setTimerType(Qt::PreciseTimer);
        poll->setInterval(POLL_MS);
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        connect(poll, &QTimer::timeout, this,
                [poll, waited, patienceMs, what = std::move(what), ready = std::move(ready),
                 then = std::move(then)] {
                    if (!ready()) {
                        if (waited->elapsed() > patienceMs)
                            GiveUp("gave up waiting for " + what);
                        return;
                    }
                    poll->stop();
                    poll->deleteLater();
                    QTimer::singleShot(0, poll->parent(), then);
                });
        poll->start();
    }

    // Acts after the milliseconds, from the event loop.
    void After(int ms, std::function<void()> then) { QTimer::singleShot(ms, this, std::move(then)); }
};

// The slider's style option, as the slider makes it for its own painting.
inline QStyleOptionSlider SliderOption(const QSlider& slider)
{
    QStyleOptionSlider option;
    option.initFrom(&slider);
    option.subControls = QStyle::SC_None;
    option.activeSubControls = QStyle::SC_None;
    option.orientation = slider.orientation();
    option.maximum = slider.maximum();
    option.minimum = slider.minimum();
    option.tickPosition = slider.tickPosition();
    option.tickInterval = slider.tickInterval();
    option.upsideDown = slider.orientation() == Qt::Horizontal
                            ? slider.invertedAppearance() != (option.direction == Qt::RightToLeft)
                            : !slider.invertedAppearance();
    option.direction = Qt::LeftToRight;
    option.sliderPosition = slider.sliderPosition();
    option.sliderValue = slider.value();
    option.singleStep = slider.singleStep();
    option.pageStep = slider.pageStep();
    if (slider.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    return option;
}

// The point of a horizontal slider where its handle's centre is at the value.
inline QPoint SliderPoint(const QSlider& slider, int value)
{
    QStyleOptionSlider option = SliderOption(slider);
    const QRect handle =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, &slider);
    const QRect groove =
        slider.style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, &slider);
    const int span = groove.width() - handle.width();
    const int left = groove.x() + QStyle::sliderPositionFromValue(slider.minimum(), slider.maximum(), value,
                                                                  span, option.upsideDown);
    return QPoint(left + handle.width() / 2, handle.center().y());
}

// The points of a steady drag of a horizontal slider's handle in moves that each change its value: from
// its value towards the farther end of the groove and back, the same few pixels a move (one, or more
// where a value takes more than one pixel), ending away from where it started.
inline std::vector<QPoint> ThereAndBack(const QSlider& slider, int moves)
{
    const QPoint start = SliderPoint(slider, slider.value());
    const int low = SliderPoint(slider, slider.minimum()).x();
    const int high = SliderPoint(slider, slider.maximum()).x();
    const int values = std::max(1, slider.maximum() - slider.minimum());
    const int step = std::max(1, (high - low + values - 1) / values);
    const int right = (high - start.x()) / step;
    const int left = (start.x() - low) / step;
    const int direction = right >= left ? 1 : -1;
    // Out by most of the room (a pixel short of the end), back by the rest of the moves.
    const int out = std::max(1, std::min(std::max(right, left) - 1, moves * 2 / 3));
    std::vector<QPoint> path;
    QPoint at = start;
    for (int move = 0; move < moves; ++move) {
        at.rx() += (move < out ? direction : -direction) * step;
        at.setX(std::max(low, std::min(high, at.x())));
        path.push_back(at);
    }
    return path;
}

// A drag of a horizontal slider's handle from its value along the points, as the mouse makes it: the press
// on the handle, one move to each point, one every interval, and the release at the last. The moments of
// the press and the release are kept; done runs after the release.
class SliderDrag : public QObject
{
public:
    // A drag to the value in moves at even steps.
    SliderDrag(QSlider& slider, int to, int moves, int intervalMs, std::function<void()> done,
               QObject* parent)
        : SliderDrag(slider, EvenSteps(slider, to, moves), intervalMs, std::move(done), parent)
    {
    }

    SliderDrag(QSlider& slider, std::vector<QPoint> path, int intervalMs, std::function<void()> done,
               QObject* parent)
        : QObject(parent), m_slider(&slider), m_path(std::move(path)), m_done(std::move(done))
    {
        m_from = SliderPoint(slider, slider.value());
        if (m_path.empty())
            m_path.push_back(m_from);
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(intervalMs);
        connect(&m_timer, &QTimer::timeout, this, [this] { Move(); });
    }

    void Start()
    {
        pressed = Clock::now();
        Send(QEvent::MouseButtonPress, m_from, Qt::LeftButton);
        m_timer.start();
    }

    // What runs after the release, in place of the one given.
    void OnDone(std::function<void()> done) { m_done = std::move(done); }

    Clock::time_point pressed;
    Clock::time_point released;

private:
    static std::vector<QPoint> EvenSteps(const QSlider& slider, int to, int moves)
    {
        const QPoint from = SliderPoint(slider, slider.value());
        const QPoint end = SliderPoint(slider, to);
        std::vector<QPoint> path;
        for (int move = 1; move <= moves; ++move)
            path.push_back(from + (end - from) * move / moves);
        return path;
    }

    void Move()
    {
        if (!m_slider)
            GiveUp("the slider went away during its drag");
        const QPoint at = m_path[m_done_moves++];
        Send(QEvent::MouseMove, at, Qt::LeftButton);
        if (m_done_moves < static_cast<int>(m_path.size()))
            return;
        m_timer.stop();
        released = Clock::now();
        Send(QEvent::MouseButtonRelease, at, Qt::NoButton);
        if (m_done)
            m_done();
    }

    void Send(QEvent::Type type, const QPoint& point, Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, QPointF(point), m_slider->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_slider, &event);
    }

    QPointer<QSlider> m_slider;
    QPoint m_from;
    std::vector<QPoint> m_path;
    int m_done_moves = 0;
    QTimer m_timer;
    std::function<void()> m_done;
};

// The new pictures a view has put on screen so far, the moment of the last, and whether it was a whole
// frame (not a scaled preview over it).
struct PictureCount
{
    int pictures = 0;
    Clock::time_point lastPicture;
    bool lastWasFullFrame = false;
};

// Waits until the view has shown the picture of the document's latest frame: new pictures have
// stopped for the quiet time, and the last was a frame of the document (not a preview), or no frame
// came at all for the longest wait. Done gets the moment of the last new picture after since (since itself
// when none came).
inline void WhenPictureSettles(ScenarioSteps& steps, const PictureCount& view, Clock::time_point since,
                               const char* what, std::function<void(Clock::time_point)> done)
{
    constexpr int QUIET_MS = 1500;
    constexpr int NO_FRAME_MS = 15000;
    const int before = view.pictures;
    steps.When(
        what,
        [&view, since, before] {
            const Clock::time_point now = Clock::now();
            const bool came = view.pictures > before && view.lastPicture >= since;
            const Clock::time_point last = came ? view.lastPicture : since;
            if (MsBetween(last, now) < QUIET_MS)
                return false;
            return (came && view.lastWasFullFrame) || MsBetween(since, now) > NO_FRAME_MS;
        },
        [&view, since, before, done = std::move(done)] {
            done(view.pictures > before && view.lastPicture >= since ? view.lastPicture : since);
        });
}

}  // namespace Bench
}  // namespace Zelbor
