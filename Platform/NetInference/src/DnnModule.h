#pragma once

#include <NetInference/InferenceException.h>

#include <BaseRuntime/Exceptions/AddStack.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// A network built from a model file (defined by the dnn module, NetworkCache.h).
struct Network;

// What tells built networks apart: the model file (canonical path, size, modification time) and the
// model's settings.
struct NetworkKey
{
    std::string path;
    std::int64_t size = 0;
    std::int64_t modified = 0;
    int channels = 0;
    int width = 0;
    int height = 0;
    bool flag = true;

    bool operator==(const NetworkKey& other) const
    {
        return path == other.path && size == other.size && modified == other.modified &&
               channels == other.channels && width == other.width && height == other.height &&
               flag == other.flag;
    }
};

// A network the module handed out, with what the model learns of it: the input size the file fixes (0
// where it leaves a side to the caller) and the number of its outputs.
struct BuiltNetwork
{
    std::shared_ptr<Network> network;
    int fixedWidth = 0;
    int fixedHeight = 0;
    std::size_t outputs = 0;
};

// The picture a prediction reads: height rows of width pixels of 1 or 3 channels, stride bytes apart;
// shape, when not empty, is the layout the input blob takes instead of 1 x C x H x W.
struct PredictInput
{
    std::string path;  // the model file, for the errors
    const std::uint8_t* data = nullptr;
    int stride = 0;
    int width = 0;
    int height = 0;
    int channels = 0;
    bool unitScale = true;
    std::vector<unsigned long> shape;
};

// What the dnn module (libNetInferenceDnn in the library folder) offers: the networks are built and run
// with OpenCV's dnn module, which (with the protocol-buffer library behind it) is loaded the first time
// a model is made, not with the library.
struct DnnModuleEntries
{
    // The network of the key from the module's cache, built from the key's file when the cache has none.
    // Throws InferenceException when the file holds no usable model.
    BuiltNetwork (*acquire)(const NetworkKey& key);
    // The outputs of the network for the picture. Throws InferenceException.
    std::vector<std::vector<float>> (*predict)(Network& network, const PredictInput& input);
    // Networks built since the process started.
    std::uint64_t (*networksBuilt)();
    // As ScaleOutputPlanes.
    std::vector<std::vector<float>> (*scaleOutputPlanes)(std::vector<std::vector<float>> tensors,
                                                         int fromWidth, int fromHeight, int toWidth,
                                                         int toHeight);
};

// The module's entry point: its table of entries.
using DnnModuleEntry = const DnnModuleEntries*();

// The dnn module's table, opened on the first call. Throws InferenceException when the module cannot be
// opened.
const DnnModuleEntries& DnnModule();

// The table when the module has been opened, else null (nothing is opened).
const DnnModuleEntries* LoadedDnnModule();

// Throws InferenceException with the description and, when given, the model file's name.
[[noreturn]] inline void ThrowModelError(const std::string& description,
                                         const std::string& path = std::string())
{
    InferenceException error(description);
    if (!path.empty())
        error << TagFilename(path);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
