/*
 * Asks for the name, message and privacy of an album. The fields are copied to m_album in
 * OnCreate, just before the dialog is accepted, so cancelling leaves the album as it was.
 */
#include <TirvaneUI/UI/Dialogs/AlbumDialog.h>

#include "ui_AlbumDialog.h"

#include <QtBridge/Widgets/WidgetHelpers.h>

#include <QMetaType>
#include <QVariant>

namespace Zelbor {
namespace Tirvane {

AlbumDialog::AlbumDialog(Social::Ability::Albums::Album& album, QWidget* parent)
    : QDialog(parent, Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowCloseButtonHint),
      m_ui(new Ui_AlbumDialog),
      m_album(album)
{
    using Albums = Social::Ability::Albums;
    m_ui->setupUi(this);

    qRegisterMetaType<Albums::Privacy>("Zelbor::Social::Ability::Albums::Privacy");
    // Each entry carries its enum value as item data, which OnCreate reads back, so the translated
    // labels play no part in the choice.
    m_ui->privacy->addItem(tr("Privacy All"), QVariant::fromValue(Albums::All));
    m_ui->privacy->addItem(tr("Privacy Friends"), QVariant::fromValue(Albums::Friends));
    m_ui->privacy->addItem(tr("Privacy Me"), QVariant::fromValue(Albums::Me));
    m_ui->privacy->setCurrentIndex(0);

    // Runs on changes of the text only; emptying the name disables the Create button again.
    connect(
        m_ui->nameEdit, &QLineEdit::textChanged, m_ui->nameEdit,
        [this](const QString& name) { m_ui->createButton->setEnabled(!name.isEmpty()); },
        Qt::DirectConnection);
    connect(m_ui->createButton, &QToolButton::clicked, this, [this] { OnCreate(); });
    connect(m_ui->cancelButton, &QToolButton::clicked, this, &QDialog::reject);

    Util::RemoveMacFocusBorder(m_ui->nameEdit);
    m_ui->message->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

AlbumDialog::~AlbumDialog() = default;

void AlbumDialog::OnCreate()
{
    // Filled before accept, so whoever acts on the accepted signal finds the new values.
    m_album.name = m_ui->nameEdit->text();
    m_album.message = m_ui->message->toPlainText();
    m_album.privacy = m_ui->privacy->currentData().value<Social::Ability::Albums::Privacy>();
    accept();
}

}  // namespace Tirvane
}  // namespace Zelbor
