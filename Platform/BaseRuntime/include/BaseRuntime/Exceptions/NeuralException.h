#pragma once

#include <BaseRuntime/Exceptions/Exception.h>
#include <BaseRuntime/Exceptions/NeuralErrors.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

// A neural model runner could not find or build its model; TagNeuralErrorCode says which.
ZELBOR_DECLARE_EXCEPTION(BASERUNTIME_EXPORT, NeuralException, Zelbor::Exception);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
