/*
 * Looks up the "items" collection of a serialized configuration and hands it, not yet interpreted,
 * to the callback given at construction. It works in one direction only: Serialize writes nothing.
 */
#include <TirvaneUtil/DownloadingUtil/ResourceParser.h>

#include <FormatInfo/Serialization/ISerializer.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/JsonException.h>

#include <utility>

namespace Zelbor {
namespace Tirvane {

namespace {
const std::string ITEMS = "items";
}  // namespace

ResourceParser::ResourceParser(Callback callback) : m_callback(std::move(callback)) {}

ResourceParser::~ResourceParser() = default;

void ResourceParser::Serialize(const SP<RudidUtil::ISerializer>& serializer) const {}

void ResourceParser::Deserialize(const SP<const RudidUtil::ISerializer>& serializer)
{
    const SP<const RudidUtil::ISerializerCollection> items =
        serializer ? serializer->GetCollection(ITEMS) : SP<const RudidUtil::ISerializerCollection>();
    // A null serializer and a missing collection end the same way, in a JsonException, so the
    // callback never receives a null collection.
    if (!items) {
        Core::JsonException error;
        error << Core::JsonException::TagParseError("Not all required nodes are found in config");
        BOOST_THROW_EXCEPTION(AddStack(error));
    }
    m_callback(items);
}

}  // namespace Tirvane
}  // namespace Zelbor
