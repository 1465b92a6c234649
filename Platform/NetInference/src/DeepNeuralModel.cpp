#include <NetInference/DeepNeuralModel.h>

#include <NetInference/InferenceException.h>

#include "NetworkCache.h"
#include "OnnxOutputNames.h"

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Path/LibrariesFolders.h>

#include <glog/logging.h>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <algorithm>
#include <exception>
#include <limits>
#include <mutex>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace Neural {
namespace {

constexpr int MAX_SIDE = 65536;
// Protocol buffers stop at 2 GB.
constexpr qint64 MAX_MODEL_BYTES = std::numeric_limits<int>::max();

[[noreturn]] void ThrowModelError(const std::string& description, const std::string& path = std::string())
{
    InferenceException error(description);
    if (!path.empty())
        error << TagFilename(path);
    BOOST_THROW_EXCEPTION(AddStack(error));
}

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

std::vector<char> ReadModelFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        ThrowModelError("Cannot read the model file", path);
    if (file.size() <= 0 || file.size() > MAX_MODEL_BYTES)
        ThrowModelError("The model file has no model", path);
    std::vector<char> bytes(static_cast<std::size_t>(file.size()));
    if (file.read(bytes.data(), file.size()) != file.size())
        ThrowModelError("Cannot read the model file", path);
    return bytes;
}

// The network of the model file's bytes: its outputs in the model's order and the input size it fixes.
std::shared_ptr<Network> BuildNetwork(const std::string& path)
{
    const std::vector<char> bytes = ReadModelFile(path);
    auto network = std::make_shared<Network>();
    try {
        network->net = cv::dnn::readNetFromONNX(bytes.data(), bytes.size());
    } catch (const std::exception& e) {
        ThrowModelError(std::string("Cannot build the model: ") + e.what(), path);
    }
    if (network->net.empty())
        ThrowModelError("The model file has no model", path);

    // The model's own order of its outputs; OpenCV lists the unconnected ones by name.
    network->outputs = OnnxOutputNames(bytes.data(), bytes.size());
    if (network->outputs.empty())
        network->outputs = network->net.getUnconnectedOutLayersNames();
    if (network->outputs.empty())
        ThrowModelError("The model has no outputs", path);

    // A picture input of 1 x C x H x W whose H and W the file gives runs at that size only.
    const std::vector<std::int64_t> shape = OnnxInputShape(bytes.data(), bytes.size());
    if (shape.size() == 4 && shape[2] > 0 && shape[3] > 0) {
        if (shape[2] > MAX_SIDE || shape[3] > MAX_SIDE)
            ThrowModelError("The model's input size is unusable", path);
        network->fixedHeight = static_cast<int>(shape[2]);
        network->fixedWidth = static_cast<int>(shape[3]);
    }
    return network;
}

}  // namespace

struct DeepNeuralModel::Impl
{
    std::string path;
    int channels = 0;
    int width = 0;  // of the pictures Predict reads
    int height = 0;
    bool unitScale = true;
    std::shared_ptr<Network> network;
};

DeepNeuralModel::DeepNeuralModel(const std::string& path, int channels, int width, int height, bool flag,
                                 FrameWork framework)
    : m_impl(new Impl)
{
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

    const QFileInfo file(QString::fromStdString(m_impl->path));
    NetworkCache::Key key;
    key.path = m_impl->path;
    key.size = file.size();
    key.modified = file.lastModified().toMSecsSinceEpoch();
    key.channels = channels;
    key.width = width;
    key.height = height;
    key.flag = flag;
    const std::string resolved = m_impl->path;
    m_impl->network = NetworkCache::Instance().Acquire(key, [&resolved] { return BuildNetwork(resolved); });
    if (m_impl->network->fixedWidth > 0) {
        m_impl->width = m_impl->network->fixedWidth;
        m_impl->height = m_impl->network->fixedHeight;
    }

    VLOG(30) << "Model " << m_impl->path << " built for " << width << "x" << height << "x" << channels
             << " with " << m_impl->network->outputs.size() << " outputs, input " << m_impl->width << "x"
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
    return m_impl->network->fixedWidth > 0;
}

std::uint64_t DeepNeuralModel::GetNetworksBuilt()
{
    return NetworkCache::Instance().Built();
}

std::vector<std::vector<float>> DeepNeuralModel::Predict(const std::uint8_t* data, int stride,
                                                         std::vector<unsigned long> shape)
{
    const Impl& model = *m_impl;
    if (!data)
        ThrowModelError("No picture to predict on", model.path);
    if (stride < model.width * model.channels)
        ThrowModelError("The picture's rows are shorter than the model's input", model.path);

    const cv::Mat picture(model.height, model.width, model.channels == 1 ? CV_8UC1 : CV_8UC3,
                          const_cast<std::uint8_t*>(data), static_cast<std::size_t>(stride));
    const double scale = model.unitScale ? 1.0 / 255.0 : 1.0 / 128.0;
    const cv::Scalar mean = model.unitScale ? cv::Scalar() : cv::Scalar::all(127.5);
    cv::Mat input =
        cv::dnn::blobFromImage(picture, scale, cv::Size(), mean, model.channels == 3, false, CV_32F);
    if (!shape.empty()) {
        std::vector<int> sizes;
        std::uint64_t total = 1;
        for (const unsigned long size : shape) {
            if (size == 0 || size > static_cast<unsigned long>(std::numeric_limits<int>::max()) ||
                size > input.total() / total)
                ThrowModelError("The shape list does not fit the model's input", model.path);
            total *= size;
            sizes.push_back(static_cast<int>(size));
        }
        if (total != input.total())
            ThrowModelError("The shape list does not fit the model's input", model.path);
        input = input.reshape(1, static_cast<int>(sizes.size()), sizes.data());
    }

    std::vector<cv::Mat> outputs;
    {
        Network& network = *m_impl->network;
        const std::lock_guard<std::mutex> lock(network.predicting);
        try {
            network.net.setInput(input);
            network.net.forward(outputs, network.outputs);
        } catch (const std::exception& e) {
            ThrowModelError(std::string("The model cannot predict: ") + e.what(), model.path);
        }
    }

    std::vector<std::vector<float>> tensors;
    tensors.reserve(outputs.size());
    for (cv::Mat& output : outputs) {
        if (output.depth() != CV_32F)
            output.convertTo(output, CV_32F);
        if (!output.isContinuous())
            output = output.clone();
        const float* values = output.ptr<float>();
        tensors.emplace_back(values, values + output.total() * output.channels());
    }
    return tensors;
}

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
