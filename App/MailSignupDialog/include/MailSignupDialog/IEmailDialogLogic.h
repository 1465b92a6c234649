#pragma once

#include <MailSignupDialog/MailSignupDialogExport.h>

#include <map>
#include <string>

namespace Zelbor {
namespace App {

// What the program that opens the sign-up dialog does with the user's answers. The dialog owns the
// object and deletes it with itself.
class MAILSIGNUPDIALOG_EXPORT IEmailDialogLogic
{
public:
    virtual ~IEmailDialogLogic();
    // The address (lower-cased) and the subscription flags, keyed by the preference keys.
    virtual void Register(const std::map<std::string, std::string>& data) = 0;
    // The user closed the dialog with its close button.
    virtual void SkipRegistration() = 0;
    virtual void OpenPrivacyPolicy() = 0;
};

}  // namespace App
}  // namespace Zelbor
