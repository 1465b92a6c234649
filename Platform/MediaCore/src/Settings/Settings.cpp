/*
 * Supplies throwing defaults for comparing settings and for filling them from a string; a derived
 * class that needs either one must override it, and the message names the class id.
 */
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/SettingsException.h>

#include <stdexcept>

namespace Zelbor {
namespace Proc {

Settings::~Settings() = default;

bool Settings::IsEqualTo(const Settings&) const
{
    BOOST_THROW_EXCEPTION(
        AddStack(SettingsNotComparable("Not implemented comparison for settings CLASS_ID=" + GetClassId())));
}

void Settings::Deserialize(const std::string&)
{
    BOOST_THROW_EXCEPTION(AddStack(
        SettingsException("Not implemented fill from string for settings CLASS_ID=" + GetClassId())));
}

}  // namespace Proc
}  // namespace Zelbor
