#pragma once

// The filters tool opened: its tool button clicked, and the tiles of the open group in the gallery
// painted with their previews. A tile's picture button repaints when its preview arrives; the tiles show
// their previews once every tile in sight has painted and none has painted again for a quiet time.
//
// Figures: all_tiles_ms (click to the last paint of a tile before the quiet time), tiles (the tiles in
// sight), longest_stall_ms (from the click to the last tile's paint).

#include "WindowScenario.h"

#include <QAbstractItemView>

#include <set>

namespace Zelbor {
namespace Bench {

class FilterPreviewsScenario : public QObject
{
public:
    static constexpr int QUIET_MS = 1000;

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
                QTimer::singleShot(0, this, [this] {
                    m_clicked = Clock::now();
                    m_parts.ToolButton("effects")->click();
                });
                m_steps.When(
                    "every tile in sight painted and quiet",
                    [this] {
                        const std::vector<QWidget*> tiles = TilesInSight();
                        if (tiles.empty() || m_lastTilePaint == Clock::time_point())
                            return false;
                        for (QWidget* tile : tiles) {
                            if (!m_painted.count(tile))
                                return false;
                        }
                        m_tiles = static_cast<int>(tiles.size());
                        return MsBetween(m_lastTilePaint, Clock::now()) >= QUIET_MS;
                    },
                    [this] {
                        PrintFigure("all_tiles_ms", MsBetween(m_clicked, m_lastTilePaint));
                        PrintFigure("tiles", m_tiles);
                        PrintFigure("longest_stall_ms", m_stallAtLastPaint);
                        Finish();
                    });
            });
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && watched->objectName() == QLatin1String("activateButton")) {
            auto* button = qobject_cast<QWidget*>(watched);
            QWidget* gallery = Gallery();
            if (button && gallery && gallery->isAncestorOf(button)) {
                m_painted.insert(button);
                m_lastTilePaint = Clock::now();
                m_stallAtLastPaint = m_watchdog.LongestMs();
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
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
    Clock::time_point m_lastTilePaint;
    double m_stallAtLastPaint = 0;
    int m_tiles = 0;
    std::set<const QWidget*> m_painted;
};

}  // namespace Bench
}  // namespace Zelbor
