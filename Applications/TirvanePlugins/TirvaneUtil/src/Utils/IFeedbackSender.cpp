#include <TirvaneUtil/Utils/IFeedbackSender.h>

namespace Zelbor {
namespace Tirvane {

IFeedbackSender::~IFeedbackSender() = default;

}  // namespace Tirvane
}  // namespace Zelbor
