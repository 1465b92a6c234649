/*
 * Gives a requester its own generated UUID as request id when it is constructed.
 */
#include <TirvaneUtil/DownloadingUtil/IValidationRequester.h>

#include <TirvaneUtil/Utils/Helpers.h>

namespace Zelbor {
namespace Tirvane {

IValidationRequester::IValidationRequester() : m_requestId(GenerateUuid()) {}

}  // namespace Tirvane
}  // namespace Zelbor
