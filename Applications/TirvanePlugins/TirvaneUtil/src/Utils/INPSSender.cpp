#include <TirvaneUtil/Utils/INPSSender.h>

namespace Zelbor {
namespace Tirvane {

INPSSender::~INPSSender() = default;

}  // namespace Tirvane
}  // namespace Zelbor
