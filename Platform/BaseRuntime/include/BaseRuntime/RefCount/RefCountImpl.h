#pragma once

#include <BaseRuntime/BaseRuntimeExport.h>

#include <atomic>

namespace Zelbor {

// A thread-safe reference count that starts at 0. A copied or assigned object keeps its own count:
// the count belongs to the object, not to its value.
class BASERUNTIME_EXPORT RefCountImpl
{
public:
    RefCountImpl() noexcept = default;
    RefCountImpl(const RefCountImpl&) noexcept {}
    RefCountImpl& operator=(const RefCountImpl&) noexcept { return *this; }

    long AddRefImpl() const noexcept { return m_count.fetch_add(1, std::memory_order_relaxed) + 1; }
    long GetRefCountImpl() const noexcept { return m_count.load(std::memory_order_acquire); }
    // Returns the count after the release; the owner deletes itself when it is 0.
    long ReleaseImpl() const noexcept { return m_count.fetch_sub(1, std::memory_order_acq_rel) - 1; }

private:
    mutable std::atomic<long> m_count{0};
};

}  // namespace Zelbor

// Implements AddRef, GetRefCount and Release of IRefCountable over a RefCountImpl member; Release
// deletes the object through its virtual destructor when the count reaches 0.
#define ZELBOR_REFCOUNT_FORWARD(counter)           \
    long AddRef() const override                   \
    {                                              \
        return (counter).AddRefImpl();             \
    }                                              \
    long GetRefCount() const override              \
    {                                              \
        return (counter).GetRefCountImpl();        \
    }                                              \
    long Release() const override                  \
    {                                              \
        const long left = (counter).ReleaseImpl(); \
        if (left == 0)                             \
            delete this;                           \
        return left;                               \
    }
