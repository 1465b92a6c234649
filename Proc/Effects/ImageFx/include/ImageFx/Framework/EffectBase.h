#pragma once

#include <ImageFx/ImageFxExport.h>

#include <MediaCore/Effects/IEffectFactory.h>
#include <MediaCore/Frames/IFactoryDataVideo.h>
#include <MediaCore/Settings/ImplNames.h>
#include <MediaCore/Settings/Settings.h>

#include <BaseRuntime/Progress/PerformanceTimer.h>
#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/SP.h>

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace Zelbor {
namespace Proc {

namespace Details {

template <class T, class = void>
struct HasIsEmpty : std::false_type
{
};

template <class T>
struct HasIsEmpty<T, std::void_t<decltype(std::declval<const T&>().IsEmpty())>> : std::true_type
{
};

}  // namespace Details

// The base of every effect of this library: I is the effect interface (IOneInputEffectVideo,
// ITwoInputEffectVideo or IVarInputEffectVideo), S the settings class. It keeps both factories, the
// settings (the defaults until SetSettings), and the count of processed frames, and answers the
// settings and statistics queries. Concrete effects embed the reference count.
template <class I, class S>
class IMAGEFX_EXPORT EffectBase : public I
{
public:
    using SettingsType = S;

    EffectBase(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory)
        : EffectBase(std::move(effectFactory), std::move(frameFactory), S())
    {
    }

    // For settings classes without a default value of their own: defaults stand in for it.
    EffectBase(SP<const IEffectFactory> effectFactory, SP<const IFactoryDataVideo> frameFactory,
               const S& defaults)
        : m_effectFactory(std::move(effectFactory)),
          m_frameFactory(std::move(frameFactory)),
          m_defaults(defaults),
          m_settings(defaults)
    {
    }

    // Back to the defaults; the processed count stays.
    void Reset() override { m_settings = m_defaults; }

    Core::Property GetSettings() const override { return Core::Property(std::string()); }

    const Settings& GetSettingsBase() const override { return m_settings; }

    void SetSettings(const Core::Property&) override {}

    // std::bad_cast for settings of another class.
    void SetSettings(const Settings& settings) override { SetSettings(dynamic_cast<const S&>(settings)); }

    // Settings equal to the current ones change nothing; others Reset the effect and are then kept.
    virtual void SetSettings(const S& settings)
    {
        if (m_settings == settings)
            return;
        Reset();
        m_settings = settings;
    }

    // "GetStatistic" with the time and processed count, and the effect's name under IMPL_NAME.
    Core::Property GetStatistic() const override
    {
        Core::Property statistic = Core::MakeStatistics("GetStatistic", m_time, m_processedCount);
        statistic.SetChildT(Core::PerformanceTimer::IMPL_NAME, GetEffectId());
        UpdateStatistic(statistic);
        return statistic;
    }

    // Adds the effect's own entries to GetStatistic's result.
    virtual void UpdateStatistic(Core::Property& statistic) const {}

    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    // The settings class identifier, "_" and the implementation name: the effect's name in traces
    // and statistics.
    static std::string GetEffectId() { return S::CLASS_ID + "_" + ImplNames::ZELBOR; }

protected:
    const S& GetCurrentSettings() const { return m_settings; }
    // For effects that answer with values in their own settings.
    S& GetMutableSettings() { return m_settings; }
    const SP<const IEffectFactory>& GetEffectFactory() const { return m_effectFactory; }
    const SP<const IFactoryDataVideo>& GetFrameFactory() const { return m_frameFactory; }
    std::uint64_t GetProcessedCount() const { return m_processedCount; }

    // A new frame with the format, size, times and extra planes of frame and pixels not yet written: the
    // target of a pass that reads frame and writes every pixel, where a copy would be overwritten at once.
    SP<IDataVideo> CreateFrameLike(const IDataVideo& frame) const
    {
        SP<IDataVideo> result = m_frameFactory->CreateDataVideo(frame.GetPixelFormat(), frame.GetFrameInfo());
        result->SetTime(frame.GetTime());
        result->SetPts(frame.GetPts());
        for (int p = 0; p < IDataVideo::MAX_PLANES; ++p)
            result->SetExtraPlane(p, frame.GetExtraPlane(p));
        return result;
    }
    void CountProcessed() { ++m_processedCount; }

    // Whether the settings ask for no change, so that frames pass untouched: S's IsEmpty when it has
    // one, otherwise never.
    virtual bool IsSettingsEmpty() const
    {
        if constexpr (Details::HasIsEmpty<S>::value)
            return m_settings.IsEmpty();
        else
            return false;
    }

private:
    SP<const IEffectFactory> m_effectFactory;
    SP<const IFactoryDataVideo> m_frameFactory;
    S m_defaults;
    S m_settings;
    std::int64_t m_time = 0;
    std::uint64_t m_processedCount = 0;
};

}  // namespace Proc
}  // namespace Zelbor
