#pragma once

#include <NetFx/NetFxExport.h>

#include <NetInference/DeepNeuralModel.h>

#include <PictureParams/BaseSettingsDeepNeuralModel.h>
#include <PictureParams/ImplRudidNames.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/PixelFormats/PixFmtDescription.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/Settings.h>
#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/EffectException.h>
#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

namespace Zelbor {
namespace Proc {
namespace NN {

// The model file a neural effect's settings name, as long as it lies in the downloaded libraries;
// ImageFxException (code 2, "Cannot find neuromodel file", TagFilename the path) otherwise.
NETFX_EXPORT std::string GetModelPath(const std::string& path);

// The model the settings describe, its file resolved by GetModelPath (code 2 when missing or outside the
// libraries); ImageFxException code 3 with the inference layer's text when it cannot be built.
NETFX_EXPORT std::unique_ptr<Neural::DeepNeuralModel> LoadModel(const BaseSettingsDeepNeuralModel& settings);

// The colour-space converter settings that bring a frame to BGR24 for three channels, GRAY8 otherwise.
inline SettingsColorspaceConverter ConverterSettings(int channels)
{
    SettingsColorspaceConverter settings({channels == 3 ? PIX_FMT_BGR24 : PIX_FMT_GRAY8}, true);
    settings.SetPadColor(0, 0, 0);
    return settings;
}

// The base of the neural effects: the settings S, both factories, the colour-space converter of the
// model's pixel format, the model (empty until the effect loads one) and the processed-frame count.
// Process checks the settings and runs ProcessImpl; a run that completes is counted.
template <class S>
class DeepNeuralBase : public virtual IOneInputEffectVideo
{
public:
    DeepNeuralBase(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : m_effectFactory(std::move(effectFactory)), m_frameFactory(std::move(frameFactory))
    {
        m_converter = m_effectFactory->CreateOneInputEffect(SettingsColorspaceConverter::CLASS_ID,
                                                            ImplNames::DEFAULT, nullptr);
        m_converter->SetSettings(ConverterSettings(1));
    }

    // EffectException "Settings required" for settings that are not valid; the frame and the count stay.
    void Process(SP<IDataVideo>& frame) override
    {
        if (!IsSettingsValid())
            BOOST_THROW_EXCEPTION(AddStack(EffectException("Settings required")));
        if (ProcessImpl(frame))
            ++m_processedCount;
    }

    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    // Default settings; the model, the sub-effects and the count stay.
    void Reset() override { m_settings = S(); }

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    const Settings& GetSettingsBase() const override { return m_settings; }
    void SetSettings(const Core::Property&) override {}

    // std::bad_cast for settings of another class.
    void SetSettings(const Settings& settings) override { SetSettings(dynamic_cast<const S&>(settings)); }

    virtual void SetSettings(const S& settings)
    {
        if (m_settings == settings)
            return;
        Reset();
        m_settings = settings;
    }

    // "GetStatistic" with the duration and the processed count, the effect's name under IMPL_NAME.
    Core::Property GetStatistic() const override
    {
        Core::Property statistic = Core::MakeStatistics("GetStatistic", m_duration, m_processedCount);
        statistic.SetChildT(Core::PerformanceTimer::IMPL_NAME, S::CLASS_ID + "_" + ImplRudidNames::NN);
        UpdateStatistic(statistic);
        return statistic;
    }

    virtual void UpdateStatistic(Core::Property&) const {}

protected:
    // The effect's own work on the frame; false for a run that stopped before its end (not counted).
    virtual bool ProcessImpl(SP<IDataVideo>& frame) = 0;
    virtual bool IsSettingsValid() const = 0;

    S m_settings;
    const SP<const IEffectFactory> m_effectFactory;
    const SP<const IFactoryDataVideo> m_frameFactory;
    SP<IOneInputEffectVideo> m_converter;
    std::unique_ptr<Neural::DeepNeuralModel> m_model;
    std::int64_t m_duration = 0;
    std::uint64_t m_processedCount = 0;
};

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
