#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QGraphicsItem>
#include <QRegion>

namespace Zelbor {
namespace Tirvane {

// The canvas border drawn dashed, only inside the regions where shape items stick out of the canvas; it
// lies above every other item of the scene.
class TIRVANEUTIL_EXPORT BorderDashItem : public QGraphicsItem
{
public:
    BorderDashItem();

    void ResetRegion(const QRegion& region);
    void AddRegion(const QRegion& region);
    const QRegion& GetRegion() const { return m_region; }

    // The scene rectangle while the item is in a scene.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QRegion m_region;
};

}  // namespace Tirvane
}  // namespace Zelbor
