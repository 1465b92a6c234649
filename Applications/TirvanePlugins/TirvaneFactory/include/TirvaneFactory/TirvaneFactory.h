#pragma once

#include <TirvaneFactory/TirvaneFactoryExport.h>

#include <TirvanePluginsInt/IPluginFactory.h>
#include <TirvanePluginsInt/IPluginFactoryRegistrator.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Turns a list of tool-library names into live tool plug-ins. Create opens every named library from the
// application's library folder and lets its entry point "Registrator" register one plug-in creator here;
// the caller then asks once for the plug-ins and drops the factory. The libraries stay loaded for the
// life of the process.
class TIRVANEFACTORY_EXPORT TirvaneFactory : public virtual IPluginFactory,
                                             public virtual IPluginFactoryRegistrator
{
public:
    // A new factory, filled by the entry points of the named libraries, in list order. Calls run one after
    // another, whichever threads they come from. A library that is disabled, does not open, has no entry
    // point or whose registration throws is logged and left out.
    static boost::intrusive_ptr<IPluginFactory> Create(const std::vector<std::string>& names);

    ~TirvaneFactory() override;

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::map<std::string, boost::intrusive_ptr<IRudidPlugin>> CreatePluginsCollection(
        std::weak_ptr<IPaintToolsRegistrator> registrator,
        std::weak_ptr<IPaintTool> paintTool) const override;

    // Throws std::logic_error, with the call stack in its text, when the name is already registered; the
    // first creator stays.
    void RegisterRudidPlugin(const std::string& name, RudidPluginCreator creator) override;

private:
    TirvaneFactory();

    RefCountImpl m_refCount;
    std::map<std::string, RudidPluginCreator> m_creators;
};

}  // namespace Tirvane
}  // namespace Zelbor
