#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <EditCore/Tools/IToolsId.h>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;

// A tool plug-in's panel: its tool id and the paint-mode switchboard it activates its modes through.
class TIRVANEUTIL_EXPORT IToolWidget
{
public:
    virtual DovizIded::IToolsId::Value GetId() const = 0;
    // std::logic_error when the switchboard is gone.
    virtual std::shared_ptr<IPaintTool> GetPaintTool() const = 0;
    virtual ~IToolWidget();
};

}  // namespace Tirvane
}  // namespace Zelbor
