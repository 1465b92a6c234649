#pragma once

#include <TirvaneRotate/TirvaneRotateExport.h>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;

// Activates a temporary paint mode for its lifetime and a chosen mode at its end, also when the scope
// is left by an exception.
class TIRVANEROTATE_EXPORT PaintModeGuard
{
public:
    PaintModeGuard(const std::shared_ptr<IPaintTool>& paintTool, const std::string& temporaryMode,
                   const std::string& restoredMode);
    ~PaintModeGuard();

    PaintModeGuard(const PaintModeGuard&) = delete;
    PaintModeGuard& operator=(const PaintModeGuard&) = delete;

private:
    std::shared_ptr<IPaintTool> m_paintTool;
    std::string m_restoredMode;
};

}  // namespace Tirvane
}  // namespace Zelbor
