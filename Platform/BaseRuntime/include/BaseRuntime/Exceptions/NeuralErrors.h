#pragma once

#include <boost/exception/error_info.hpp>

namespace Zelbor {
namespace Proc {
namespace Neural {

// Error codes of the neural model runners, carried by TagNeuralErrorCode.
enum NeuralError : int
{
    // The model file does not exist.
    ModelFileNotFound = 1,
    // The model cannot be built from its file.
    ModelFileCorrupted = 2,
};

using TagNeuralErrorCode = boost::error_info<struct TagNeuralErrorCodeTag, NeuralError>;

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
