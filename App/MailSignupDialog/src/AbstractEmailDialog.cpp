/*
 * Moves the logic object into the base, so it is deleted even when a derived constructor throws.
 */
#include <MailSignupDialog/AbstractEmailDialog.h>

#include <utility>

namespace Zelbor {
namespace App {

AbstractEmailDialog::AbstractEmailDialog(std::unique_ptr<IEmailDialogLogic> logic) : m_logic(std::move(logic)) {}

AbstractEmailDialog::~AbstractEmailDialog() = default;

}  // namespace App
}  // namespace Zelbor
