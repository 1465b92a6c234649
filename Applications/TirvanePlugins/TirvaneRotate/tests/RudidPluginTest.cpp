// The rotate plug-in as the editing window gets it: loaded by name through the plug-in factory, its two
// paint modes in the registry and its one tool item whose factory makes a rotate panel per call.
#include <TirvaneRotate/RudidPlugin.h>
#include <TirvaneRotate/UI/RotateToolsWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <Testing/QuietPaintTool.h>
#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRotate {
namespace {

using namespace Zelbor::Testing;

struct RotateTool : ToolDescription<RudidPlugin, RotateToolsWidget, 3>
{
    static std::string LibraryName() { return "TirvaneRotate"; }
    static QString ItemName() { return QStringLiteral("rotate"); }
    static constexpr size_t MODE_COUNT = 2;
    static std::map<std::string, std::string> PaintModes()
    {
        return {{PaintTools::ROTATE, ""}, {PaintTools::ALIGNMENT_HORIZON, ""}};
    }
    // The rotate panel joins its activators to the paint tool as it is built.
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Rotate, ToolPluginContract, RotateTool);

}  // namespace
}  // namespace TirvaneRotate
}  // namespace Tirvane
}  // namespace Zelbor
