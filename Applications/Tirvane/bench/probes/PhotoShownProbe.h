#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QObject>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <functional>

namespace Zelbor {
namespace Bench {

// Watches every widget of the application: at the first paint of a graphics view whose scene holds a
// picture (a pixmap item the predicate accepts, with pixels), it prints the monotonic time
// (nanoseconds of the steady clock) on one line and ends the event loop.
class PhotoShownProbe : public QObject
{
public:
    using Accepts = std::function<bool(const QGraphicsPixmapItem&)>;

    explicit PhotoShownProbe(Accepts accepts, QObject* parent = nullptr)
        : QObject(parent), m_accepts(std::move(accepts))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_shown && ShowsPicture(watched)) {
            m_shown = true;
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
            QMetaObject::invokeMethod(
                QCoreApplication::instance(), [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool ShowsPicture(QObject* watched) const
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* view = widget != nullptr ? qobject_cast<QGraphicsView*>(widget->parentWidget()) : nullptr;
        if (view == nullptr || view->viewport() != widget || view->scene() == nullptr || !view->isVisible())
            return false;
        for (QGraphicsItem* item : view->scene()->items()) {
            const auto* picture = dynamic_cast<const QGraphicsPixmapItem*>(item);
            if (picture != nullptr && picture->isVisible() && !picture->pixmap().isNull() &&
                m_accepts(*picture))
                return true;
        }
        return false;
    }

    Accepts m_accepts;
    bool m_shown = false;
};

}  // namespace Bench
}  // namespace Zelbor
