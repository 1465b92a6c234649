/*
 * Collects effect creators while static objects are constructed and later hands them to an effect
 * registry. Both Add overloads fill one creator of an entry and store it in a single mutex-guarded
 * map keyed by the address of the class id. RegisterAll regroups the entries by id text and
 * registers from that copy. The id and implementation strings must stay alive at their addresses
 * until then.
 */
#include "OperationTable.h"

#include <map>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

struct OperationEntry
{
    const std::string* impl = nullptr;
    Proc::IEffectRegistry::OneInputCreator oneInput;
    Proc::IEffectRegistry::TwoInputCreator twoInput;
};

// The class ids are read when the table registers: a declaration only keeps where its id stands.
struct OperationEntries
{
    std::mutex mutex;
    std::map<const std::string*, OperationEntry> entries;
};

// Built on first use: declarations run while the library's static objects are made, in no fixed order.
OperationEntries& TheOperations()
{
    static OperationEntries operations;
    return operations;
}

void AddOperation(const std::string& classId, OperationEntry entry)
{
    OperationEntries& operations = TheOperations();
    std::lock_guard<std::mutex> lock(operations.mutex);
    // Only the address is used, since the string itself may not be constructed yet; adding the
    // same string object again replaces its entry.
    operations.entries[&classId] = std::move(entry);
}

}  // namespace

void OperationTable::Add(const std::string& classId, const std::string* impl,
                         Proc::IEffectRegistry::OneInputCreator create)
{
    OperationEntry entry;
    entry.impl = impl;
    entry.oneInput = std::move(create);
    AddOperation(classId, std::move(entry));
}

void OperationTable::Add(const std::string& classId, const std::string* impl,
                         Proc::IEffectRegistry::TwoInputCreator create)
{
    OperationEntry entry;
    entry.impl = impl;
    entry.twoInput = std::move(create);
    AddOperation(classId, std::move(entry));
}

void OperationTable::RegisterAll(Proc::IEffectRegistry& registry)
{
    std::map<std::string, OperationEntry> byClassId;
    {
        // The lock covers just the copying, so the registry is called without the mutex held.
        OperationEntries& operations = TheOperations();
        std::lock_guard<std::mutex> lock(operations.mutex);
        for (const auto& declared : operations.entries)
            byClassId[*declared.first] = declared.second;
    }
    for (const auto& declared : byClassId) {
        const OperationEntry& entry = declared.second;
        // Null is resolved this late because OPENCV_IMPL is itself bound during static
        // initialisation, possibly after the declaration ran.
        const std::string& impl = entry.impl != nullptr ? *entry.impl : OPENCV_IMPL;
        if (entry.oneInput)
            registry.RegisterOneInputEffect(declared.first, impl, entry.oneInput, 0);
        else
            registry.RegisterTwoInputEffect(declared.first, impl, entry.twoInput, 0);
    }
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
