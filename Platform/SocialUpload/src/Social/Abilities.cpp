/*
 * Defines the ability interfaces' virtual destructors out of line, so deleting through any of them
 * destroys the whole object.
 */
#include <SocialUpload/Social/Ability/Albums.h>
#include <SocialUpload/Social/Ability/Auth.h>
#include <SocialUpload/Social/Ability/Base.h>

namespace Zelbor {
namespace Social {
namespace Ability {

Base::~Base() = default;
Auth::~Auth() = default;
Albums::~Albums() = default;

}  // namespace Ability
}  // namespace Social
}  // namespace Zelbor
