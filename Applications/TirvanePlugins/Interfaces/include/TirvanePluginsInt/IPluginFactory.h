#pragma once

#include <TirvanePluginsInt/IRudidPlugin.h>
#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

// The factory that collects the plug-in creators of the tool libraries by name and creates the plug-ins.
class TIRVANEPLUGINSINT_EXPORT IPluginFactory : public virtual IRefCountable
{
public:
    ~IPluginFactory() override;

    // Calls every registered creator, by plug-in name in ascending byte order, with the two objects every
    // plug-in needs, and returns the plug-ins by name. A creator's exception passes to the caller.
    virtual std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> CreatePluginsCollection(
        std::weak_ptr<IPaintToolsRegistrator> registrator, std::weak_ptr<IPaintTool> paintTool) const = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
