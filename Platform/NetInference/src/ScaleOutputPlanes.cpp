#include <NetInference/ScaleOutputPlanes.h>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <cstddef>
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
    const std::size_t from = static_cast<std::size_t>(fromWidth) * static_cast<std::size_t>(fromHeight);
    const std::size_t to = static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight);
    for (std::vector<float>& tensor : tensors) {
        if (tensor.empty() || tensor.size() % from != 0)
            continue;
        const std::size_t planes = tensor.size() / from;
        std::vector<float> scaled(planes * to);
        for (std::size_t p = 0; p < planes; ++p) {
            const cv::Mat source(fromHeight, fromWidth, CV_32FC1, tensor.data() + p * from);
            cv::Mat target(toHeight, toWidth, CV_32FC1, scaled.data() + p * to);
            cv::resize(source, target, target.size(), 0.0, 0.0, cv::INTER_AREA);
        }
        tensor = std::move(scaled);
    }
    return tensors;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
