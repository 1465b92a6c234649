// The resize plug-in as the editing window gets it: loaded by name through the plug-in factory, with no
// paint mode of its own and one tool item whose factory makes a resize panel per call.
#include <TirvaneResize/RudidPlugin.h>
#include <TirvaneResize/UI/ResizeToolsWidget.h>

#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneResize {
namespace {

using namespace Zelbor::Testing;

struct ResizeTool : ToolDescription<RudidPlugin, ResizeToolsWidget, 6>
{
    static std::string LibraryName() { return "TirvaneResize"; }
    static QString ItemName() { return QStringLiteral("resize"); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Resize, ToolPluginContract, ResizeTool);

}  // namespace
}  // namespace TirvaneResize
}  // namespace Tirvane
}  // namespace Zelbor
