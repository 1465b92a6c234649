/*
 * Builds the About window without showing it and checks the texts of its labels, which are found
 * by object name. One test covers the normal product details, the other a homepage address that
 * must not be offered.
 */
#include <AppFrame/About/AboutWindow.h>
#include <AppFrame/Customization/CustomizationManager.h>
#include <AppFrame/Links/LinksManager.h>

#include "AppFrameTestSupport.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <memory>

namespace Zelbor {
namespace App {
namespace {

class AboutWindowTest : public ::testing::Test
{
protected:
    QString Text(const AboutWindow& window, const char* label) const
    {
        // A missing label and a hidden one both give an empty string, so a misspelt name passes an
        // isEmpty check. isHidden is used because isVisible would be false for every label of a
        // window that is not shown.
        const auto* found = window.findChild<QLabel*>(QString::fromLatin1(label));
        return found && !found->isHidden() ? found->text() : QString();
    }

    // Declared first, so the application exists before the other members and outlives them.
    Testing::ApplicationHolder<> m_application;
    std::shared_ptr<CustomizationManager> m_customization =
        std::make_shared<CustomizationManager>(ioPath("TirvaneCustomSettingsGlimmora.ini"));
    std::shared_ptr<LinksManager> m_links = std::make_shared<LinksManager>();
};

TEST_F(AboutWindowTest, ShowsTheProductItsVersionAndItsHomepage)
{
    const AboutWindow window(QStringLiteral("Zelbor Glimmora"),
                             QStringLiteral("https://glimmora.example.org/"), m_customization, m_links,
                             nullptr);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("About Zelbor Glimmora"));
    EXPECT_EQ(Text(window, "productNameLabel"), QStringLiteral("Zelbor Glimmora"));
    EXPECT_EQ(Text(window, "versionLabel"), QStringLiteral("Version 0.1.0"));
    EXPECT_EQ(Text(window, "organizationLabel"), QStringLiteral("© Zelbor"));
    // Only the link target is checked, so the wording around it may change.
    EXPECT_TRUE(
        Text(window, "homepageLabel").contains(QStringLiteral("href=\"https://glimmora.example.org/\"")));
    EXPECT_TRUE(Text(window, "captionLabel").isEmpty());
}

TEST_F(AboutWindowTest, AnAddressThatIsNoWebPageIsNotOffered)
{
    const AboutWindow window(QStringLiteral("Glimmora"), QStringLiteral("javascript:alert(1)"),
                             m_customization, m_links, nullptr, nullptr, QStringLiteral("<b>caption</b>"));
    EXPECT_TRUE(Text(window, "homepageLabel").isEmpty());
    EXPECT_EQ(Text(window, "captionLabel"), QStringLiteral("<b>caption</b>"));
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
