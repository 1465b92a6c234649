#pragma once

#include <EditCore/EditCoreExport.h>

#include <FormatInfo/Serialization/ISerializableBase.h>

#include <BaseRuntime/RefCount/IRefCountable.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
class Settings;
}  // namespace Proc

namespace DovizIded {

class HelperSettings;

// One effect as the document holds it: a processing-settings value (its class id chooses the effect) with
// the core's helper record. GetClassId is the class id of the wrapped value.
//
// Comparing objects of two effects answers false; the typed operations (SetEffectSettings, Add, and
// operator== between objects of one class id) throw std::bad_cast for an object of another class.
class EDITCORE_EXPORT IEffectSettings : public virtual IRefCountable,
                                        public virtual RudidUtil::ISerializableBase
{
public:
    using Ptr = SP<IEffectSettings>;
    using ConstPtr = SP<const IEffectSettings>;
    using List = std::vector<Ptr>;
    using ConstList = std::vector<ConstPtr>;

    // What GetInputType answers: the effect takes the image, or the image and a mask.
    enum InputType : int
    {
        OneInput = 0,
        TwoInputs = 1,
    };

    // Keys of an effect list in serialized form: the collection, and the object in each of its elements.
    static const std::string EFFECTS;
    static const std::string EFFECT;

    ~IEffectSettings() override;

    // A new object of the same class with a copy of the values.
    virtual Ptr Clone() const = 0;
    // The implementation the effect is asked for; empty for the runtime's choice.
    virtual const std::string& GetImplName() const = 0;
    virtual Proc::Settings& GetEffectSettingsRef() = 0;
    virtual const Proc::Settings& GetEffectSettingsRef() const = 0;
    virtual HelperSettings& HelperSetting() = 0;
    virtual int GetInputType() const = 0;
    virtual const HelperSettings& HelperSetting() const = 0;
    // The effect leaves the image as it is, so the core may skip it.
    virtual bool IsEmpty() const = 0;
    // Add merges another object of the class into this one (several turns become one turn).
    virtual bool IsAdditive() const = 0;
    // Copies the values of a settings value of the wrapped class.
    virtual void SetEffectSettings(const Proc::Settings& settings) = 0;
    virtual void Add(const IEffectSettings& other) = 0;
    virtual bool operator==(const IEffectSettings& other) const = 0;
    bool operator!=(const IEffectSettings& other) const { return !(*this == other); }

    // The first object of the list whose class id is classId, or null.
    static Ptr Find(const List& list, const std::string& classId);
    static ConstPtr Find(const ConstList& list, const std::string& classId);
    // The same objects as a list of read-only pointers.
    static ConstList ToConstList(const List& list);
    // A new object with the default values of the effect of a class id (EffectSettingsFactory);
    // DovizIdedException for a class id without an effect-settings class.
    static Ptr CreateEffectSettings(const std::string& classId);
};

}  // namespace DovizIded
}  // namespace Zelbor
