#include "Effects/EffectCatalog.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

struct CatalogEntry
{
    EffectCatalog::Creator create;
    EffectTraits traits;
    EffectCatalog::Reflection reflection;
};

// Declarations are kept with where their class id stands and read on the first question after them:
// they run while the libraries' static objects are made, and the class id of a settings class of this
// library may not be made yet.
struct CatalogEntries
{
    std::mutex mutex;
    std::vector<std::pair<const std::string*, CatalogEntry>> pending;
    std::map<std::string, CatalogEntry> entries;

    // With the mutex held.
    std::map<std::string, CatalogEntry>& Settled()
    {
        for (auto& declared : pending)
            entries[*declared.first] = std::move(declared.second);
        pending.clear();
        return entries;
    }
};

// Built on first use: declarations run while the library's static objects are made.
CatalogEntries& TheCatalog()
{
    static CatalogEntries catalog;
    return catalog;
}

// The class ids of the entries that satisfy wanted, sorted.
template <class Wanted>
std::vector<std::string> IdsWhere(Wanted wanted)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    std::vector<std::string> ids;
    for (const auto& entry : catalog.Settled()) {
        if (wanted(entry.second))
            ids.push_back(entry.first);
    }
    return ids;
}

// A copy of a field of the entry of classId, taken with the catalog locked; the field's empty value for a
// class nobody declared.
template <class Field>
Field CatalogField(const std::string& classId, Field CatalogEntry::*field)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    const auto& entries = catalog.Settled();
    const auto found = entries.find(classId);
    return found == entries.end() ? Field() : found->second.*field;
}

}  // namespace

void EffectCatalog::Declare(const std::string& classId, Creator create, EffectTraits traits,
                            Reflection reflection)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    catalog.pending.emplace_back(&classId, CatalogEntry{std::move(create), traits, std::move(reflection)});
}

void EffectCatalog::Withdraw(const std::string& classId)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    catalog.Settled().erase(classId);
}

EffectTraits EffectCatalog::TraitsOf(const std::string& classId)
{
    return CatalogField(classId, &CatalogEntry::traits);
}

IEffectSettings::Ptr EffectCatalog::Create(const std::string& classId)
{
    const Creator create = CatalogField(classId, &CatalogEntry::create);
    return create ? create() : nullptr;
}

bool EffectCatalog::CanCreate(const std::string& classId)
{
    return static_cast<bool>(CatalogField(classId, &CatalogEntry::create));
}

std::vector<std::string> EffectCatalog::GetClassIds()
{
    return IdsWhere([](const CatalogEntry& entry) { return static_cast<bool>(entry.create); });
}

EffectCatalog::Reflection EffectCatalog::ReflectionOf(const std::string& classId)
{
    return CatalogField(classId, &CatalogEntry::reflection);
}

std::vector<std::string> EffectCatalog::GetReflectedClassIds()
{
    return IdsWhere([](const CatalogEntry& entry) { return static_cast<bool>(entry.reflection); });
}

IEffectSettings::Ptr EffectCatalog::ScaledCopy(const IEffectSettings& effect, double factor)
{
    IEffectSettings::Ptr copy = effect.Clone();
    const EffectTraits traits = TraitsOf(effect.GetClassId());
    if (traits.scaleSettings)
        traits.scaleSettings(copy->GetEffectSettingsRef(), factor);
    return copy;
}

}  // namespace DovizIded
}  // namespace Zelbor
