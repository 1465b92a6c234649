#include <EditCore/Events/IEncodeRequest.h>

namespace Zelbor {
namespace DovizIded {

IEncodeRequest::~IEncodeRequest() = default;

}  // namespace DovizIded
}  // namespace Zelbor
