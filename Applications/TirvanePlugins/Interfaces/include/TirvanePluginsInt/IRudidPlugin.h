#pragma once

#include <TirvanePluginsInt/RudidPluginItem.h>
#include <TirvanePluginsInt/TirvanePluginsIntExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

#include <vector>

namespace Zelbor {
namespace Tirvane {

// A tool plug-in: the object a tool library's creator returns. Each library derives its plug-in class
// from it together with a reference count and fills the items in its constructor; the editing window
// reads them in this order.
class TIRVANEPLUGINSINT_EXPORT IRudidPlugin : public virtual IRefCountable
{
public:
    ~IRudidPlugin() override;

    std::vector<RudidPluginItem> items;
};

}  // namespace Tirvane
}  // namespace Zelbor
