#include "OperationCreators.h"
#include "PlaneMats.h"

#include <MediaCore/Effects/IOneInputEffectVideo.h>
#include <MediaCore/Settings/Settings.h>
#include <PictureParams/SettingsEffectBlurMotion.h>
#include <PictureParams/SettingsEffectDetailsEnhanceEx.h>
#include <PictureParams/SettingsEffectDreamscope.h>
#include <PictureParams/SettingsEffectFloodFill.h>

#include <BaseRuntime/Property/Property.h>
#include <BaseRuntime/Property/Statistics.h>
#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <memory>
#include <typeinfo>

namespace Zelbor {
namespace RuntimeFx {
namespace Operations {
namespace {

// The settings an unavailable effect starts with: only the class identifier; they equal nothing.
class IdentifierSettings : public Proc::Settings
{
public:
    explicit IdentifierSettings(std::string classId) : m_classId(std::move(classId)) {}

    const std::string& GetClassId() const override { return m_classId; }
    Proc::Settings* Clone() const override { return new IdentifierSettings(*this); }
    bool IsEqualTo(const Proc::Settings&) const override { return false; }

private:
    std::string m_classId;
};

// An effect that presets or the editing core name but that this runtime does not provide. It takes
// any settings of its class identifier (std::bad_cast for another) and throws EffectException
// "<identifier> not available" for every frame, so that nothing passes for processed.
class Unavailable : public Proc::IOneInputEffectVideo
{
public:
    explicit Unavailable(const std::string& classId) : m_initial(classId), m_settings(m_initial.Clone()) {}

    Core::Property GetSettings() const override { return Core::Property(std::string()); }
    void SetSettings(const Core::Property&) override {}
    void Reset() override { m_settings.reset(m_initial.Clone()); }
    Core::Property GetStatistic() const override { return Core::MakeStatistics("GetStatistic", 0, 0); }
    void SetSettings(const Proc::Settings& settings) override
    {
        if (settings.GetClassId() != m_initial.GetClassId())
            throw std::bad_cast();
        m_settings.reset(settings.Clone());
    }
    const Proc::Settings& GetSettingsBase() const override { return *m_settings; }
    void UpdateFormatCodec(SP<Conf::IFormatCodecVideo>&) override {}

    void Process(SP<Proc::IDataVideo>&) override
    {
        ThrowEffectError(m_initial.GetClassId() + " not available");
    }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    const IdentifierSettings m_initial;
    std::unique_ptr<Proc::Settings> m_settings;
    RefCountImpl m_refCount;
};

}  // namespace

OneInputEffect CreateUnavailable(const std::string& classId, EffectFactoryRef, FrameFactoryRef)
{
    return OneInputEffect(new Unavailable(classId));
}

const std::vector<std::string>& GetUnavailableEffectIds()
{
    // Settings classes that no effect library reads and the extended details of the filter presets.
    static const std::vector<std::string> ids = {
        Proc::SettingsEffectBlurMotion::CLASS_ID,
        Proc::SettingsEffectDetailsEnhanceEx::CLASS_ID,
        Proc::SettingsEffectDreamscope::CLASS_ID,
        Proc::SettingsEffectFloodFill::CLASS_ID,
    };
    return ids;
}

}  // namespace Operations
}  // namespace RuntimeFx
}  // namespace Zelbor
