#include <AppFrame/Actions/IHotkeyEditor.h>

namespace Zelbor {
namespace App {

IHotkeyEditor::~IHotkeyEditor() = default;

}  // namespace App
}  // namespace Zelbor
