#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <FormatInfo/Config/IParserConfigBase.h>
#include <FormatInfo/Serialization/ISerializerCollection.h>

#include <functional>

namespace Zelbor {
namespace Tirvane {

// Hands the "items" collection of a downloaded resource configuration to a callback. A configuration
// without "items" throws Core::JsonException ("Not all required nodes are found in config").
class TIRVANEUTIL_EXPORT ResourceParser : public RudidUtil::Config::IParserConfigBase
{
public:
    using Callback = std::function<void(const SP<const RudidUtil::ISerializerCollection>& items)>;

    explicit ResourceParser(Callback callback);
    ~ResourceParser() override;

    void Serialize(const SP<RudidUtil::ISerializer>& serializer) const override;
    void Deserialize(const SP<const RudidUtil::ISerializer>& serializer) override;

private:
    Callback m_callback;
};

}  // namespace Tirvane
}  // namespace Zelbor
