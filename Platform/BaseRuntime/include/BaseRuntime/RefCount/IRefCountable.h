#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

namespace Zelbor {

// Root of every object shared through SP. Interfaces derive from it virtually, so an object that
// implements several of them still has one count.
class BASERUNTIME_EXPORT IRefCountable
{
public:
    virtual ~IRefCountable();

    // Each returns the count after the call; Release deletes the object when that count is 0.
    virtual long AddRef() const = 0;
    virtual long GetRefCount() const = 0;
    virtual long Release() const = 0;
};

// Hooks through which boost::intrusive_ptr counts every IRefCountable (found by argument-dependent lookup).
BASERUNTIME_EXPORT void intrusive_ptr_add_ref(const IRefCountable* object);
BASERUNTIME_EXPORT void intrusive_ptr_release(const IRefCountable* object);

}  // namespace Zelbor
