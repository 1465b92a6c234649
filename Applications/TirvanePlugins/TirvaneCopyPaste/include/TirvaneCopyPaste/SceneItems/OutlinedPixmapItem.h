#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvaneDrawingTools/SceneItems/SceneGraphicsItemT.h>

#include <QGraphicsItemGroup>

class QGraphicsView;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

class OutlinedPixmapItemImpl;

// The main item of a pasted image's group: it holds the image with its outline (the Impl, which carries
// the drop shadow) and carries the opacity; it stacks behind its group's grips.
class TIRVANECOPYPASTE_EXPORT OutlinedPixmapItem
    : public TirvaneDrawingTools::SceneGraphicsItemT<QGraphicsItemGroup>
{
public:
    OutlinedPixmapItem(ISceneItem* owner, QGraphicsView& view);
    ~OutlinedPixmapItem() override;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;

    OutlinedPixmapItemImpl* GetImpl() const { return m_impl; }

private:
    OutlinedPixmapItemImpl* m_impl;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
