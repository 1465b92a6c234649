/*
 * Makes a second click on the checked button fall back to the default button: the press handler
 * notes whether the button was already checked, and the click handler, which runs later, redirects
 * to the default or emits the new id.
 */
#include <TirvaneUtil/UI/Controls/UncheckableButtonGroup.h>

namespace Zelbor {
namespace Tirvane {

UncheckableButtonGroup::UncheckableButtonGroup(QPointer<QAbstractButton> defaultButton, QObject* parent,
                                               int id)
    : QButtonGroup(parent), m_defaultButton(std::move(defaultButton))
{
    if (m_defaultButton) {
        addButton(m_defaultButton, id);
        m_defaultButton->setCheckable(true);
        m_defaultButton->setChecked(true);
    }
    connect(this, static_cast<void (QButtonGroup::*)(QAbstractButton*)>(&QButtonGroup::buttonPressed), this,
            &UncheckableButtonGroup::OnPressed);
    connect(this, static_cast<void (QButtonGroup::*)(QAbstractButton*)>(&QButtonGroup::buttonClicked), this,
            &UncheckableButtonGroup::OnClicked);
}

void UncheckableButtonGroup::OnPressed(QAbstractButton* button)
{
    // Read on press, because by the time of the click the button is checked either way. The
    // default button never counts, so it cannot redirect to itself.
    m_wasCheckedOnPress = button != m_defaultButton && button->isChecked();
}

void UncheckableButtonGroup::OnClicked(QAbstractButton* button)
{
    if (m_wasCheckedOnPress && m_defaultButton) {
        m_wasCheckedOnPress = false;
        // Runs this handler again for the default button, with the flag already cleared; that
        // inner call emits the id.
        m_defaultButton->click();
        return;
    }
    emit currentButtonChanged(id(button));
}

}  // namespace Tirvane
}  // namespace Zelbor
