#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>

namespace Zelbor {
namespace App {

ILookAndFeelManager::~ILookAndFeelManager() = default;

}  // namespace App
}  // namespace Zelbor
