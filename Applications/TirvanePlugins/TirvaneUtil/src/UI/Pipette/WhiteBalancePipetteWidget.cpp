/*
 * Turns the colour given to SetColor into a white balance effect and hands it to the preview of
 * EffectPipetteWidgetBase, which gets its policy from the initializer through the factory
 * function.
 */
#include "WhiteBalancePipetteWidget.h"

#include <EditCore/Effects/WhiteBalanceSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

namespace Zelbor {
namespace Tirvane {

WhiteBalancePipetteWidget::WhiteBalancePipetteWidget(const DovizIded::PreviewPolicy& policy, QWidget* parent)
    : EffectPipetteWidgetBase(policy, parent)
{
    setObjectName(QStringLiteral("WhiteBalancePipetteWidget"));
}

void WhiteBalancePipetteWidget::SetColor(const QColor& color)
{
    EffectPipetteWidgetBase::SetColor(color);
    // QColor gives its channels as 0 to 255, so the casts to a byte lose nothing; the fourth value
    // is fixed at 255, whatever the colour's alpha.
    const Proc::Color reference(static_cast<std::uint8_t>(color.red()),
                                static_cast<std::uint8_t>(color.green()),
                                static_cast<std::uint8_t>(color.blue()), 255);
    const DovizIded::IEffectSettings::ConstPtr balance(new DovizIded::WhiteBalanceSettings(reference));
    MakePreview(DovizIded::EffectsSettings(balance));
}

PipetteWidget* CreateWhiteBalancePipetteWidget(const PipetteWidgetInitializer& initializer, QWidget* parent)
{
    return new WhiteBalancePipetteWidget(initializer.previewPolicy, parent);
}

}  // namespace Tirvane
}  // namespace Zelbor
