// A tool change clicked while a panel's work renders waits for the work: refused at once, asked for again
// over the bus once the work has ended.
#include "BusProbe.h"
#include "TirvaneUtilTestEnvironment.h"

#include <TirvaneUtil/Utils/DocumentWork.h>
#include <TirvaneUtil/Utils/ToolChangeAfterWork.h>

#include <TirvanePluginsInt/IObjectsConnectorID.h>

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <future>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

// While the work is free every change passes. While it runs a clicked change is refused and its tool kept
// (the latest wins); a paste's change or the document's own tool passes. At the work's end the kept tool is
// clicked once, as a click.
TEST(ToolChangeAfterWorkTest, AClickedChangeWhileTheWorkRunsIsAskedForAgainAtItsEnd)
{
    Zelbor::Testing::BusProbe clicks;
    clicks.ListenToInts(TirvaneInt::IObjectsConnectorID::EMULATE_USERCLICK_TOOL);
    DocumentWork work;
    ToolChangeAfterWork after(work);
    QSignalSpy emitted(&after, &ToolChangeAfterWork::emulateUserClick);

    RequestResponse free;
    free.toolId = 3;
    EXPECT_FALSE(after.Hold(free));
    EXPECT_TRUE(free.accepted);

    std::promise<void> gate;
    const std::shared_future<void> open = gate.get_future().share();
    work.Run([open] { open.wait(); });
    const struct
    {
        int tool;
        int reason;
        bool held;
    } cases[] = {{4, 0, true}, {5, 2, false}, {6, 3, false}, {7, 0, true}};
    for (const auto& c : cases) {
        RequestResponse response;
        response.toolId = c.tool;
        response.reason = c.reason;
        EXPECT_EQ(after.Hold(response), c.held) << c.tool;
        EXPECT_EQ(response.accepted, !c.held) << c.tool;
    }
    EXPECT_EQ(after.HeldTool(), 7);
    EXPECT_TRUE(clicks.receivedInts.empty());

    gate.set_value();
    ASSERT_TRUE(Zelbor::Testing::WaitFor([&] { return !work.IsBusy(); }));
    EXPECT_EQ(clicks.receivedInts, std::vector<int>{7});
    ASSERT_EQ(emitted.size(), 1);
    EXPECT_EQ(emitted.front().at(1).toInt(), 0) << "asked for as a click";
    EXPECT_EQ(after.HeldTool(), -1);
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
