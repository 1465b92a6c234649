/*
 * Turns the images config into a list of BackgroundImage entries, in config order, which the
 * library widget reads through Images(). Each Deserialize call starts a new list; a config without
 * its item collection raises an exception, while an entry with an unsuitable name is just dropped.
 */
#include <TirvaneBackgroundRemove/UI/ImageLibrary/ImagesConfigParser.h>

#include <TirvaneUtil/DownloadingUtil/DownloadableResource.h>

#include <FormatInfo/Serialization/ISerializer.h>
#include <FormatInfo/Settings/SettingsKeys.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

const std::string IMAGE_NAME = "name";
const std::string HIDDEN = "hidden";
const std::string LOCALE = "locale";

}  // namespace

ImagesConfigParser::~ImagesConfigParser() = default;

// Names end up in object names, style sheet selectors and preview paths, so special characters
// must not get through.
bool ImagesConfigParser::IsPlainName(const QString& name)
{
    return DownloadableResource::IsSimpleName(name);
}

void ImagesConfigParser::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    m_images.clear();
    // A null serializer is treated like a missing collection and ends in the same exception, with
    // the list already emptied.
    const SP<const RudidUtil::ISerializerCollection> items =
        serializer ? serializer->GetCollection(RudidUtil::Settings::ConfigData::ITEMS)
                   : SP<const RudidUtil::ISerializerCollection>();
    if (!items) {
        Core::JsonException error;
        error << Core::JsonException::TagParseError("Not all required nodes are found in config");
        BOOST_THROW_EXCEPTION(AddStack(error));
    }
    for (std::size_t index = 0; index < items->Count(); ++index) {
        const SP<const RudidUtil::ISerializer> item = items->At(index);
        BackgroundImage image;
        image.name = QString::fromStdString(item->ReadString(IMAGE_NAME, std::string()));
        image.hidden = item->ReadBool(HIDDEN, false);
        // An empty locale makes the picture available to random picks in any interface language.
        image.locale = QString::fromStdString(item->ReadString(LOCALE, std::string()));
        // One bad name costs only its own entry; the loop goes on with the rest.
        if (!IsPlainName(image.name)) {
            LOG(WARNING) << "A background image with the name \"" << image.name.toStdString()
                         << "\" is skipped: only letters, digits, '_' and '-' are allowed";
            continue;
        }
        m_images.push_back(image);
    }
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
