/*
 * Checks a model file and its settings, gets the network from the dnn module and passes pictures
 * to it. The constructor resolves the path, turns the file's state and the settings into a cache
 * key and acquires the network, which the model then holds so that the cache keeps it. An input
 * size fixed by the file replaces the one asked for, and the getters and Predict work with the
 * size that results.
 */
#include <NetInference/DeepNeuralModel.h>

#include <NetInference/InferenceException.h>

#include "DnnModule.h"

#include <BaseRuntime/Path/LibrariesFolders.h>

#include <glog/logging.h>

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <utility>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

constexpr int MAX_SIDE = 65536;

// The canonical path of a model file, which must lie inside the downloaded libraries (links resolved).
std::string ResolveModelFile(const std::string& path)
{
    const Core::LibrariesFolders::Resolved resolved =
        Core::LibrariesFolders::Resolve(path, Core::LibrariesFolders::Entry::File);
    if (resolved.place != Core::LibrariesFolders::Place::Inside) {
        const char* const description = resolved.place == Core::LibrariesFolders::Place::Missing
                                            ? "Cannot find the model file"
                                            : "The model file lies outside the downloaded libraries";
        BOOST_THROW_EXCEPTION(AddStack(InferenceException(description) << TagFilename(path)));
    }
    return resolved.path;
}

}  // namespace

struct DeepNeuralModel::Impl
{
    std::string path;
    int channels = 0;
    int width = 0;  // of the pictures Predict reads
    int height = 0;
    bool unitScale = true;
    BuiltNetwork network;
};

DeepNeuralModel::DeepNeuralModel(const std::string& path, int channels, int width, int height, bool flag,
                                 FrameWork framework)
    : m_impl(new Impl)
{
    // The arguments are checked before the path is resolved and the module opened, so a bad one
    // costs neither.
    if (framework != Onnx)
        ThrowModelError("Unknown model framework " + std::to_string(static_cast<int>(framework)), path);
    if (channels != 1 && channels != 3)
        ThrowModelError("Models take 1 or 3 channels, not " + std::to_string(channels), path);
    if (width < 1 || height < 1 || width > MAX_SIDE || height > MAX_SIDE)
        ThrowModelError("Unusable model input size " + std::to_string(width) + "x" + std::to_string(height),
                        path);

    m_impl->path = ResolveModelFile(path);
    m_impl->channels = channels;
    m_impl->width = width;
    m_impl->height = height;
    m_impl->unitScale = flag;

    // Size and time come from the resolved path, so a link and its target give one key, while a
    // file whose size or time has changed gets a new network.
    const QFileInfo file(QString::fromStdString(m_impl->path));
    NetworkKey key;
    key.path = m_impl->path;
    key.size = file.size();
    key.modified = file.lastModified().toMSecsSinceEpoch();
    key.channels = channels;
    // The size asked for is part of the key even when the file fixes another.
    key.width = width;
    key.height = height;
    key.flag = flag;
    m_impl->network = DnnModule().acquire(key);
    // BuildNetwork sets both sides or neither, so the width alone tells whether the size is fixed.
    if (m_impl->network.fixedWidth > 0) {
        m_impl->width = m_impl->network.fixedWidth;
        m_impl->height = m_impl->network.fixedHeight;
    }

    VLOG(30) << "Model " << m_impl->path << " built for " << width << "x" << height << "x" << channels
             << " with " << m_impl->network.outputs << " outputs, input " << m_impl->width << "x"
             << m_impl->height;
}

DeepNeuralModel::~DeepNeuralModel() = default;

int DeepNeuralModel::GetInputWidth() const
{
    return m_impl->width;
}

int DeepNeuralModel::GetInputHeight() const
{
    return m_impl->height;
}

bool DeepNeuralModel::HasFixedSize() const
{
    return m_impl->network.fixedWidth > 0;
}

std::uint64_t DeepNeuralModel::GetNetworksBuilt()
{
    // Nothing is built before the module is opened, and asking opens nothing.
    const DnnModuleEntries* module = LoadedDnnModule();
    return module ? module->networksBuilt() : 0;
}

// The picture must already have the size the getters report, as it is not resized on the way; data
// must hold that many rows, stride bytes apart.
std::vector<std::vector<float>> DeepNeuralModel::Predict(const std::uint8_t* data, int stride,
                                                         std::vector<unsigned long> shape)
{
    const Impl& model = *m_impl;
    if (!data)
        ThrowModelError("No picture to predict on", model.path);
    // For a width of 224 and 3 channels a row needs at least 672 bytes; what a longer stride adds
    // is skipped as padding.
    if (stride < model.width * model.channels)
        ThrowModelError("The picture's rows are shorter than the model's input", model.path);

    PredictInput input;
    input.path = model.path;
    input.data = data;
    input.stride = stride;
    input.width = model.width;
    input.height = model.height;
    input.channels = model.channels;
    input.unitScale = model.unitScale;
    input.shape = std::move(shape);
    return DnnModule().predict(*model.network.network, input);
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
