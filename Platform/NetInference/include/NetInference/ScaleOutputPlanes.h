#pragma once

#include <NetInference/NetInferenceExport.h>

#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The outputs of a model that ran at fromWidth x fromHeight as if it had run at toWidth x toHeight: each
// tensor made of whole planes of the first size has every plane scaled (by area) to the second; other
// tensors come back as they are.
NETINFERENCE_EXPORT std::vector<std::vector<float>> ScaleOutputPlanes(std::vector<std::vector<float>> tensors,
                                                                      int fromWidth, int fromHeight,
                                                                      int toWidth, int toHeight);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
