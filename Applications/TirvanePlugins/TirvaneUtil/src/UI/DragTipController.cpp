/*
 * Keeps a single on/off flag for its callers; setting it has no further effect here.
 */
#include <TirvaneUtil/UI/DragTipController.h>

namespace Zelbor {
namespace Tirvane {

DragTipController::DragTipController() = default;

DragTipController::~DragTipController() = default;

void DragTipController::SetEnabled(bool enabled)
{
    m_enabled = enabled;
}

bool DragTipController::IsEnabled() const
{
    return m_enabled;
}

}  // namespace Tirvane
}  // namespace Zelbor
