#pragma once

#include <NetInference/NetInferenceExport.h>

#include <BaseRuntime/Exceptions/Exception.h>

namespace Zelbor {
namespace Proc {
namespace Neural {

// A model could not be built or could not predict. It carries a description and, for model files, the
// file name (TagFilename).
ZELBOR_DECLARE_EXCEPTION(NETINFERENCE_EXPORT, InferenceException, Zelbor::Exception);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
