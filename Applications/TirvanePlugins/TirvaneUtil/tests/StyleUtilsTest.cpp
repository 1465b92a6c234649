#include <TirvaneUtil/Utils/StyleUtils.h>

#include "TirvaneUtilTestEnvironment.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>

#include <list>
#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace {

// The test's themes live in its resources (StyleUtilsTest.qrc): "Probe" has the modules "Application" and
// "TirvaneUtil" and a folder that is no module; "Empty" has only the latter.
class StyleUtilsTest : public ::testing::Test
{
protected:
    StyleUtilsTest() : m_previous(Testing::TestApplication().GetLookAndFeel())
    {
        // A theme folder on disk with a module style sheet that the reload must not read.
        QDir(m_disk.path()).mkpath(QStringLiteral("themes/Probe/Tirvane"));
        QFile outside(m_disk.filePath(QStringLiteral("themes/Probe/Tirvane/style.qss")));
        EXPECT_TRUE(outside.open(QIODevice::WriteOnly));
        outside.write("/* from the disk */\n");
        outside.close();

        m_lookAndFeel =
            std::make_shared<App::LookAndFeelManager>(ioPath(m_disk.path().toStdString()), std::string(),
                                                      std::list<std::string>(), std::list<std::string>());
        Testing::TestApplication().SetLookAndFeel(m_lookAndFeel);
    }
    ~StyleUtilsTest() override
    {
        Testing::TestApplication().SetLookAndFeel(m_previous);
        qApp->setStyleSheet(QString());
    }

    std::shared_ptr<App::ILookAndFeelManager> m_previous;
    QTemporaryDir m_disk;
    std::shared_ptr<App::LookAndFeelManager> m_lookAndFeel;
};

TEST_F(StyleUtilsTest, TheReloadReadsTheThemeOfEveryModuleFromTheResourcesInModuleOrder)
{
    m_lookAndFeel->ApplyTheme("Probe");
    ASSERT_EQ(m_lookAndFeel->GetCurrentTheme(), "Probe");

    StyleUtils::ReloadStyleSheet();

    EXPECT_EQ(m_lookAndFeel->GetThemeDescription().styleSheets,
              (std::list<std::string>{":/resources/themes/Probe/Application/style.qss",
                                      ":/resources/themes/Probe/TirvaneUtil/style.qss",
                                      ":/resources/themes/Probe/TirvaneUtil/fonts_linux.qss"}));
    EXPECT_TRUE(m_lookAndFeel->GetThemeDescription().fonts.empty());
    EXPECT_TRUE(m_lookAndFeel->GetThemeDescription().resources.empty());
    EXPECT_EQ(qApp->styleSheet(),
              QStringLiteral("/* Application */\n\n/* TirvaneUtil */\n\n/* TirvaneUtil fonts */\n"));
}

TEST_F(StyleUtilsTest, AThemeWithoutModulesAppliesAnEmptyStyleSheet)
{
    qApp->setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    m_lookAndFeel->ApplyTheme("Empty");

    StyleUtils::ReloadStyleSheet();

    EXPECT_TRUE(m_lookAndFeel->GetThemeDescription().styleSheets.empty());
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
}

// A module whose theme style sheet is registered after the theme was applied (as a tool library's are when
// it loads) joins the application's style sheet once it is composed again; with nothing new, nothing is
// applied.
TEST_F(StyleUtilsTest, StyleSheetsRegisteredLaterJoinWhenComposedAgain)
{
    const auto lookAndFeel = std::make_shared<App::LookAndFeelManager>(
        ioPath(m_disk.path().toStdString()), std::string(),
        std::list<std::string>{"Application", "Late", "TirvaneUtil"}, std::list<std::string>());
    Testing::TestApplication().SetLookAndFeel(lookAndFeel);
    lookAndFeel->ApplyTheme("Probe");
    qApp->setStyleSheet(QString::fromStdString(lookAndFeel->GetStyleSheet()));
    const QString before = qApp->styleSheet();
    EXPECT_FALSE(StyleUtils::ApplyLateModuleStyleSheets());
    EXPECT_EQ(qApp->styleSheet(), before);

    QDir(m_disk.path()).mkpath(QStringLiteral("themes/Probe/Late"));
    QFile late(m_disk.filePath(QStringLiteral("themes/Probe/Late/style.qss")));
    ASSERT_TRUE(late.open(QIODevice::WriteOnly));
    late.write("/* Late */\n");
    late.close();

    EXPECT_TRUE(StyleUtils::ApplyLateModuleStyleSheets());
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("/* Application */\n\n/* Late */\n\n/* TirvaneUtil */\n\n"
                                                 "/* TirvaneUtil fonts */\n"));
    EXPECT_EQ(lookAndFeel->GetCurrentTheme(), "Probe");
    EXPECT_FALSE(StyleUtils::ApplyLateModuleStyleSheets());
}

// Without a theme there is nothing to compose: the style sheet stays as it is.
TEST_F(StyleUtilsTest, WithoutAThemeNothingIsComposed)
{
    qApp->setStyleSheet(QStringLiteral("QWidget { color: red; }"));
    EXPECT_FALSE(StyleUtils::ApplyLateModuleStyleSheets());
    EXPECT_EQ(qApp->styleSheet(), QStringLiteral("QWidget { color: red; }"));
}

// The menus a dialog got for its context-menu requests so far.
int Menus(const QDialog& dialog)
{
    return dialog.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly).size();
}

TEST_F(StyleUtilsTest, EveryDialogGetsTheReloadMenuOnce)
{
    StyleUtils::InstallReloadStylesheetsContextMenuHelper();
    StyleUtils::InstallReloadStylesheetsContextMenuHelper();

    QDialog dialog;
    EXPECT_EQ(dialog.contextMenuPolicy(), Qt::DefaultContextMenu);
    dialog.show();
    dialog.hide();
    dialog.show();
    EXPECT_EQ(dialog.contextMenuPolicy(), Qt::CustomContextMenu);

    emit dialog.customContextMenuRequested(QPoint(5, 5));
    ASSERT_EQ(Menus(dialog), 1);
    emit dialog.customContextMenuRequested(QPoint(6, 6));
    EXPECT_EQ(Menus(dialog), 2);

    QMenu* menu = dialog.findChild<QMenu*>();
    ASSERT_EQ(menu->actions().size(), 1);
    QAction* reload = menu->actions().front();
    EXPECT_EQ(reload->text(), QStringLiteral("Reload stylesheets"));
    EXPECT_TRUE(reload->shortcut().isEmpty());

    m_lookAndFeel->ApplyTheme("Probe");
    reload->trigger();
    EXPECT_TRUE(qApp->styleSheet().contains(QStringLiteral("TirvaneUtil fonts")));

    // A widget that is no dialog is left alone.
    QWidget widget;
    widget.show();
    EXPECT_EQ(widget.contextMenuPolicy(), Qt::DefaultContextMenu);
}

TEST_F(StyleUtilsTest, ANewDialogAtAFreedAddressIsHookedAgain)
{
    StyleUtils::InstallReloadStylesheetsContextMenuHelper();
    for (int round = 0; round < 2; ++round) {
        auto dialog = std::make_unique<QDialog>();
        dialog->show();
        EXPECT_EQ(dialog->contextMenuPolicy(), Qt::CustomContextMenu) << round;
        emit dialog->customContextMenuRequested(QPoint(1, 1));
        EXPECT_EQ(Menus(*dialog), 1) << round;
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
