#include <AppFrame/ExternalStimulus/IGateway.h>

namespace Zelbor {
namespace ExternalStimulus {

IGateway::~IGateway() = default;

}  // namespace ExternalStimulus
}  // namespace Zelbor
