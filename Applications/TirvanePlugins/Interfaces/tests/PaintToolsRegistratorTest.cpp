/*
 * Checks that a second registration replaces a paint mode, that a caching mark stays once set, and
 * that position texts are read only when exact. The registrator's tables are static and outlive a
 * test, so the fixture removes the single key it uses, PaintTools::BRUSH, before and after each of
 * its tests. A test that registers another name has to remove that one too.
 */
#include <TirvanePluginsInt/IPaintToolsRegistrator.h>
#include <TirvanePluginsInt/PaintTools.h>
#include <TirvanePluginsInt/Position.h>

#include <gtest/gtest.h>

#include <string>

using namespace Zelbor;
using namespace Zelbor::Tirvane;

namespace {

class PaintToolsRegistratorTest : public ::testing::Test
{
protected:
    void SetUp() override { Forget(); }
    void TearDown() override { Forget(); }

    // Erases one key rather than clearing the tables, which leaves other entries in place. Erasing
    // a missing key does nothing, so the first SetUp is fine.
    static void Forget()
    {
        IPaintToolsRegistrator::s_paintModes.erase(PaintTools::BRUSH);
        IPaintToolsRegistrator::s_cachedPaintModes.erase(PaintTools::BRUSH);
    }

    // Builds a mode recognisable by its tool id and event name. The drawing tool factory stays
    // empty while the painter factory is set, so a test can see that both states survive
    // registration.
    static IPaintToolsRegistrator::PaintMode Mode(DovizIded::IToolsId::Value toolId, const std::string& event)
    {
        return {toolId,
                {},
                [] { return boost::intrusive_ptr<DovizIded::ISettingsPainter>(); },
                DovizIded::StatisticSettings(event, {{"mode", event}})};
    }
};

TEST_F(PaintToolsRegistratorTest, LaterRegistrationReplacesTheMode)
{
    IPaintToolsRegistrator::RegisterPaintTool(PaintTools::BRUSH, Mode(DovizIded::IToolsId::Adjust, "first"),
                                              false);
    IPaintToolsRegistrator::RegisterPaintTool(PaintTools::BRUSH,
                                              Mode(DovizIded::IToolsId::ObjectRemove, "second"), false);

    // ASSERT stops the test here if the entry is missing; at() on the next line would throw.
    ASSERT_EQ(IPaintToolsRegistrator::s_paintModes.count(PaintTools::BRUSH), 1u);
    const auto& mode = IPaintToolsRegistrator::s_paintModes.at(PaintTools::BRUSH);
    EXPECT_EQ(mode.toolId, DovizIded::IToolsId::ObjectRemove);
    EXPECT_EQ(mode.statistics.GetName(), "second");
    EXPECT_FALSE(mode.drawingToolFactory);
    EXPECT_TRUE(mode.settingsPainterFactory);
    EXPECT_EQ(IPaintToolsRegistrator::s_cachedPaintModes.count(PaintTools::BRUSH), 0u);
}

TEST_F(PaintToolsRegistratorTest, CachingIsNeverWithdrawn)
{
    // The third step carries the point: registered with false after true, the name is still in the
    // set. The first step needs a name without a mark, which SetUp provides.
    const struct
    {
        bool cached;
        bool inSet;
    } steps[] = {{false, false}, {true, true}, {false, true}, {true, true}};
    for (const auto& step : steps) {
        IPaintToolsRegistrator::RegisterPaintTool(PaintTools::BRUSH,
                                                  Mode(DovizIded::IToolsId::Adjust, "brush"), step.cached);
        EXPECT_EQ(IPaintToolsRegistrator::s_cachedPaintModes.count(PaintTools::BRUSH) == 1, step.inSet)
            << "cached " << step.cached;
    }
    EXPECT_EQ(IPaintToolsRegistrator::s_paintModes.count(PaintTools::BRUSH), 1u);
}

TEST(PositionTest, OnlyExactNamesAreRead)
{
    const struct
    {
        const char* text;
        int position;
    } cases[] = {
        {"Position::None", 0},
        {"Position::Bottom", 1},
        {"Position::Top", 2},
        {"Position::Left", 4},
        {"Position::Right", 8},
        {"position::top", 0},
        {"Top", 0},
        {" Position::Top", 0},
        {"Position::Top ", 0},
        {"", 0},
        {"Position::Top|Position::Left", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<int>(PositionFromString(QString::fromUtf8(c.text))), c.position) << c.text;

    // The values are bits, so 2 | 4 gives 6. The text of the same combination, in the last row
    // above, isn't parsed and gives 0.
    EXPECT_EQ(static_cast<int>(Position::Top | Position::Left), 6);
}

}  // namespace
