/*
 * Registers the fonts named in a JSON resource with Qt's font database, once per application
 * object. LoadPathForFonts decides whether a load is due, LoadFonts runs the configuration parser,
 * and FontsLoader turns each listed name into a path and registers it. Failures are logged and not
 * reported to the caller.
 */
#include <TirvaneUtil/Utils/EmbeddedFonts.h>

#include <FormatInfo/Config/BaseConfig.h>
#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QFontDatabase>
#include <QPointer>
#include <QString>

#include <exception>
#include <string>

namespace Zelbor {
namespace Tirvane {

namespace {

const std::string RESOURCE_FOLDER = "TirvaneUtil";
const std::string CONFIG_FILENAME = "Fonts-utf8-rudid.json";
const std::string FONTS_FOLDER = "Fonts";
const std::string NAME = "name";

[[noreturn]] void ThrowMissingNodes()
{
    Core::JsonException error;
    error << Core::JsonException::TagParseError("Not all required nodes are found in config");
    BOOST_THROW_EXCEPTION(AddStack(error));
}

// Registers each font the configuration lists.
class FontsLoader : public RudidUtil::Config::IParserConfigBase
{
public:
    ~FontsLoader() override = default;

    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override
    {
        const SP<const RudidUtil::ISerializerCollection> items =
            serializer ? serializer->GetCollection(RudidUtil::Settings::ConfigData::ITEMS)
                       : SP<const RudidUtil::ISerializerCollection>();
        // A null serializer and an absent list end the same way, in the exception that LoadFonts
        // logs.
        if (!items)
            ThrowMissingNodes();
        for (std::size_t index = 0; index < items->Count(); ++index) {
            const SP<const RudidUtil::ISerializer> item = items->At(index);
            // An entry without a name stops the load here: fonts before it stay registered, those
            // after it are not reached.
            if (!item->Has(NAME))
                ThrowMissingNodes();
            const QString path = RudidUtil::Config::BaseConfig::ResourcePath(
                RESOURCE_FOLDER, item->ReadString(NAME, std::string()), FONTS_FOLDER);
            // Qt returns -1 for a font it cannot load; that font is skipped and the rest still
            // load.
            if (QFontDatabase::addApplicationFont(path) < 0)
                VLOG(20) << "Cannot load" << path.toStdString();
        }
    }
};

// One load: a broken list is logged.
bool LoadFonts()
{
    FontsLoader loader;
    try {
        return RudidUtil::Config::BaseConfig().Parse(loader, RESOURCE_FOLDER, CONFIG_FILENAME, true);
    } catch (const std::exception& e) {
        LOG(ERROR) << "The embedded fonts cannot be loaded: " << e.what();
        return false;
    }
}

}  // namespace

void LoadPathForFonts()
{
    // Once per application object: the font database forgets the fonts with the application that
    // registered them, and a process may make another one (the tests do).
    static QPointer<QCoreApplication> loadedFor;
    QCoreApplication* application = QCoreApplication::instance();
    if (application && loadedFor == application)
        return;
    // Set before the load, so a failed one is not repeated for the same application. The QPointer
    // clears itself when the application is destroyed, so a new one at the same address still gets
    // its fonts. With no application the check above never holds, and each call loads.
    loadedFor = application;
    LoadFonts();
}

}  // namespace Tirvane
}  // namespace Zelbor
