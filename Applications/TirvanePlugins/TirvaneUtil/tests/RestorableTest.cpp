/*
 * Checks how a window's position and size are saved and restored through the application's
 * settings. The fixture swaps the settings manager for a store in memory, so a test can save a
 * window, change the stored values and load them again. A save writes Qt's geometry bytes and four
 * integers for the normal rectangle, under keys that start with the window's object name. A load
 * restores the bytes and then applies the rectangle, provided that its size is not empty and its
 * corner lies on a screen, fitted to the available area.
 */
#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include "TirvaneUtilTestEnvironment.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Settings/ISettingsManager.h>
#include <EditCore/Settings/SettingsKeys.h>

#include <gtest/gtest.h>

#include <QDataStream>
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
    // Only integers and byte arrays are kept, each in a map of its own, so a key counts as present
    // if either map has it.
    bool HasKey(const std::string& key) const override { return ints.count(key) || bytes.count(key); }
    int GetInt(const std::string& key, int defaultValue) const override
    {
        // Noted before the lookup, so that asking for an absent key is recorded too; the first-run
        // test depends on this.
        intReads.push_back(key);
        const auto found = ints.find(key);
        return found != ints.end() ? found->second : defaultValue;
    }
    // Booleans and strings are not stored: their setters do nothing and their getters give back
    // the default.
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
        // The key may be in either map, and HasKey looks in both, so it is erased from both.
        ints.erase(key);
        bytes.erase(key);
    }

    std::map<std::string, int> ints;
    std::map<std::string, std::vector<unsigned char>> bytes;
    // Mutable because GetInt is const in the interface.
    mutable std::vector<std::string> intReads;
};

// The application runs with a store of the test's own while the test lives.
class RestorableTest : public ::testing::Test
{
protected:
    RestorableTest() : m_previous(Testing::TestApplication().GetSettingsManager())
    {
        Testing::TestApplication().SetSettingsManager(m_store);
        // This name is the prefix of the stored keys and has to match the one in Key().
        m_window.setObjectName(QStringLiteral("PhotoWindow"));
        m_window.setGeometry(40, 50, 300, 200);
    }
    // Puts the earlier manager back, so that tests run later in the same process do not write into
    // this store.
    ~RestorableTest() override { Testing::TestApplication().SetSettingsManager(m_previous); }

    static std::string Key(const std::string& constant) { return "PhotoWindow" + constant; }

    // Taken before the swap; the shared pointer also keeps the earlier manager alive while the
    // application does not use it.
    std::shared_ptr<App::ISettingsManager> m_previous;
    std::shared_ptr<MemoryStore> m_store = std::make_shared<MemoryStore>();
    QWidget m_window;
};

TEST_F(RestorableTest, SavesTheGeometryAndTheNormalRectangleUnderTheWindowName)
{
    RestorableGeometry(&m_window).SaveSettings();

    // at() throws for a missing key, so a value that was not saved fails the test instead of being
    // created empty.
    EXPECT_FALSE(m_store->bytes.at(Key(GEOMETRY)).empty());
    EXPECT_EQ(m_store->ints.at(Key(OFFSET_X)), 40);
    EXPECT_EQ(m_store->ints.at(Key(OFFSET_Y)), 50);
    EXPECT_EQ(m_store->ints.at(Key(WIDTH)), 300);
    EXPECT_EQ(m_store->ints.at(Key(HEIGHT)), 200);
}

TEST_F(RestorableTest, AFirstRunReadsNoIntegerAndChangesNothing)
{
    RestorableGeometry(&m_window).LoadSettings();

    // It is not enough that the defaults change nothing: with no saved keys the integers must not
    // be asked for at all.
    EXPECT_TRUE(m_store->intReads.empty());
    EXPECT_EQ(m_window.geometry(), QRect(40, 50, 300, 200));
}

