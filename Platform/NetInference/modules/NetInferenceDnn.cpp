// Networks of model files built and run with OpenCV's dnn module, in a module of its own: the library
// opens it the first time a model is made, so that OpenCV's dnn module and the protocol-buffer library
// are not loaded before.
#include "DnnModule.h"
#include "NetworkCache.h"
#include "OnnxOutputNames.h"

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
#include <opencv2/imgproc.hpp>

#include <QFile>
#include <QString>

#include <exception>
#include <limits>
#include <mutex>
#include <utility>

namespace {

using namespace Zelbor::Proc::Neural;

constexpr int MAX_SIDE = 65536;
// Protocol buffers stop at 2 GB.
constexpr qint64 MAX_MODEL_BYTES = std::numeric_limits<int>::max();

std::vector<char> ReadModelFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        ThrowModelError("Cannot read the model file", path);
    if (file.size() <= 0 || file.size() > MAX_MODEL_BYTES)
        ThrowModelError("The model file has no model", path);
    std::vector<char> bytes(static_cast<std::size_t>(file.size()));
    // A short read is an error, since the rest of the buffer would still hold zeros and be parsed
    // as part of the model.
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
    // An empty list means the reader found no names or met damaged bytes, so OpenCV's own list is
    // used.
    if (network->outputs.empty())
        network->outputs = network->net.getUnconnectedOutLayersNames();
    if (network->outputs.empty())
        ThrowModelError("The model has no outputs", path);

    // A picture input of 1 x C x H x W whose H and W the file gives runs at that size only.
    const std::vector<std::int64_t> shape = OnnxInputShape(bytes.data(), bytes.size());
    // Both sides are taken or neither: 1 x 3 x 224 x 320 fixes height 224 and width 320, while 1 x
    // 3 x 224 x 0 leaves both at 0 and the caller's size in force.
    if (shape.size() == 4 && shape[2] > 0 && shape[3] > 0) {
        // Checked while still 64 bits wide, so that the casts below lose nothing.
        if (shape[2] > MAX_SIDE || shape[3] > MAX_SIDE)
            ThrowModelError("The model's input size is unusable", path);
        network->fixedHeight = static_cast<int>(shape[2]);
        network->fixedWidth = static_cast<int>(shape[3]);
    }
    return network;
}

// Copies the facts the library needs next to the shared network, because the library sees Network
// only as a declared type. The returned pointer counts as a holder, which keeps the cache from
// dropping a network in use.
BuiltNetwork Acquire(const NetworkKey& key)
{
    const std::string path = key.path;
    BuiltNetwork built;
    built.network = NetworkCache::Instance().Acquire(key, [&path] { return BuildNetwork(path); });
    built.fixedWidth = built.network->fixedWidth;
    built.fixedHeight = built.network->fixedHeight;
    built.outputs = built.network->outputs.size();
    return built;
}

std::vector<std::vector<float>> Predict(Network& network, const PredictInput& model)
{
    // Only a header over the caller's pixels, with stride as the row step. The const_cast is
    // needed because cv::Mat takes a plain pointer; the pixels are only read.
    const cv::Mat picture(model.height, model.width, model.channels == 1 ? CV_8UC1 : CV_8UC3,
                          const_cast<std::uint8_t*>(model.data), static_cast<std::size_t>(model.stride));
    // The mean is subtracted first and the result scaled: with unitScale 0..255 becomes 0..1,
    // otherwise (v - 127.5) / 128 gives about -0.996 to 0.996.
    const double scale = model.unitScale ? 1.0 / 255.0 : 1.0 / 128.0;
    const cv::Scalar mean = model.unitScale ? cv::Scalar() : cv::Scalar::all(127.5);
    // The empty size keeps the picture's own, and three-channel pictures have their first and
    // third channels swapped.
    cv::Mat input =
        cv::dnn::blobFromImage(picture, scale, cv::Size(), mean, model.channels == 3, false, CV_32F);
    if (!model.shape.empty()) {
        std::vector<int> sizes;
        std::uint64_t total = 1;
        for (const unsigned long size : model.shape) {
            // Dividing what the input holds by the product so far keeps total from overflowing.
            // For an input of 12 values, 1, 2, 2, 3 passes, while 5, 3 stops at the 3 because 12 /
            // 5 is 2.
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
        // Models with equal keys share this net, and setInput leaves state that forward reads, so
        // both calls belong under one lock.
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
        // The copy below walks one pointer range, which needs the values without gaps between
        // rows.
        if (!output.isContinuous())
            output = output.clone();
        const float* values = output.ptr<float>();
        tensors.emplace_back(values, values + output.total() * output.channels());
    }
    return tensors;
}

std::uint64_t NetworksBuilt()
{
    return NetworkCache::Instance().Built();
}

std::vector<std::vector<float>> ScalePlanes(std::vector<std::vector<float>> tensors, int fromWidth,
                                            int fromHeight, int toWidth, int toHeight)
{
    const std::size_t from = static_cast<std::size_t>(fromWidth) * static_cast<std::size_t>(fromHeight);
    const std::size_t to = static_cast<std::size_t>(toWidth) * static_cast<std::size_t>(toHeight);
    for (std::vector<float>& tensor : tensors) {
        // Only the count decides: from 4 x 2 to 2 x 1, a tensor of 24 values is 3 planes and
        // becomes 6 values, while one of 10 stays as it is.
        if (tensor.empty() || tensor.size() % from != 0)
            continue;
        const std::size_t planes = tensor.size() / from;
        std::vector<float> scaled(planes * to);
        for (std::size_t p = 0; p < planes; ++p) {
            const cv::Mat source(fromHeight, fromWidth, CV_32FC1, tensor.data() + p * from);
            cv::Mat target(toHeight, toWidth, CV_32FC1, scaled.data() + p * to);
            // The target already has the size and type asked for, so resize writes straight into
            // scaled instead of allocating a new buffer.
            cv::resize(source, target, target.size(), 0.0, 0.0, cv::INTER_AREA);
        }
        tensor = std::move(scaled);
    }
    return tensors;
}

}  // namespace

// C linkage keeps the name unmangled and default visibility exports it, so that DnnModule can look
// it up by its string.
extern "C" __attribute__((visibility("default"))) const DnnModuleEntries* NetInferenceDnnEntries()
{
    static const DnnModuleEntries entries = {&Acquire, &Predict, &NetworksBuilt, &ScalePlanes};
    return &entries;
}
