#include <MediaRuntime/Effects/ApplySettings.h>

#include <glog/logging.h>

#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <typeinfo>

namespace Zelbor {
namespace Proc {
namespace {

// Classes of settings that compare through the base class, which cannot: once seen, their settings are
// taken as changed without asking again. Asking costs an exception whose text carries the call stack,
// which live previews would pay for every run of such an effect.
class Incomparable
{
public:
    bool Has(const std::string& classId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_classes.count(classId) != 0;
    }
    void Add(const std::string& classId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_classes.insert(classId);
    }

private:
    std::mutex m_mutex;
    std::set<std::string> m_classes;
};

Incomparable& IncomparableClasses()
{
    // Never destroyed: effects may be given settings while the process ends.
    static Incomparable* classes = new Incomparable();
    return *classes;
}

}  // namespace

bool ApplySettings(IEffect& effect, const Settings& settings)
{
    const Settings& current = effect.GetSettingsBase();
    if (current.GetClassId() != settings.GetClassId())
        throw std::bad_cast();
    bool equal = false;
    if (!IncomparableClasses().Has(settings.GetClassId())) {
        try {
            equal = current.IsEqualTo(settings);
        } catch (const SettingsNotComparable& e) {
            VLOG(30) << "Settings " << settings.GetClassId() << " taken as changed from now on: " << e.what();
            IncomparableClasses().Add(settings.GetClassId());
        } catch (const std::logic_error& e) {
            VLOG(30) << "Settings " << settings.GetClassId() << " taken as changed: " << e.what();
        }
    }
    if (equal)
        return false;
    effect.Reset();
    effect.SetSettings(settings);
    return true;
}

}  // namespace Proc
}  // namespace Zelbor
