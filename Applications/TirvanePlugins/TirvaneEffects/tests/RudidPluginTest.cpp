// The filters plug-in as the editing window gets it: loaded by name through the plug-in factory, with no
// paint mode of its own and one tool item whose factory makes a filters gallery per call.
#include <TirvaneEffects/RudidPlugin.h>
#include <TirvaneEffects/UI/EffectsToolsWidget.h>

#include <Testing/ToolPluginContract.h>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {
namespace {

using namespace Zelbor::Testing;

struct EffectsTool : ToolDescription<RudidPlugin, EffectsToolsWidget, 2>
{
    static std::string LibraryName() { return "TirvaneEffects"; }
    static QString ItemName() { return QStringLiteral("effects"); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Effects, ToolPluginContract, EffectsTool);

}  // namespace
}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor
