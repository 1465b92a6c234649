/*
 * Lets the user pick how a text is bent from a tool button whose menu holds one button per wave
 * type. CreateButton adds a button and links it back to the widget, and a click on the main button
 * is passed on to the current menu button, so both routes end in OnBtnClicked. m_waveType keeps
 * the choice, and waveTypeChanged goes out when it changes.
 */
#include <TirvaneText/UI/WaveSelectionWidget.h>

#include <TirvaneUtil/UI/Orientation.h>

#include <TirvanePluginsInt/PropertyConstants.h>

#include <QVariant>

#include <EditCore/Shapes/TextInfoDetails.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// A value without a case of its own, None included, gives DeformationNone.
int WaveSelectionWidget::DeformationOf(int waveType)
{
    using Rendering = DovizIded::TextInfoDetails::RenderingType;
    switch (waveType) {
        case Wave:
            return Rendering::DeformationWave;
        case Circle:
            return Rendering::DeformationArc;
        case FishEye:
            return Rendering::DeformationFishEye;
        default:
            return Rendering::DeformationNone;
    }
}

WaveSelectionWidget::WaveSelectionWidget(QWidget* parent) : ToolButtonWithMenu(parent)
{
    SetMenuDirection(Horizontal);
    SetPosition(Below);
    connect(
        this, &QToolButton::clicked, this,
        [this] {
            if (QPointer<QAbstractButton> current = GetCurrentControl())
                current->click();
        },
        Qt::DirectConnection);
}

WaveSelectionWidget::~WaveSelectionWidget() = default;

QToolButton* WaveSelectionWidget::CreateButton(WaveType type, const QString& mode, const QString& toolTipKey)
{
    auto* button = new QToolButton();
    button->setObjectName(QStringLiteral("%1Button").arg(mode));
    button->setProperty(PropertyConstants::MODE, mode);
    button->setProperty(PropertyConstants::TOOLTIP, toolTipKey);
    connect(button, &QToolButton::toggled, this, &WaveSelectionWidget::OnBtnToggled);
    connect(
        button, &QToolButton::clicked, this, [this, type] { OnBtnClicked(type); }, Qt::DirectConnection);
    AddButton(QPointer<QAbstractButton>(button), false);
    // The first button made while no type is chosen supplies the initial one. The signal goes out
    // at once, so a listener must be connected before the buttons are created to hear it.
    if (m_waveType == None) {
        m_waveType = type;
        emit waveTypeChanged(type);
    }
    return button;
}

void WaveSelectionWidget::OnBtnClicked(WaveSelectionWidget::WaveType type)
{
    // Runs for a repeated click on the same type as well, which marks the main button again but
    // sends no signal.
    setChecked(true);
    if (type != m_waveType) {
        m_waveType = type;
        emit waveTypeChanged(type);
    }
}

void WaveSelectionWidget::OnBtnToggled()
{
    for (const QPointer<QAbstractButton>& button : Buttons()) {
        // A QPointer turns null once its button is deleted; such an entry counts as unchecked.
        if (button && button->isChecked())
            return;
    }
    setChecked(false);
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
