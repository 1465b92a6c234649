/*
 * Shows one advice line through the form Ui_InfoLabel; both text methods work directly on the
 * form's label, so setupUi has to run before either is called.
 */
#include <TirvaneAutoRestorer/UI/InfoLabel.h>

#include "Ui_InfoWidgets.h"

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAutoRestorer {

InfoLabel::InfoLabel(const QString& text, QWidget* parent)
    : QWidget(parent), m_ui(std::make_unique<Ui_InfoLabel>())
{
    m_ui->setupUi(this);
    SetText(text);
}

InfoLabel::~InfoLabel() = default;

void InfoLabel::SetText(const QString& text)
{
    m_ui->textLabel->setText(text);
}

QString InfoLabel::GetText() const
{
    return m_ui->textLabel->text();
}

}  // namespace TirvaneAutoRestorer
}  // namespace Tirvane
}  // namespace Zelbor
