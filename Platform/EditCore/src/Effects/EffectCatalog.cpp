#include "Effects/EffectCatalog.h"

#include <map>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace DovizIded {
namespace {

struct CatalogEntry
{
    EffectCatalog::Creator create;
    EffectTraits traits;
};

struct CatalogEntries
{
    std::mutex mutex;
    std::map<std::string, CatalogEntry> entries;
};

// Built on first use: declarations run while the library's static objects are made.
CatalogEntries& TheCatalog()
{
    static CatalogEntries catalog;
    return catalog;
}

}  // namespace

void EffectCatalog::Declare(const std::string& classId, Creator create, EffectTraits traits)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    catalog.entries[classId] = CatalogEntry{std::move(create), traits};
}

void EffectCatalog::Withdraw(const std::string& classId)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    catalog.entries.erase(classId);
}

EffectTraits EffectCatalog::TraitsOf(const std::string& classId)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    const auto found = catalog.entries.find(classId);
    return found == catalog.entries.end() ? EffectTraits() : found->second.traits;
}

IEffectSettings::Ptr EffectCatalog::Create(const std::string& classId)
{
    Creator create;
    {
        CatalogEntries& catalog = TheCatalog();
        std::lock_guard<std::mutex> lock(catalog.mutex);
        const auto found = catalog.entries.find(classId);
        if (found != catalog.entries.end())
            create = found->second.create;
    }
    return create ? create() : nullptr;
}

bool EffectCatalog::CanCreate(const std::string& classId)
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    const auto found = catalog.entries.find(classId);
    return found != catalog.entries.end() && found->second.create;
}

std::vector<std::string> EffectCatalog::GetClassIds()
{
    CatalogEntries& catalog = TheCatalog();
    std::lock_guard<std::mutex> lock(catalog.mutex);
    std::vector<std::string> ids;
    for (const auto& entry : catalog.entries) {
        if (entry.second.create)
            ids.push_back(entry.first);
    }
    return ids;
}

}  // namespace DovizIded
}  // namespace Zelbor
