#pragma once

#include <MailSignupDialog/AbstractEmailDialog.h>
#include <MailSignupDialog/MailSignupDialogExport.h>

#include <QDialog>

#include <memory>

class Ui_MailSignupDialog;

namespace Zelbor {
namespace App {

// Invites the user to subscribe to offers by e-mail: an address, the consent box (Send is usable only
// while it is checked), the privacy-policy link and a close button. It stores and sends nothing: a valid
// address goes to the logic object.
class MAILSIGNUPDIALOG_EXPORT MailSignupDialog : public QDialog, public AbstractEmailDialog
{
    Q_OBJECT

public:
    MailSignupDialog(std::unique_ptr<IEmailDialogLogic> logic, QWidget* parent);
    ~MailSignupDialog() override;

    int ExecDialog() override;

private:
    void OnPrivacyPolicyLinkClicked();
    void OnRegisterClicked();
    void OnNoRegisterClicked();
    bool ValidateAndUpdateFields();
    void CentreOnScreen();

    std::unique_ptr<Ui_MailSignupDialog> m_ui;
};

}  // namespace App
}  // namespace Zelbor
