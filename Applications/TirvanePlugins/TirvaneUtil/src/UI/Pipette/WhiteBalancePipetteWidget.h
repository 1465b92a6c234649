#pragma once

#include <TirvaneUtil/UI/Pipette/EffectPipetteWidgetBase.h>

namespace Zelbor {
namespace Tirvane {

// The adjust tool's pipette panel: besides the colour it previews the open document white-balanced on
// the colour under the pointer.
class WhiteBalancePipetteWidget : public EffectPipetteWidgetBase
{
public:
    WhiteBalancePipetteWidget(const DovizIded::PreviewPolicy& policy, QWidget* parent);

    void SetColor(const QColor& color) override;
};

}  // namespace Tirvane
}  // namespace Zelbor
