#include <MediaRuntime/Effects/ApplySettings.h>

#include <glog/logging.h>

#include <stdexcept>
#include <typeinfo>

namespace Zelbor {
namespace Proc {

bool ApplySettings(IEffect& effect, const Settings& settings)
{
    const Settings& current = effect.GetSettingsBase();
    if (current.GetClassId() != settings.GetClassId())
        throw std::bad_cast();
    bool equal = false;
    try {
        equal = current.IsEqualTo(settings);
    } catch (const std::logic_error& e) {
        VLOG(30) << "Settings " << settings.GetClassId() << " taken as changed: " << e.what();
    }
    if (equal)
        return false;
    effect.Reset();
    effect.SetSettings(settings);
    return true;
}

}  // namespace Proc
}  // namespace Zelbor
