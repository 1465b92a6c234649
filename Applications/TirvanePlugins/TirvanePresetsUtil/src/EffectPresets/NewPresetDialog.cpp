/*
 * Asks the user for a preset name, either for a new preset or for a rename. Text changes lead to
 * UpdateState, which enables the save button only for a name that is not empty and differs from
 * the one set at the start. Accepting then checks the name against the list given to the
 * constructor, and a duplicate keeps the dialog open. Both checks use the trimmed name from
 * GetName.
 */
#include <TirvanePresetsUtil/EffectPresets/NewPresetDialog.h>

#include "ui_NewPresetDialog.h"

#include <TirvaneUtil/UI/StyleAlertBox.h>

#include <QtBridge/Dialogs/AlertBox.h>
#include <QtBridge/Strings/StringHelpers.h>
#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QKeyEvent>
#include <QStyle>

namespace Zelbor {
namespace Tirvane {
namespace TirvanePresets {

NewPresetDialog::NewPresetDialog(const QStringList& names, Mode mode, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_form(new Ui_NewPresetDialog()), m_names(names)
{
    m_form->setupUi(this);
    m_form->lineEdit->setMaxLength(MAX_NAME_LENGTH);
    m_form->captionLabel->setText(mode == Create ? tr("Create new preset") : tr("Rename preset"));
    Util::RemoveMacFocusBorder(m_form->lineEdit);
    connect(m_form->lineEdit, &QLineEdit::textChanged, this, &NewPresetDialog::UpdateState);
    ensurePolished();
    // The style is applied before the size is read, because the size is frozen from here on.
    setFixedSize(size());
}

NewPresetDialog::~NewPresetDialog()
{
    delete m_form;
}

void NewPresetDialog::SetName(const QString& name)
{
    // Stored before setText, whose textChanged signal runs UpdateState at once and compares with
    // it.
    m_initialName = name;
    m_form->lineEdit->setText(name);
    // Needed because textChanged is not sent when the line already holds this text, for example an
    // empty name on a fresh dialog.
    UpdateState();
}

QString NewPresetDialog::GetName() const
{
    return m_form->lineEdit->text().trimmed();
}

void NewPresetDialog::UpdateState()
{
    const QString name = GetName();
    m_form->saveButton->setEnabled(!name.isEmpty() && name != m_initialName);
}

void NewPresetDialog::accept()
{
    const QString name = GetName();
    // With "Sepia" in the list, " Sepia " is refused, while "sepia" counts as another name.
    if (m_names.contains(name, Qt::CaseSensitive)) {
        // The name is the user's own text: it shows as typed, never as markup.
        Util::AlertBox box(
            Util::AlertBox::Error, QString(),
            tr("Name \"%1\" already exists, choose another one.").arg(Util::EscapeForRichText(name)),
            QMessageBox::Ok, this, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        StyleAlertBox(box, {}, QMessageBox::NoButton);
        box.Exec();
        return;
    }
    QDialog::accept();
}

void NewPresetDialog::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_form->saveButton->isEnabled())
        accept();
    QDialog::keyPressEvent(event);
}

}  // namespace TirvanePresets
}  // namespace Tirvane
}  // namespace Zelbor
