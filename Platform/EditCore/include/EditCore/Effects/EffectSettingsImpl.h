#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Effects/EffectSettings.h>
#include <EditCore/Serialization/SerializerHelper.h>

#include <MediaCore/Settings/Settings.h>

#include <type_traits>
#include <typeinfo>
#include <utility>

namespace Zelbor {
namespace DovizIded {

namespace Detail {

template <class P, class = void>
struct HasIsEmpty : std::false_type
{
};

template <class P>
struct HasIsEmpty<P, std::void_t<decltype(std::declval<const P&>().IsEmpty())>> : std::true_type
{
};

}  // namespace Detail

// The effect-settings object of one processing-settings class P; F is the final class built on it. It
// holds one P value.
//
// - Clone copies the object as an F (std::bad_cast when it is not one).
// - SetEffectSettings takes a P (std::bad_cast for a value of another class, nothing changed).
// - Add takes an F (std::bad_cast otherwise) and hands it to the typed Add, which does nothing unless F
//   makes the effect additive.
// - operator== with an IEffectSettings answers false when the other wraps a value of another class id,
//   otherwise compares it as an F (std::bad_cast when it is not one) with the typed operator==, which
//   compares the P values.
// - IsEmpty answers P's own IsEmpty where P has one, false otherwise.
// - Serialize and Deserialize write the EffectSettings part, then the P value through its reflection.
template <class P, class F>
class EDITCORE_EXPORT EffectSettingsImpl : public EffectSettings
{
public:
    using SettingsType = P;

    EffectSettingsImpl() = default;
    explicit EffectSettingsImpl(const P& settings) : m_settings(settings) {}
    EffectSettingsImpl(const EffectSettingsImpl& other) = default;
    ~EffectSettingsImpl() override = default;

    IEffectSettings::Ptr Clone() const override
    {
        return IEffectSettings::Ptr(new F(dynamic_cast<const F&>(*this)));
    }

    Proc::Settings& GetEffectSettingsRef() override { return m_settings; }
    const Proc::Settings& GetEffectSettingsRef() const override { return m_settings; }
    P& GetSettings() { return m_settings; }
    const P& GetSettings() const { return m_settings; }

    bool IsEmpty() const override
    {
        if constexpr (Detail::HasIsEmpty<P>::value)
            return m_settings.IsEmpty();
        else
            return false;
    }

    void SetEffectSettings(const Proc::Settings& settings) override
    {
        m_settings = dynamic_cast<const P&>(settings);
    }

    void Add(const IEffectSettings& other) override { Add(dynamic_cast<const F&>(other)); }
    virtual void Add(const F&) {}

    bool operator==(const IEffectSettings& other) const override
    {
        if (other.GetEffectSettingsRef().GetClassId() != P::CLASS_ID)
            return false;
        return *this == dynamic_cast<const F&>(other);
    }
    virtual bool operator==(const F& other) const { return m_settings == other.GetSettings(); }

    const std::string& GetClassId() const override { return P::CLASS_ID; }

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override
    {
        EffectSettings::Serialize(serializer);
        CoreUtil::SerializerHelper::SerializeSettingsReflection(serializer, m_settings);
    }

    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        EffectSettings::Deserialize(serializer);
        CoreUtil::SerializerHelper::DeserializeSettingsReflection(serializer, m_settings);
    }

private:
    P m_settings;
};

}  // namespace DovizIded
}  // namespace Zelbor
