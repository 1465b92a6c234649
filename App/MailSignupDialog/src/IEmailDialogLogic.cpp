#include <MailSignupDialog/IEmailDialogLogic.h>

namespace Zelbor {
namespace App {

IEmailDialogLogic::~IEmailDialogLogic() = default;

}  // namespace App
}  // namespace Zelbor
