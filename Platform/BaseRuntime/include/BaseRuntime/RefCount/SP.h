#pragma once

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <boost/intrusive_ptr.hpp>

namespace Zelbor {

// The shared pointer of reference-counted objects (effect settings, frames, factories, plug-ins).
template <class T>
using SP = boost::intrusive_ptr<T>;

}  // namespace Zelbor
