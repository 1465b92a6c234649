#pragma once

#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/IRudidPlugin.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <boost/intrusive_ptr.hpp>

#include <QString>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IPaintTool;

// The plug-in object of a tool library that offers one tool: one item whose factories build a new Panel,
// without a parent or in the given one, for the editing window's paint tool at every call, and the
// reference count.
//
// A library's plug-in class derives from it under its own name, giving the tool id and button name to the
// constructor; Create registers the plug-in's paint modes (Plugin::RegisterPaintModes, none unless the
// plug-in declares it) and returns a new plug-in holding the only reference:
//
//   class RudidPlugin : public ToolPlugin<RudidPlugin, CropToolsWidget>
//   {
//   public:
//       explicit RudidPlugin(const std::weak_ptr<IPaintTool>& paintTool);  // tool id, "crop"
//       static void RegisterPaintModes();                                   // the CROP mode
//   };
template <class Plugin, class Panel>
class ToolPlugin : public virtual IRefCountable, public virtual IRudidPlugin
{
public:
    // The creator the library's Registrator hands to the plug-in factory. The registrar is held for the
    // call only; the modes go into the process-wide registry, so an expired registrar does not stop them.
    static boost::intrusive_ptr<IRudidPlugin> Create(std::weak_ptr<IPaintToolsRegistrator> registrator,
                                                     std::weak_ptr<IPaintTool> paintTool)
    {
        const std::shared_ptr<IPaintToolsRegistrator> keep = registrator.lock();
        Plugin::RegisterPaintModes();
        return boost::intrusive_ptr<IRudidPlugin>(new Plugin(paintTool));
    }

    // A tool without paint modes of its own.
    static void RegisterPaintModes() {}

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

protected:
    ToolPlugin(DovizIded::IToolsId::Value toolId, const QString& name,
               const std::weak_ptr<IPaintTool>& paintTool)
    {
        items.push_back(RudidPluginItem{
            toolId, name, [paintTool]() -> QWidget* { return new Panel(paintTool); },
            [paintTool](QWidget* parent) -> QWidget* { return new Panel(paintTool, parent); }});
    }

private:
    RefCountImpl m_refCount;
};

}  // namespace Tirvane
}  // namespace Zelbor
