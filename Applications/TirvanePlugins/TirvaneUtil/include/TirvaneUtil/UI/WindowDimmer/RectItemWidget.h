#pragma once

#include <TirvaneUtil/UI/WindowDimmer/IRectItem.h>

namespace Zelbor {
namespace Tirvane {

// One widget as an element of the window dimmer. A missing or hidden widget gives a null rectangle and
// an empty region; a visible one is cut out with its own shape (its opaque pixels).
class TIRVANEUTIL_EXPORT RectItemWidget : public IRectItem
{
public:
    explicit RectItemWidget(QWidget* widget);

    QRect GetRectInParentCoords(QWidget* target) const override;
    QRegion GetVisibleRegionInParentCoords(QWidget* target) const override;
    // The bounding rectangle of the widget's visible region in the target's coordinates, hidden or not.
    QRect MapRectToParent(QWidget* target) const;

private:
    QWidget* m_widget = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
