#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

namespace TirvaneEffects {

// The filters plug-in: one tool, "effects", whose panel is the filters gallery; no paint mode of its own.
class TIRVANEEFFECTS_EXPORT RudidPlugin : public virtual IRefCountable, public virtual IRudidPlugin
{
public:
    explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);
    ~RudidPlugin() override;

    static boost::intrusive_ptr<IRudidPlugin> Create(std::weak_ptr<IPaintToolsRegistrator> registrator,
                                                     std::weak_ptr<IPaintTool> paintTool);

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

private:
    RefCountImpl m_refCount;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
