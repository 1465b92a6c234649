// The border plug-in as the editing window gets it: loaded by name through the plug-in factory, its one
// cached paint mode in the registry and its one tool item whose factory makes a border panel per call.
#include <TirvaneBorder/IObjectsConnectorID.h>
#include <TirvaneBorder/RudidPlugin.h>
#include <TirvaneBorder/UI/BorderWidget.h>

#include <TirvanePluginsInt/PaintTools.h>

#include <Testing/QuietPaintTool.h>
#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {
namespace {

using namespace Zelbor::Testing;

struct BorderTool : ToolDescription<RudidPlugin, BorderWidget, 24>
{
    static std::string LibraryName() { return "TirvaneBorder"; }
    static QString ItemName() { return QStringLiteral("border"); }
    static constexpr size_t MODE_COUNT = 1;
    static std::map<std::string, std::string> PaintModes() { return {{PaintTools::BORDER, ""}}; }
    static std::set<std::string> CachedModes() { return {PaintTools::BORDER}; }
    static std::shared_ptr<IPaintTool> PaintTool() { return std::make_shared<QuietPaintTool>(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Border, ToolPluginContract, BorderTool);

TEST(BorderChannels, EqualTheirNames)
{
    EXPECT_EQ(IObjectsConnectorID::APPLY_BORDER, QStringLiteral("APPLY_BORDER"));
    EXPECT_EQ(IObjectsConnectorID::SET_BORDER, QStringLiteral("SET_BORDER"));
    EXPECT_EQ(PaintTools::BORDER, "BORDER");
}

}  // namespace
}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor
