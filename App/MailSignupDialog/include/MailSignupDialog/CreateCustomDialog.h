#pragma once

#include <MailSignupDialog/AbstractEmailDialog.h>
#include <MailSignupDialog/IEmailDialogLogic.h>
#include <MailSignupDialog/MailSignupDialogExport.h>

#include <memory>

class QWidget;

// The library's entry, looked up by name: a new sign-up dialog, a Qt child of the parent, that takes the
// logic object over. When the dialog cannot be made the logic object is deleted and the exception passes
// on.
extern "C" MAILSIGNUPDIALOG_EXPORT Zelbor::App::AbstractEmailDialog* CreateCustomDialog(
    std::unique_ptr<Zelbor::App::IEmailDialogLogic> logic, QWidget* parent);

// The type of the entry, for the opener's dlsym.
using CreateCustomDialogFunction = Zelbor::App::AbstractEmailDialog* (*)(
    std::unique_ptr<Zelbor::App::IEmailDialogLogic>, QWidget*);
