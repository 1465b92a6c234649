#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>

namespace Zelbor {
namespace App {

ILookAndFeelObserver::~ILookAndFeelObserver() = default;

}  // namespace App
}  // namespace Zelbor
