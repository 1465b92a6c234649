#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include "TirvaneUtilTestEnvironment.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

using namespace DovizIded::Settings;

// A preferences store in memory that notes which keys were read as integers.
class MemoryStore : public App::ISettingsManager
{
public:
    bool HasKey(const std::string& key) const override { return ints.count(key) || bytes.count(key); }
    int GetInt(const std::string& key, int defaultValue) const override
    {
        intReads.push_back(key);
        const auto found = ints.find(key);
        return found != ints.end() ? found->second : defaultValue;
    }
    bool GetBool(const std::string&, bool defaultValue) const override { return defaultValue; }
    std::string GetString(const std::string&, const std::string& defaultValue) const override
    {
        return defaultValue;
    }
    std::vector<unsigned char> GetBytes(const std::string& key,
                                        const std::vector<unsigned char>& defaultValue) const override
    {
        const auto found = bytes.find(key);
        return found != bytes.end() ? found->second : defaultValue;
    }
    void SetInt(const std::string& key, int value) override { ints[key] = value; }
    void SetBool(const std::string&, bool) override {}
    void SetString(const std::string&, const std::string&) override {}
    void SetBytes(const std::string& key, const std::vector<unsigned char>& value) override
    {
        bytes[key] = value;
    }
    void RemoveKey(const std::string& key) override
    {
        ints.erase(key);
        bytes.erase(key);
    }

    std::map<std::string, int> ints;
    std::map<std::string, std::vector<unsigned char>> bytes;
    mutable std::vector<std::string> intReads;
};

// The application runs with a store of the test's own while the test lives.
class RestorableTest : public ::testing::Test
{
protected:
    RestorableTest() : m_previous(Testing::TestApplication().GetSettingsManager())
    {
        Testing::TestApplication().SetSettingsManager(m_store);
        m_window.setObjectName(QStringLiteral("PhotoWindow"));
        m_window.setGeometry(40, 50, 300, 200);
    }
    ~RestorableTest() override { Testing::TestApplication().SetSettingsManager(m_previous); }

    static std::string Key(const std::string& constant) { return "PhotoWindow" + constant; }

    std::shared_ptr<App::ISettingsManager> m_previous;
    std::shared_ptr<MemoryStore> m_store = std::make_shared<MemoryStore>();
    QWidget m_window;
};

TEST_F(RestorableTest, SavesTheGeometryAndTheNormalRectangleUnderTheWindowName)
{
    RestorableGeometry(&m_window).SaveSettings();

    EXPECT_FALSE(m_store->bytes.at(Key(GEOMETRY)).empty());
    EXPECT_EQ(m_store->ints.at(Key(OFFSET_X)), 40);
    EXPECT_EQ(m_store->ints.at(Key(OFFSET_Y)), 50);
    EXPECT_EQ(m_store->ints.at(Key(WIDTH)), 300);
    EXPECT_EQ(m_store->ints.at(Key(HEIGHT)), 200);
}

TEST_F(RestorableTest, AFirstRunReadsNoIntegerAndChangesNothing)
{
    RestorableGeometry(&m_window).LoadSettings();

    EXPECT_TRUE(m_store->intReads.empty());
    EXPECT_EQ(m_window.geometry(), QRect(40, 50, 300, 200));
}

TEST_F(RestorableTest, TheSavedRectangleIsAppliedOnlyWhereAScreenHoldsItsCorner)
{
    RestorableGeometry(&m_window).SaveSettings();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ASSERT_TRUE(screen.contains(QPoint(60, 70)));

    struct Case
    {
        const char* what;
        QPoint corner;
        QSize size;
        bool applied;
    };
    for (const Case& c :
         {Case{"on the screen", QPoint(60, 70), QSize(333, 222), true},
          Case{"on the screen's edge", screen.topLeft(), QSize(333, 222), true},
          Case{"beside every screen", screen.topRight() + QPoint(5000, 0), QSize(333, 222), false},
          Case{"no width", QPoint(60, 70), QSize(0, 222), false},
          Case{"no height", QPoint(60, 70), QSize(333, 0), false}}) {
        SCOPED_TRACE(c.what);
        m_store->ints[Key(OFFSET_X)] = c.corner.x();
        m_store->ints[Key(OFFSET_Y)] = c.corner.y();
        m_store->ints[Key(WIDTH)] = c.size.width();
        m_store->ints[Key(HEIGHT)] = c.size.height();
        m_window.setGeometry(10, 10, 100, 100);

        RestorableGeometry(&m_window).LoadSettings();

        if (c.applied) {
            EXPECT_EQ(m_window.geometry(), QRect(c.corner, c.size));
        } else {
            // The saved geometry bytes alone were restored.
            EXPECT_EQ(m_window.geometry().size(), QSize(300, 200));
        }
    }
}

TEST_F(RestorableTest, AMaximisedWindowKeepsItsNormalRectangle)
{
    m_window.showMaximized();
    RestorableGeometry(&m_window).SaveSettings();
    m_window.hide();

    EXPECT_FALSE(m_store->bytes.at(Key(GEOMETRY)).empty());
    EXPECT_EQ(m_store->ints.at(Key(OFFSET_X)), 40);
    EXPECT_EQ(m_store->ints.at(Key(WIDTH)), 300);
    EXPECT_EQ(m_store->ints.at(Key(HEIGHT)), 200);
}

TEST_F(RestorableTest, AWindowThatIsGoneIsLeftAlone)
{
    auto* window = new QWidget;
    RestorableGeometry restorable(window);
    delete window;

    restorable.SaveSettings();
    restorable.LoadSettings();
    EXPECT_TRUE(m_store->bytes.empty());
    EXPECT_TRUE(m_store->intReads.empty());
}

TEST_F(RestorableTest, TheKeyPrefixIsTheQualifiedClassName)
{
    const RestorableGeometry restorable(&m_window);
    EXPECT_EQ(restorable.className(&m_window), "QWidget");
    QObject plain;
    EXPECT_EQ(restorable.className(&plain), "QObject");
    EXPECT_EQ(restorable.className(QCoreApplication::instance()), "Zelbor::App::Application");
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
