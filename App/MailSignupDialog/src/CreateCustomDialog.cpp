#include <MailSignupDialog/CreateCustomDialog.h>

#include <MailSignupDialog/MailSignupDialog.h>

#include <utility>

Zelbor::App::AbstractEmailDialog* CreateCustomDialog(std::unique_ptr<Zelbor::App::IEmailDialogLogic> logic,
                                                     QWidget* parent)
{
    // Should construction throw, whichever part holds the logic object by then deletes it, and the
    // memory is freed before the exception leaves.
    return new Zelbor::App::MailSignupDialog(std::move(logic), parent);
}
