/*
 * Supplies the defaults a parser config inherits: the class id "config" and a Serialize that
 * leaves the serializer it is given untouched.
 */
#include <FormatInfo/Config/IParserConfigBase.h>

namespace Zelbor {
namespace RudidUtil {
namespace Config {

IParserConfigBase::~IParserConfigBase() = default;

const std::string& IParserConfigBase::GetClassId() const
{
    static const std::string CLASS_ID = "config";
    return CLASS_ID;
}

void IParserConfigBase::Serialize(const SP<ISerializer>& /*serializer*/) const {}

}  // namespace Config
}  // namespace RudidUtil
}  // namespace Zelbor
