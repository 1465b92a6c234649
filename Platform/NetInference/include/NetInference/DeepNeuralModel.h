#pragma once

#include <NetInference/NetInferenceExport.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

// A neural network read from a model file and run on 8-bit pictures.
//
// A model file (".dat") holds an ONNX model, read with OpenCV's dnn module; it must lie inside the
// "libraries" folder of the downloadable resources (<application data>/<product version>/resources/
// libraries, links resolved), since model paths come from settings and project files. A network is built
// once per model file (path, size, modification time) and arguments and shared by the objects made for
// them through a small cache, which keeps the least recently used networks nobody holds up to a bound;
// a rewritten file builds anew. A shared network predicts for one caller at a time, so objects may be
// used on different threads. OpenCV's thread count is the process's: the processing runtime sets it to
// its CPU budget when it starts, building a model leaves it.
//
// Input: a picture of width x height pixels of channels bytes (GRAY8, or BGR24 interleaved), rows
// stride bytes apart, becomes a tensor of 1 x channels x height x width. The three colour channels go
// in as red, green, blue: channel 0 of the model is the picture's red, and channel 0 of an output
// picture is written back as red (the third byte of a BGR pixel), so that a model that passes its
// input through does not swap colours. Samples are scaled by the flag:
//   flag true:  x / 255, full intensity is 1.0;
//   flag false: (x - 127.5) / 128, from about -1 to 1.
// A non-empty shape list gives the input tensor another shape of the same number of values.
//
// Input size: a model file whose picture input declares its height and width runs at that size only;
// GetInputWidth and GetInputHeight then give it instead of the constructor's, and the caller scales its
// pictures to it. Other models run at the constructor's size.
//
// Output: every output of the model, in the order the model lists them, each as its values in row-major
// order (planar, channel after channel, for pictures).
class NETINFERENCE_EXPORT DeepNeuralModel
{
public:
    enum FrameWork : int
    {
        Onnx = 0,
    };

    // channels 1 or 3; width and height from 1 to 65536. Throws InferenceException (a std::exception)
    // when the file is missing, lies outside the libraries, or holds no model OpenCV can build, and for
    // other arguments or frameworks.
    DeepNeuralModel(const std::string& path, int channels, int width, int height, bool flag,
                    FrameWork framework);
    ~DeepNeuralModel();
    DeepNeuralModel(const DeepNeuralModel&) = delete;
    DeepNeuralModel& operator=(const DeepNeuralModel&) = delete;

    // Throws InferenceException for a null picture, a stride shorter than a row, a shape list whose
    // values do not multiply to the input's size, and when the network cannot run.
    std::vector<std::vector<float>> Predict(const std::uint8_t* data, int stride,
                                            std::vector<unsigned long> shape);

    // The size of the pictures Predict reads: the file's own when it fixes one, else the constructor's.
    int GetInputWidth() const;
    int GetInputHeight() const;
    bool HasFixedSize() const;

    // Networks built in this process so far; models of one file and arguments build one.
    static std::uint64_t GetNetworksBuilt();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
