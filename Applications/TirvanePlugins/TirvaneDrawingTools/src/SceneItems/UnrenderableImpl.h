#pragma once

#include <QObject>

class QGraphicsItem;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {
namespace detail {

// The bus receiver of an Unrenderable.
class UnrenderableImpl : public QObject
{
    Q_OBJECT

public:
    explicit UnrenderableImpl(QGraphicsItem* item);

public slots:
    void OnRenderingStarted(bool started);

private:
    QGraphicsItem* m_item;
    bool m_wasVisible = false;
};

}  // namespace detail
}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
