/*
 * Checks what a tooltip provider gives when it overrides only its description and settings name:
 * empty paths and link, no wish to be deleted, and a click handler that can be called.
 */
#include <TirvaneUtil/UI/IToolTipProvider.h>

#include <gtest/gtest.h>

using namespace Zelbor::Tirvane;

namespace {

class DescriptionOnly : public IToolTipProvider
{
public:
    QString GetDescription() const override { return QStringLiteral("Tip"); }
    std::string GetSettingsName() const override { return "DescriptionOnlyTip"; }
};

TEST(ToolTipProviderTest, DefaultsShowNoExtrasAndAClickDoesNothing)
{
    DescriptionOnly provider;
    EXPECT_TRUE(provider.GetAnimationPath().isEmpty());
    EXPECT_TRUE(provider.GetIconPath().isEmpty());
    EXPECT_TRUE(provider.GetLearnMoreUrl().first.isEmpty());
    EXPECT_TRUE(provider.GetLearnMoreUrl().second.isEmpty());
    EXPECT_FALSE(provider.NeedToDelete());

    // Callers invoke the handler without checking it first.
    const auto handler = provider.GetOnClickHandler();
    // Stops the test here if the handler is empty, so that an empty one is not called below.
    ASSERT_TRUE(handler);
    EXPECT_NO_THROW(handler());
}

}  // namespace
