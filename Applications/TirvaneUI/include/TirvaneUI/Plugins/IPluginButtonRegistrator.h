#pragma once

#include <TirvaneUI/Plugins/HorizontalAlignment.h>

#include <EditCore/Tools/IToolsId.h>

#include <QString>

namespace Zelbor {
namespace Tirvane {

// Takes the tools' buttons (the tool bar).
class IPluginButtonRegistrator
{
public:
    virtual void RegisterPluginButton(const QString& name, DovizIded::IToolsId::Value toolId,
                                      HorizontalAlignment alignment) = 0;
    virtual void RegisterDefaultPluginButton(DovizIded::IToolsId::Value toolId) = 0;
    virtual ~IPluginButtonRegistrator() = default;
};

}  // namespace Tirvane
}  // namespace Zelbor
