#pragma once

#include <TirvaneUtil/UI/Sliders/AbstractSliderWidget.h>

namespace Zelbor {
namespace Tirvane {

// A captioned slider whose caption lies inside the slider groove ("contentFrame" over "slider"), with a
// hover state ("hover" "true" or "false" on caption and spin box) for the style sheets. It watches its
// caption, so that subclasses can react to the caption's events in their own eventFilter.
class TIRVANEUTIL_EXPORT CompactSliderWidget : public AbstractSliderWidget
{
    Q_OBJECT

public:
    explicit CompactSliderWidget(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());

    void ChangeLayoutToHorizontal() override;
    void SetStateCustomHover(bool hovered);

protected:
    bool event(QEvent* event) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
