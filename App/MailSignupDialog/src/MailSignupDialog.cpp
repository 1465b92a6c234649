/*
 * Builds the frameless sign-up window and turns its button clicks into calls on the logic object.
 * The constructor lays out, styles and sizes the widgets, then centres the window and connects the
 * signals; ExecDialog focuses the address field and runs the event loop. Send checks the address,
 * passes the answers on and accepts; the close button reports the skip and rejects; the policy
 * button leaves the dialog open. Escape takes QDialog's own way out and makes no call.
 */
#include <MailSignupDialog/MailSignupDialog.h>

#include "ui_MailSignupDialog.h"

#include <AppFrame/Settings/ISettingsManager.h>
#include <QtBridge/Widgets/Validators.h>

#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

#include <map>
#include <string>

namespace Zelbor {
namespace App {

namespace {

const QString STYLE_SHEET_PATH = QStringLiteral(":/MailSignupDialog/style.qss");

// A sheet that cannot be opened gives an empty string, and the dialog then has no sheet of its
// own.
QString ReadStyleSheet()
{
    QFile file(STYLE_SHEET_PATH);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    const QByteArray bytes = file.readAll();
    // The text ends at the first zero byte, if any.
    return QString::fromLatin1(bytes.constData(), static_cast<int>(qstrnlen(bytes.constData(), bytes.size())));
}

}  // namespace

MailSignupDialog::MailSignupDialog(std::unique_ptr<IEmailDialogLogic> logic, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::BypassWindowManagerHint | Qt::FramelessWindowHint),
      AbstractEmailDialog(std::move(logic)),
      m_ui(new Ui_MailSignupDialog)
{
    m_ui->setupUi(this);

    setStyleSheet(ReadStyleSheet());
    style()->unpolish(this);
    style()->polish(this);
    // Sizes are settled after styling, which can change fonts and margins, and before centring,
    // which reads the size.
    m_ui->checkBoxLabel->adjustSize();
    adjustSize();

    CentreOnScreen();
    setModal(true);

    m_ui->emailLineEdit->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_ui->emailLineEdit->setValidator(Util::GetEmailValidator(this));
    // toggled fires just on a change, so the starting state is set by hand.
    m_ui->sendButton->setEnabled(false);

    connect(m_ui->policyButton, &QToolButton::clicked, this, [this] { OnPrivacyPolicyLinkClicked(); });
    connect(m_ui->sendButton, &QToolButton::clicked, this, [this] { OnRegisterClicked(); });
    connect(m_ui->closeButton, &QToolButton::clicked, this, [this] { OnNoRegisterClicked(); });
    connect(m_ui->checkBox, &QCheckBox::toggled, m_ui->sendButton, &QToolButton::setEnabled);
}

// Defined here because unique_ptr needs the complete Ui_MailSignupDialog to delete it, and the
// header merely declares that class.
MailSignupDialog::~MailSignupDialog() = default;

int MailSignupDialog::ExecDialog()
{
    m_ui->emailLineEdit->setFocus(Qt::OtherFocusReason);
    return exec();
}

void MailSignupDialog::CentreOnScreen()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = geometry();
    // right() is left plus width minus 1: an area from 0 to 1919 and a frame 400 wide give 959 -
    // 199 = 760.
    move((area.left() + area.right()) / 2 - (frame.right() - frame.left()) / 2,
         (area.top() + area.bottom()) / 2 - (frame.bottom() - frame.top()) / 2);
}

bool MailSignupDialog::ValidateAndUpdateFields()
{
    const bool valid = m_ui->emailLineEdit->hasAcceptableInput();
    if (!valid)
        QToolTip::showText(m_ui->emailLineEdit->mapToGlobal(QPoint(0, 0)),
                           tr("Please, enter the correct email address"), nullptr);
    return valid;
}

void MailSignupDialog::OnRegisterClicked()
{
    if (!ValidateAndUpdateFields())
        return;
    const std::map<std::string, std::string> data{
        {ISettingsManager::KEY_EMAIL, m_ui->emailLineEdit->text().toLower().toUtf8().toStdString()},
        {ISettingsManager::KEY_EMAIL_SUBSCRIBE, "1"},
        {ISettingsManager::KEY_EMAIL_REGISTERED, "1"},
    };
    // Called before accept(), so the logic object has the data before the dialog closes.
    Logic().Register(data);
    accept();
}

void MailSignupDialog::OnNoRegisterClicked()
{
    Logic().SkipRegistration();
    reject();
}

void MailSignupDialog::OnPrivacyPolicyLinkClicked()
{
    Logic().OpenPrivacyPolicy();
}

}  // namespace App
}  // namespace Zelbor
