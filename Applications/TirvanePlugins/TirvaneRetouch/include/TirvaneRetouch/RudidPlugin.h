#pragma once

#include <TirvaneRetouch/TirvaneRetouchExport.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

namespace TirvaneRetouch {

// The retouch plug-in: one tool, "retouch", whose panel is the retouch tools panel. Creating it registers
// the tool's twenty-nine paint modes (RetouchPaintModes).
class TIRVANERETOUCH_EXPORT RudidPlugin : public virtual IRefCountable, public virtual IRudidPlugin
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

}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
