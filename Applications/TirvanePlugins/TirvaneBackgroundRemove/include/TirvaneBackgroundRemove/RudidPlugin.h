#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

namespace TirvaneBackgroundRemove {

// The background-removal plug-in: one tool, "backgroundErase", whose panel is the background-removal
// panel. Creating it registers the tool's eight paint modes (BackgroundRemovePaintModes).
class TIRVANEBACKGROUNDREMOVE_EXPORT RudidPlugin : public virtual IRefCountable, public virtual IRudidPlugin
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

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
