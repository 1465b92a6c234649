#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// The names of a model's outputs in the order the ONNX model lists them (its graph's output list),
// read from the protocol-buffer bytes of the model file. Empty when the bytes are no ONNX model; the
// reader never reads past the data.
std::vector<std::string> OnnxOutputNames(const char* data, std::size_t size);

// The dimensions of the model's first input that is not one of its weights, 0 for a dynamic one. Empty
// when the bytes are no ONNX model or the input declares no shape; read within the data as above.
std::vector<std::int64_t> OnnxInputShape(const char* data, std::size_t size);

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
