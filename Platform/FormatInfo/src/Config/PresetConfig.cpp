/*
 * Feeds a preset configuration into a parser and keeps the user's own preset data in QSettings.
 * For a group parser, Apply passes on the editor settings, then each enabled group, then the
 * stored user data; other parsers get the BaseConfig handling. SavePresetsInfo writes the data
 * that a later Apply loads, and the two meet through the key built by StoreKey.
 */
#include <FormatInfo/Config/PresetConfig.h>

#include <FormatInfo/Config/IParserConfigGroup.h>
#include <FormatInfo/Serialization/ISerializableBase.h>
#include <FormatInfo/Serialization/SerializerString.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/JsonException.h>

#include <QSettings>
#include <QString>

#include <glog/logging.h>
#include <boost/exception/diagnostic_information.hpp>

#include <utility>

namespace Zelbor {
namespace RudidUtil {
namespace Config {
namespace {

const std::string SETTINGS_EDITORS_KEY = "settingsEditors";
const std::string GROUPS_KEY = "groups";
const std::string ENABLED_KEY = "enabled";
const QString PRESETS_INFO_KEY = QStringLiteral("PresetsInfo");

// For className "Foo" the key is "Foo/PresetsInfo". Loading and saving both build it here, so a
// change orphans data that is already stored.
QString StoreKey(const std::string& className)
{
    return QString::fromStdString(className) + QLatin1Char('/') + PRESETS_INFO_KEY;
}

// The stored user data of className; an empty node when nothing (readable) is stored.
SP<const ISerializer> LoadPresetsInfo(const std::string& className)
{
    const QByteArray text = QSettings().value(StoreKey(className)).toString().toUtf8();
    try {
        return SerializerString::Create(std::string(text.constData(), static_cast<std::size_t>(text.size())));
    } catch (const Core::JsonException& e) {
        LOG(WARNING) << "Stored presets of " << className << " are unreadable: " << e.what();
    }
    return SerializerString::Create();
}

}  // namespace

PresetConfig::PresetConfig(std::string className) : m_className(std::move(className)) {}

PresetConfig::~PresetConfig() = default;

void PresetConfig::Apply(IParserConfigBase& parser, const SP<const ISerializer>& config)
{
    auto* groupParser = dynamic_cast<IParserConfigGroup*>(&parser);
    if (!groupParser) {
        BaseConfig::Apply(parser, config);
        return;
    }

    groupParser->ParseAdditionalInfo(config->GetCollection(SETTINGS_EDITORS_KEY));
    if (const SP<const ISerializerCollection> groups = config->GetCollection(GROUPS_KEY)) {
        for (std::size_t i = 0; i < groups->Count(); ++i) {
            const SP<const ISerializer> group = groups->At(i);
            // A group that lacks the key counts as enabled; only an explicit false value skips it.
            if (!group->ReadBool(ENABLED_KEY, true))
                continue;
            // A group without a name is still parsed, under an empty name.
            groupParser->ParseGroup(group->ReadString(Settings::EffectInfo::KEY_NAME, std::string()),
                                    group->GetCollection(Settings::ConfigData::ITEMS), group);
        }
    }
    // Runs after the groups, so the parser has seen the configured ones before the user data
    // arrives.
    groupParser->ParseAdditionalInfo(LoadPresetsInfo(m_className));
}

bool PresetConfig::SavePresetsInfo(const std::string& className, const ISerializableBase& data)
{
    try {
        const SP<SerializerString> writer = SerializerString::Create();
        // Serialization finishes before the settings are touched, so an exception here leaves the
        // previously stored text in place.
        data.Serialize(writer);
        QSettings settings;
        settings.setValue(StoreKey(className), QString::fromStdString(writer->ToString()));
        // setValue only changes the value in memory; sync forces the write, so that status can
        // report a failure.
        settings.sync();
        if (settings.status() != QSettings::NoError) {
            LOG(ERROR) << "Cannot store presets of " << className;
            return false;
        }
    } catch (const std::exception& e) {
        LOG(ERROR) << "Cannot store presets of " << className << ": " << boost::diagnostic_information(e);
        return false;
    }
    return true;
}

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
