#pragma once

// The filters tool opened: its tool button clicked, and the tiles of the open group in the gallery
// painted with their previews. A tile's picture button repaints when its preview arrives; the tiles in
// sight show their previews once each has painted and none has painted again for a quiet time. The
// gallery is then scrolled on a screen at a time to the group's last tile.
//
// Figures: tiles_in_sight_ms (click to the last paint of a tile of the first screen), all_tiles_ms (that,
// and for each later screen the time from its scroll to its last tile's paint: the quiet times left out),
// tiles (of the group), longest_stall_ms (from the click to the last tile's paint), busy_sign_ms (the
// longest time from the click, or a scroll, to the busy cursor, over the screens that showed it; -1 when
// none did), unsigned_wait_ms (the longest time a screen whose tiles took more than SIGN_NEEDED_MS to show
// went without the busy cursor; 0 when none).

#include "WindowScenario.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCursor>
#include <QScrollBar>

#include <algorithm>
#include <map>

namespace Zelbor {
namespace Bench {

class FilterPreviewsScenario : public QObject
{
public:
    static constexpr int QUIET_MS = 1000;
    // Work that takes longer than this shows the busy sign.
    static constexpr int SIGN_NEEDED_MS = 300;

    FilterPreviewsScenario(const WindowParts& parts, ScenarioSteps& steps, EventLoopWatchdog& watchdog,
                           QObject* parent)
        : QObject(parent), m_parts(parts), m_steps(steps), m_watchdog(watchdog)
    {
    }

    void Start()
    {
        m_steps.When(
            "the filters tool's button", [this] { return m_parts.ToolButton("effects") != nullptr; },
            [this] {
                qApp->installEventFilter(this);
                m_watchdog.Start();
                // Whether the busy cursor shows, looked at as often as the steps are.
                auto* look = new QTimer(this);
                look->setTimerType(Qt::PreciseTimer);
                look->setInterval(ScenarioSteps::POLL_MS);
                connect(look, &QTimer::timeout, this, [this] {
                    const QCursor* cursor = QApplication::overrideCursor();
                    if (cursor && cursor->shape() == Qt::BusyCursor && m_signAt < m_shownFrom)
                        m_signAt = Clock::now();
                });
                look->start();
                QTimer::singleShot(0, this, [this] {
                    m_clicked = Clock::now();
                    m_shownFrom = m_clicked;
                    m_parts.ToolButton("effects")->click();
                });
                WhenTilesShown([this] {
                    m_inSightMs = MsBetween(m_clicked, m_lastTilePaint);
                    NextScreen();
                });
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("activateButton")) {
            auto* button = qobject_cast<QWidget*>(watched);
            QWidget* gallery = Gallery();
            if (button && gallery && gallery->isAncestorOf(button)) {
                m_lastTilePaint = Clock::now();
                m_painted[button] = m_lastTilePaint;
                m_stallAtLastPaint = m_watchdog.LongestMs();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Runs then once every tile in sight has painted since the screen began to be shown and no tile has
    // painted for the quiet time.
    void WhenTilesShown(std::function<void()> then)
    {
        m_steps.When(
            "every tile in sight painted and quiet",
            [this] {
                const std::vector<QWidget*> tiles = TilesInSight();
                if (tiles.empty())
                    return false;
                for (QWidget* tile : tiles) {
                    const auto painted = m_painted.find(tile);
                    if (painted == m_painted.end() || painted->second < m_shownFrom)
                        return false;
                }
                return MsBetween(m_lastTilePaint, Clock::now()) >= QUIET_MS;
            },
            std::move(then));
    }

    // Scrolls the gallery on by a screen and adds the time its tiles took to show, until the last tile of
    // the group has shown; then prints the figures.
    void NextScreen()
    {
        m_allMs += MsBetween(m_shownFrom, m_lastTilePaint);
        const double screenMs = MsBetween(m_shownFrom, m_lastTilePaint);
        if (m_signAt >= m_shownFrom)
            m_signMs = std::max(m_signMs, MsBetween(m_shownFrom, m_signAt));
        else if (screenMs > SIGN_NEEDED_MS)
            m_unsignedMs = std::max(m_unsignedMs, screenMs);
        auto* gallery = qobject_cast<QAbstractItemView*>(Gallery());
        QScrollBar* bar = gallery ? gallery->verticalScrollBar() : nullptr;
        if (!bar || bar->value() >= bar->maximum()) {
            m_watchdog.Stop();
            PrintFigure("all_tiles_ms", m_allMs);
            PrintFigure("tiles_in_sight_ms", m_inSightMs);
            PrintFigure("tiles", gallery && gallery->model() ? gallery->model()->rowCount() : 0);
            PrintFigure("longest_stall_ms", m_stallAtLastPaint);
            PrintFigure("busy_sign_ms", m_signMs);
            PrintFigure("unsigned_wait_ms", m_unsignedMs);
            Finish();
        }
        m_shownFrom = Clock::now();
        bar->setValue(std::min(bar->maximum(), bar->value() + bar->pageStep()));
        WhenTilesShown([this] { NextScreen(); });
    }

    QWidget* Gallery() const
    {
        QWidget* panel = m_parts.Panel("EffectsToolsWidget");
        return panel ? panel->findChild<QAbstractItemView*>(QStringLiteral("effectsView")) : nullptr;
    }

    // The picture buttons of the tiles the gallery shows within its viewport.
    std::vector<QWidget*> TilesInSight() const
    {
        std::vector<QWidget*> tiles;
        auto* gallery = qobject_cast<QAbstractItemView*>(Gallery());
        if (!gallery)
            return tiles;
        const QRect sight = gallery->viewport()->rect();
        for (QWidget* button :
             gallery->viewport()->findChildren<QWidget*>(QStringLiteral("activateButton"))) {
            if (!button->isVisible())
                continue;
            const QRect place(button->mapTo(gallery->viewport(), QPoint(0, 0)), button->size());
            if (sight.intersects(place))
                tiles.push_back(button);
        }
        return tiles;
    }

    const WindowParts& m_parts;
    ScenarioSteps& m_steps;
    EventLoopWatchdog& m_watchdog;
    Clock::time_point m_clicked;
    // When the screen of tiles being waited for began to be shown (the click, then each scroll).
    Clock::time_point m_shownFrom;
    Clock::time_point m_lastTilePaint;
    double m_stallAtLastPaint = 0;
    double m_inSightMs = 0;
    double m_allMs = 0;
    // When the busy cursor showed first since the screen began to be shown, and the longest wait for it.
    Clock::time_point m_signAt;
    double m_signMs = -1;
    double m_unsignedMs = 0;
    std::map<const QWidget*, Clock::time_point> m_painted;
};

}  // namespace Bench
}  // namespace Zelbor
