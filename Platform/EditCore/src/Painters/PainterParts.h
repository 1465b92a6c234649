#pragma once

#include <EditCore/Effects/IEffectSettings.h>
#include <EditCore/Painters/ISettingsPainter.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/RefCount/SP.h>

#include <string>
#include <typeinfo>

namespace Zelbor {
namespace DovizIded {
namespace PainterParts {

using Serializer = SP<RudidUtil::ISerializer>;
using ConstSerializer = SP<const RudidUtil::ISerializer>;

// other as a painter of the class of self; std::bad_cast when its class is another one (a class derived
// from the class of self too).
template <class T>
const T& SameClass(const T& self, const ISettingsPainter& other)
{
    if (typeid(self) != typeid(other))
        throw std::bad_cast();
    return dynamic_cast<const T&>(other);
}

// Keys several painters store their effects package and item under.
extern const std::string KEY_PACKAGE_NAME;
extern const std::string KEY_ITEM_NAME;

// Two effect-settings pointers hold equal settings: both null, or objects that compare equal.
bool SameEffect(const IEffectSettings::ConstPtr& a, const IEffectSettings::ConstPtr& b);

// An effect-settings object under key, named by its class id; nothing for null.
void WriteEffect(const Serializer& serializer, const std::string& key,
                 const IEffectSettings::ConstPtr& effect);
// A new object of the class the node under key names, read from the node; null when the key holds no
// effect. DovizIdedException for a class id without an effect-settings class.
void ReadEffect(const ConstSerializer& serializer, const std::string& key, IEffectSettings::Ptr& effect);

}  // namespace PainterParts
}  // namespace DovizIded
}  // namespace Zelbor

// The members every painter class that can be created defines alike: its class id, Create, Clone and
// GetClassId.
#define ZELBOR_DEFINE_PAINTER_CLASS(Class, classId)     \
    const std::string Class::CLASS_ID = classId;        \
    SP<Class> Class::Create()                           \
    {                                                   \
        return SP<Class>(new Class());                  \
    }                                                   \
    ISettingsPainter::Ptr Class::Clone() const          \
    {                                                   \
        return ISettingsPainter::Ptr(new Class(*this)); \
    }                                                   \
    const std::string& Class::GetClassId() const        \
    {                                                   \
        return CLASS_ID;                                \
    }
