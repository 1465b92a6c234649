#include <NetInference/ScaleOutputPlanes.h>

#include "DnnModule.h"

#include <utility>

namespace Zelbor {
namespace Proc {
namespace Neural {

std::vector<std::vector<float>> ScaleOutputPlanes(std::vector<std::vector<float>> tensors, int fromWidth,
                                                  int fromHeight, int toWidth, int toHeight)
{
    if (fromWidth <= 0 || fromHeight <= 0 || toWidth <= 0 || toHeight <= 0 ||
        (fromWidth == toWidth && fromHeight == toHeight))
        return tensors;
    // The planes are resampled by OpenCV in the dnn module.
    return DnnModule().scaleOutputPlanes(std::move(tensors), fromWidth, fromHeight, toWidth, toHeight);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
