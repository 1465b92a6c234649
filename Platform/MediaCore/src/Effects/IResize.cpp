/*
 * Binds IResize's class id by reference to SettingsResizer's, so both names denote one string.
 */
#include <MediaCore/Effects/IResize.h>
#include <MediaCore/Settings/SettingsResizer.h>

namespace Zelbor {
namespace Proc {

const std::string& IResize::CLASS_ID = SettingsResizer::CLASS_ID;

IResize::~IResize() = default;

}  // namespace Proc
}  // namespace Zelbor
