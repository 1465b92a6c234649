#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Helpers/HelperSettings.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {

// The part every effect-settings class shares: the reference count, the implementation name and the
// helper record. The typed part over a processing-settings class is EffectSettingsImpl.
class EDITCORE_EXPORT EffectSettings : public virtual IEffectSettings
{
public:
    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    const std::string& GetImplName() const override;
    void SetImplName(const std::string& implName);

    HelperSettings& HelperSetting() override;
    const HelperSettings& HelperSetting() const override;
    HelperSettings& GetHelperSettings() { return m_helperSettings; }
    const HelperSettings& GetHelperSettings() const { return m_helperSettings; }

    int GetInputType() const override;
    bool IsEmpty() const override;
    bool IsAdditive() const override;

    // The implementation name and the helper record, each written only when it is not the default.
    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

    // Appends the pointers of from to to, in order: the objects are shared, not copied.
    template <class From, class To>
    static void CopyList(const std::vector<SP<From>>& from, std::vector<SP<To>>& to)
    {
        to.insert(to.end(), from.begin(), from.end());
    }

protected:
    // A fresh count, an empty implementation name and a default helper record.
    EffectSettings();
    // A fresh count; the implementation name and the helper record are copied.
    EffectSettings(const EffectSettings& other);
    EffectSettings& operator=(const EffectSettings&) = delete;
    ~EffectSettings() override;

private:
    RefCountImpl m_refCount;
    std::string m_implName;
    HelperSettings m_helperSettings;
};

}  // namespace DovizIded
}  // namespace Zelbor
