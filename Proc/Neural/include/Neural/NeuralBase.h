#pragma once

#include <Neural/DownloadableResourse.h>
#include <Neural/NeuralExport.h>
#include <Neural/NeuralResult.h>
#include <Neural/SettingsNeural.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>
#include <BaseRuntime/RefCount/SP.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace Neural {

class DeepNeuralModel;

// The base of the detectors: one model and the runtime's resizer and colour-space converter, which
// bring a frame to the model's input size and pixel format (GRAY8 for one channel, BGR24 for three)
// before it predicts. A model whose file fixes its input size is fed that size, and each output plane of
// that size comes back scaled (by area) to the settings' width x height. One object serves one thread at
// a time.
class NEURAL_EXPORT NeuralBase : public virtual IRefCountable
{
public:
    explicit NeuralBase(const SP<const IEffectFactory>& effectFactory);
    ~NeuralBase() override;
    NeuralBase(const NeuralBase&) = delete;
    NeuralBase& operator=(const NeuralBase&) = delete;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    // Builds the model and configures the converter, unless the settings equal the held ones (inputShape
    // apart). When the model cannot be built (NeuralException, code 2, the inference layer's text) the
    // held settings and model stay, so the same settings are tried again next time.
    void SetSettings(const SettingsNeural& settings);

    // The model's output tensors in the model's order for the frame; the caller's frame stays. Throws
    // NeuralException (code 2) when no model is built.
    std::vector<std::vector<float>> ProcessImpl(SP<IDataVideo>& frame);

    // The detector's result, owned by the caller. The base has none: std::runtime_error.
    virtual NeuralResult* Process(SP<IDataVideo>& frame);

    // The item's model file in the downloaded libraries; NeuralException (code 1, TagFilename the path)
    // when it is not there.
    static std::string GetModelPath(DownloadableResourse::Item item);

protected:
    const SettingsNeural& GetSettings() const { return m_settings; }

private:
    RefCountImpl m_refCount;
    SP<IOneInputEffectVideo> m_resizer;
    SP<IOneInputEffectVideo> m_converter;
    std::unique_ptr<DeepNeuralModel> m_model;
    SettingsNeural m_settings;
};

}  // namespace Neural
}  // namespace Proc
}  // namespace Zelbor
