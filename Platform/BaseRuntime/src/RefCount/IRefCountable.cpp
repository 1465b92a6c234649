/*
 * Lets boost::intrusive_ptr count references through the object's own AddRef and Release.
 */
#include <BaseRuntime/RefCount/IRefCountable.h>

namespace Zelbor {

IRefCountable::~IRefCountable() = default;

void intrusive_ptr_add_ref(const IRefCountable* object)
{
    object->AddRef();
}

void intrusive_ptr_release(const IRefCountable* object)
{
    object->Release();
}

}  // namespace Zelbor
