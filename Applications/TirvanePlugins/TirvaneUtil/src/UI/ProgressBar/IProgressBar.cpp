#include <TirvaneUtil/UI/ProgressBar/IProgressBar.h>

namespace Zelbor {
namespace Tirvane {

IProgressBar::~IProgressBar() = default;

}  // namespace Tirvane
}  // namespace Zelbor
