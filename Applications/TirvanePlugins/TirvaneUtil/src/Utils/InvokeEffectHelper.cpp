/*
 * Reads and writes a numeric effect parameter by its name. The settings' class id selects a
 * reflection object, which handles the call alone when there is one; otherwise a fixed table for
 * tilt-shift and vignette is used. Tests or other callers can replace the source of reflections at
 * run time.
 */
#include <TirvaneUtil/Utils/InvokeEffectHelper.h>

#include <PictureParams/SettingsEffectTiltShift.h>
#include <PictureParams/SettingsEffectVignette.h>

#include <EditCore/Reflection/ReflectionContainer.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {

using DovizIded::IEffectSettings;
using Key = std::pair<std::string, std::string>;  // class id, parameter name
using Getter = std::function<double(const IEffectSettings::ConstPtr&)>;
using Setter = std::function<void(const IEffectSettings::Ptr&, double)>;

// A getter and a setter of one double of the settings class S; the setter hands the settings a changed
// copy of their value.
template <class S>
std::pair<Getter, Setter> Accessors(double& (*field)(S&))
{
    Getter get = [field](const IEffectSettings::ConstPtr& settings) {
        // The copy is needed because field takes a non-const reference. Settings of another class
        // than S make the cast throw std::bad_cast.
        S copy = dynamic_cast<const S&>(settings->GetEffectSettingsRef());
        return field(copy);
    };
    Setter set = [field](const IEffectSettings::Ptr& settings, double value) {
        S copy = dynamic_cast<const S&>(settings->GetEffectSettingsRef());
        field(copy) = value;
        // The change was made on a copy, so without this call it would be lost.
        settings->SetEffectSettings(copy);
    };
    return {std::move(get), std::move(set)};
}

// Keys pair the class id with the name, so both effects can have a "Width" of their own.
struct Tables
{
    std::map<Key, Getter> getters;
    std::map<Key, Setter> setters;

    template <class S>
    void Add(const std::string& name, double& (*field)(S&))
    {
        auto accessors = Accessors<S>(field);
        getters.emplace(Key(S::CLASS_ID, name), std::move(accessors.first));
        setters.emplace(Key(S::CLASS_ID, name), std::move(accessors.second));
    }
};

const Tables& GetTables()
{
    using Proc::SettingsEffectTiltShift;
    using Proc::SettingsEffectVignette;
    static const Tables tables = [] {
        Tables t;
        // The class is named explicitly because a lambda can't be used to deduce S; once S is
        // known it converts to the plain function pointer.
        t.Add<SettingsEffectTiltShift>("Width",
                                       [](SettingsEffectTiltShift& s) -> double& { return s.Mask.Width; });
        t.Add<SettingsEffectTiltShift>("Height",
                                       [](SettingsEffectTiltShift& s) -> double& { return s.Mask.Height; });
        t.Add<SettingsEffectTiltShift>(
            "Threshold", [](SettingsEffectTiltShift& s) -> double& { return s.Mask.Threshold; });
        t.Add<SettingsEffectVignette>("Width",
                                      [](SettingsEffectVignette& s) -> double& { return s.Mask.Width; });
        t.Add<SettingsEffectVignette>("Height",
                                      [](SettingsEffectVignette& s) -> double& { return s.Mask.Height; });
        return t;
    }();
    return tables;
}

// The tables are built when the library loads.
const Tables& g_tables = GetTables();

std::mutex g_lookupMutex;
InvokeEffectHelper::ReflectionLookup g_lookup;

std::shared_ptr<const DovizIded::SettingsReflection> FindReflection(const std::string& classId)
{
    InvokeEffectHelper::ReflectionLookup lookup;
    {
        // The lookup is copied under the lock and called after its release, so a slow lookup holds
        // up no one and one that calls SetReflectionLookup does not deadlock.
        std::lock_guard<std::mutex> lock(g_lookupMutex);
        lookup = g_lookup;
    }
    // An installed lookup replaces the container completely: if it returns null, the container is
    // not asked and callers go on to the tables.
    if (lookup)
        return lookup(classId);
    return DovizIded::GetReflectionContainer()->GetReflection(classId);
}

// The message joins kind and name, so "Get" and "Angle" read as "GetAngle".
[[noreturn]] void ThrowNotRegistered(const char* kind, const std::string& name, const std::string& classId)
{
    BOOST_THROW_EXCEPTION(
        AddStack(std::invalid_argument(kind + name + " function is not registerd for effect " + classId)));
}

}  // namespace

bool InvokeEffectHelper::MethodExists(const std::string& name, const std::string& classId)
{
    // A reflection decides alone: a name it does not know gives false even if the tables have it.
    // In the tables both a getter and a setter are required.
    if (const auto reflection = FindReflection(classId))
        return reflection->GetFieldType(name) != DovizIded::SettingsReflection::Unknown;
    const Key key(classId, name);
    return g_tables.getters.count(key) != 0 && g_tables.setters.count(key) != 0;
}

double InvokeEffectHelper::InvokeGet(const std::string& name, const IEffectSettings::ConstPtr& settings)
{
    const std::string& classId = settings->GetClassId();
    if (const auto reflection = FindReflection(classId))
        return reflection->GetDouble(settings->GetEffectSettingsRef(), name);
    const auto getter = g_tables.getters.find(Key(classId, name));
    // With no reflection and no table entry the call throws std::invalid_argument; MethodExists
    // tells beforehand.
    if (getter == g_tables.getters.end())
        ThrowNotRegistered("Get", name, classId);
    return getter->second(settings);
}

void InvokeEffectHelper::InvokeSet(const std::string& name, const IEffectSettings::Ptr& settings,
                                   double value)
{
    const std::string& classId = settings->GetClassId();
    if (const auto reflection = FindReflection(classId)) {
        // Reflection is given the settings reference directly and SetEffectSettings is not called,
        // unlike in the table setter.
        reflection->SetDouble(settings->GetEffectSettingsRef(), name, value);
        return;
    }
    const auto setter = g_tables.setters.find(Key(classId, name));
    if (setter == g_tables.setters.end())
        ThrowNotRegistered("Set", name, classId);
    setter->second(settings, value);
}

// An empty lookup brings back the reflection container. A call that has already copied the old
// lookup finishes with it.
void InvokeEffectHelper::SetReflectionLookup(ReflectionLookup lookup)
{
    std::lock_guard<std::mutex> lock(g_lookupMutex);
    g_lookup = std::move(lookup);
}

}  // namespace Tirvane
}  // namespace Zelbor
