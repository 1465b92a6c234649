#pragma once

#include <TirvaneCrop/TirvaneCropExport.h>

#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;
class IPaintToolsRegistrator;

namespace TirvaneCrop {

// The crop plug-in: the CROP paint mode and one tool, "crop", whose panel is the crop panel.
class TIRVANECROP_EXPORT RudidPlugin : public virtual IRefCountable, public virtual IRudidPlugin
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

}  // namespace TirvaneCrop
}  // namespace Tirvane
}  // namespace Zelbor
