#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

namespace TirvaneAdjust {

// The adjust plug-in: one tool, "adjust", whose panel is the adjust panel. Creating it registers the
// tool's seven paint modes (AdjustPaintModes).
class TIRVANEADJUST_EXPORT RudidPlugin : public virtual IRefCountable, public virtual IRudidPlugin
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

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