TEST_F(RestorableTest, TheSavedRectangleIsAppliedOnlyWhereAScreenHoldsItsCorner)
{
    // Stores geometry bytes for a window of 300 by 200. The cases below change only the integers,
    // so a window of that size means that the rectangle was not applied.
    RestorableGeometry(&m_window).SaveSettings();
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The cases at this corner assume that it is on the screen.
    ASSERT_TRUE(screen.contains(QPoint(60, 70)));

    struct Case
    {
        const char* what;
        QPoint corner;
        QSize size;
        bool applied;
    };
    // The top left corner of the screen still counts as on it. A width or height of zero rules the
    // rectangle out even when its corner is fine.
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
        // A size that is neither the saved nor the stored one, so the result shows what this load
        // did and not what the case before left.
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

// A rectangle saved on a larger screen is fitted, with the frame the window had then, into the available
// area of the screen its corner lies on: moved in where it reaches past an edge, made smaller where it is
// larger than the area.
TEST_F(RestorableTest, ASavedRectangleThatDoesNotFitTheScreenIsFittedToItsAvailableArea)
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // The fitting case reaches 60 + 120 = 180 across and 70 + 100 = 170 down from the area's
    // corner, so with the frame it needs an area of this size.
    ASSERT_GT(area.width(), 200);
    ASSERT_GT(area.height(), 200);
    // The geometry bytes of a window with a frame of 2 pixels and a title bar of 20 at (60, 70).
    QByteArray saved;
    {
        QDataStream stream(&saved, QIODevice::WriteOnly);
        // The version fixes how the values are laid out; it has to be the one Qt reads such bytes
        // with.
        stream.setVersion(QDataStream::Qt_4_0);
        stream << quint32(0x1D9D0CB) << quint16(3) << quint16(0) << QRect(58, 48, 304, 224)
               << QRect(60, 70, 300, 200) << qint32(0) << quint8(0) << quint8(0) << qint32(area.width());
    }
    // The difference between the two rectangles in the bytes: 60 - 58 = 2 on the left, 70 - 48 =
    // 22 at the top, 362 - 360 = 2 on the right and 272 - 270 = 2 at the bottom.
    const QMargins frame(2, 22, 2, 2);
    // Where the window's inside may lie so that its frame still fits into the area.
    const QRect room = area.marginsRemoved(frame);

    struct Case
    {
        const char* what;
        QRect stored;
        QRect expected;
    };
    const QPoint inside = area.topLeft() + QPoint(60, 70);
    // A rectangle is moved before it is shrunk. QRect's right() is x + width - 1, hence the + 1:
    // with room.right() at 1917 a width of 120 starts at 1798 and ends at 1917. In the title bar
    // case the corner moves by 2 across and 22 down. The oversized rectangle becomes exactly room.
    for (const Case& c : {
             Case{"fits", QRect(inside, QSize(120, 100)), QRect(inside, QSize(120, 100))},
             Case{"past the right and bottom edges",
                  QRect(area.bottomRight() - QPoint(50, 40), QSize(120, 100)),
                  QRect(room.right() + 1 - 120, room.bottom() + 1 - 100, 120, 100)},
             Case{"title bar above the top", QRect(area.topLeft(), QSize(120, 100)),
                  QRect(room.topLeft(), QSize(120, 100))},
             Case{"larger than the screen", QRect(inside, area.size() + QSize(320, 280)), room},
         }) {
        SCOPED_TRACE(c.what);
        // Nothing is saved in this test: the bytes supply the frame, and the integers below the
        // rectangle to be fitted.
        m_store->bytes[Key(GEOMETRY)] = std::vector<unsigned char>(saved.begin(), saved.end());
        m_store->ints[Key(OFFSET_X)] = c.stored.x();
        m_store->ints[Key(OFFSET_Y)] = c.stored.y();
        m_store->ints[Key(WIDTH)] = c.stored.width();
        m_store->ints[Key(HEIGHT)] = c.stored.height();

        RestorableGeometry(&m_window).LoadSettings();

        EXPECT_EQ(m_window.geometry(), c.expected);
    }

    // A window that may not be narrower than the screen keeps its width and lies in the area itself, the
    // frame's sides past its edges.
    m_window.setMinimumSize(area.width(), 100);
    // Only x and width are replaced; y and height stay as the last case left them, which is why
    // just the left edge and the width are checked.
    m_store->ints[Key(OFFSET_X)] = inside.x();
    m_store->ints[Key(WIDTH)] = area.width();
    RestorableGeometry(&m_window).LoadSettings();
    EXPECT_EQ(m_window.geometry().left(), area.left());
    EXPECT_EQ(m_window.geometry().width(), area.width());
    m_window.setMinimumSize(0, 0);
}

TEST_F(RestorableTest, AMaximisedWindowKeepsItsNormalRectangle)
{
    // Maximised, the window's current rectangle is no longer the one from the fixture. The
    // integers still have to be 40, 300 and 200, the rectangle it would return to.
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
    // The object under test outlives its window and has to notice that. Saving then writes
    // nothing, and loading stops before it reads an integer.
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
    // The pointer is a QCoreApplication, yet the name is that of the derived class with its
    // namespaces, so the type of the object at run time counts.
    EXPECT_EQ(restorable.className(QCoreApplication::instance()), "Zelbor::App::Application");
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
