#pragma once

#include <TirvanePluginsInt/RudidPluginItem.h>

#include <EditCore/Tools/IToolsId.h>

namespace Zelbor {
namespace Tirvane {

// Takes the tools' panel factories (the tool-panel stack).
class ITabPanelRegistrator
{
public:
    virtual void RegisterRudidPluginItem(const RudidPluginItem& item) = 0;
    virtual void RegisterDefaultTabPanel(DovizIded::IToolsId::Value toolId) = 0;
    virtual ~ITabPanelRegistrator() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
