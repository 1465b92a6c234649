#pragma once

#include <TirvaneDrawingTools/SceneItems/Unrenderable.h>
#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <QGraphicsRectItem>
#include <QPolygon>

#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneDrawingTools {

// Dims the scene outside the magnetic lasso's selection: a translucent black layer over the whole scene,
// built from closed sections in image pixels, each adding to the dimmed area (true) or cutting a hole
// into it (false). Sections are filled by the odd-even rule.
class TIRVANEDRAWINGTOOLS_EXPORT GreyRegionItem : public QGraphicsRectItem, public Unrenderable
{
public:
    using Sections = std::vector<std::pair<QPolygon, bool>>;

    explicit GreyRegionItem(QGraphicsItem* parent = nullptr);
    ~GreyRegionItem() override;

    void Update(Sections&& sections);
    const Sections& GetSections() const { return m_sections; }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Sections m_sections;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
