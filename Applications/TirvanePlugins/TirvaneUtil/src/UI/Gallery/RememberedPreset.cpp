/*
 * Keeps the settings of a preset as serialized text in the settings store and lays them over a
 * record later. Stored text is written with NEW_ID, and a record is given NEW_ID again after
 * reading, so it doesn't take over the id of the record that was stored.
 */
#include <TirvaneUtil/UI/Gallery/RememberedPreset.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <EditCore/Shapes/ShapeInfoBase.h>

#include <FormatInfo/Serialization/SerializerString.h>

#include <boost/exception/diagnostic_information.hpp>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {

void ReadRememberedPreset(App::ISettingsManager& store, const std::string& key,
                          DovizIded::ShapeInfoBase& record)
{
    const std::string text = store.GetString(key, std::string());
    if (text.empty())
        return;
    try {
        // Reading goes into a clone, so text that fails halfway leaves the caller's record as it
        // was. The unreadable key is then removed, so the next read finds nothing and returns
        // early.
        const DovizIded::ShapeInfoBase::Ptr remembered = record.Clone();
        remembered->Deserialize(RudidUtil::SerializerString::Create(text));
        record = *remembered;
    } catch (...) {
        LOG(WARNING) << "The remembered settings " << key
                     << " are unreadable and dropped: " << boost::current_exception_diagnostic_information();
        store.RemoveKey(key);
    }
    record.id = DovizIded::ShapeInfoBase::NEW_ID;
}

void RememberPreset(App::ISettingsManager& store, const std::string& key,
                    const DovizIded::ShapeInfoBase& record)
{
    const DovizIded::ShapeInfoBase::Ptr remembered = record.Clone();
    remembered->id = DovizIded::ShapeInfoBase::NEW_ID;
    const SP<RudidUtil::SerializerString> writer = RudidUtil::SerializerString::Create();
    remembered->Serialize(writer);
    store.SetString(key, writer->ToString());
}

}  // namespace Tirvane
}  // namespace Zelbor
