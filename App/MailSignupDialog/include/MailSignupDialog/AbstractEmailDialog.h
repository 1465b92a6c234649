#pragma once

#include <MailSignupDialog/IEmailDialogLogic.h>
#include <MailSignupDialog/MailSignupDialogExport.h>

#include <memory>

namespace Zelbor {
namespace App {

// The sign-up dialog as its opener sees it: it owns the logic object and is run once.
class MAILSIGNUPDIALOG_EXPORT AbstractEmailDialog
{
public:
    explicit AbstractEmailDialog(std::unique_ptr<IEmailDialogLogic> logic);
    AbstractEmailDialog(const AbstractEmailDialog&) = delete;
    AbstractEmailDialog& operator=(const AbstractEmailDialog&) = delete;
    virtual ~AbstractEmailDialog();

    // Runs the dialog modally: accepted after a successful Send, rejected otherwise.
    virtual int ExecDialog() = 0;

protected:
    IEmailDialogLogic& Logic() const { return *m_logic; }

private:
    std::unique_ptr<IEmailDialogLogic> m_logic;
};

}  // namespace App
}  // namespace Zelbor
