/*
 * Switches a paint tool to a temporary mode for one scope and, on the way out, to the restored
 * mode the caller names, not the mode found at the start; a null tool skips both switches.
 */
#include <TirvaneRotate/UI/PaintModeGuard.h>

#include <TirvaneUtil/DrawingTools/IPaintTool.h>
#include <TirvaneUtil/Utils/LoggedCall.h>

namespace Zelbor {
namespace Tirvane {

PaintModeGuard::PaintModeGuard(const std::shared_ptr<IPaintTool>& paintTool, const std::string& temporaryMode,
                               const std::string& restoredMode)
    : m_paintTool(paintTool), m_restoredMode(restoredMode)
{
    if (m_paintTool)
        m_paintTool->ActivateMode(temporaryMode);
}

PaintModeGuard::~PaintModeGuard()
{
    if (m_paintTool)
        LoggedCall("The paint mode could not be restored",
                   [this] { m_paintTool->ActivateMode(m_restoredMode); });
}

}  // namespace Tirvane
}  // namespace Zelbor
