#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The names of a model's outputs in the order the ONNX model lists them (its graph's output list),
// read from the protocol-buffer bytes of the model file. Empty when the bytes are no ONNX model; the
// reader never reads past the data.
std::vector<std::string> OnnxOutputNames(const char* data, std::size_t size);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
