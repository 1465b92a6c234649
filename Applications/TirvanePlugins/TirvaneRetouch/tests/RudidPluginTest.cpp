// The retouch plug-in as the editing window gets it: loaded by name through the plug-in factory, its
// twenty-nine paint modes in the registry, its one tool item and the panel factory.
#include "PaintToolProbe.h"

#include <TirvaneRetouch/RetouchPaintModes.h>
#include <TirvaneRetouch/RudidPlugin.h>
#include <TirvaneRetouch/UI/RetouchToolsWidget.h>

#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

using namespace Zelbor::Testing;

struct RetouchTool : ToolDescription<RudidPlugin, RetouchToolsWidget, 22>
{
    static std::string LibraryName() { return "TirvaneRetouch"; }
    static QString ItemName() { return QStringLiteral("retouch"); }
    static constexpr size_t MODE_COUNT = 29;
    // The modes of the tool's own table, with the events it gives them.
    static std::map<std::string, std::string> PaintModes()
    {
        std::map<std::string, std::string> modes;
        for (const RetouchPaintModes::Mode& mode : RetouchPaintModes::Table())
            modes[mode.name] = mode.mode.statistics.GetName();
        return modes;
    }
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<Testing::PaintToolProbe>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Retouch, ToolPluginContract, RetouchTool);

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
