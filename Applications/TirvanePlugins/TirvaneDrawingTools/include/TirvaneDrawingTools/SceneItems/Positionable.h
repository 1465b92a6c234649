#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <TirvaneUtil/UI/SceneItems/ISceneItem.h>

#include <array>

class QGraphicsItem;
class QGraphicsItemGroup;

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Places a child item relative to its group's bounding rectangle G and its own bounding rectangle R:
//   x = G.x + k0 G.width + k1 G.height + k4 R.width + k5 R.height + k10
//   y = G.y + k2 G.width + k3 G.height + k6 R.width + k7 R.height + k11
// with the transform origin at (k8 R.width, k9 R.height).
class TIRVANEDRAWINGTOOLS_EXPORT Positionable : public virtual IPositionable
{
public:
    using Initializer = std::array<double, 12>;

    Positionable(const QGraphicsItemGroup& group, QGraphicsItem& item, const Initializer& initializer);

    void SetPosition() const override;
    void SetOrigin() const;
    const Initializer& GetInitializer() const { return m_initializer; }

private:
    const QGraphicsItemGroup& m_group;
    QGraphicsItem& m_item;
    Initializer m_initializer;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
