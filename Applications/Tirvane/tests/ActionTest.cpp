/*
 * Checks how Action binds actions and buttons to handlers: its parse overloads lead to the action
 * parser, parseButtons and updateButtons to the controls parser. The fixture starts a fresh
 * TestApplication for each test and puts one recording handler on each parser, so a wrong route
 * shows up as a name in the wrong list. The last test follows the hotkey path, from a tagged
 * action through HotkeyManager to its shortcut.
 */
#include "TirvaneTestSupport.h"

#include <Tirvane/Engine/Action.h>
#include <Tirvane/Engine/Application/Application.h>

#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/Actions/ActionParser.h>
#include <AppFrame/Actions/WidgetControlsParser.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace Zelbor {
namespace Tirvane {
namespace {

// Records the objects tagged "testTag" it is handed, and its updates.
class RecordingHandler : public App::AbstractHandler
{
public:
    // m_tags comes from the base class and holds the property names this handler answers to. An
    // object without "testTag" isn't passed to handle, as the untagged button below shows.
    RecordingHandler() { m_tags << QStringLiteral("testTag"); }

    void handle(QObject* object) override { handled.append(object->objectName()); }
    void update() override { ++updates; }

    QStringList handled;
    int updates = 0;
};

// The name serves as text, object name and tag value, but handle records the object name, so that
// is what the expected lists compare.
QAction* TaggedAction(const QString& name, QObject* parent)
{
    auto* action = new QAction(name, parent);
    action->setObjectName(name);
    action->setProperty("testTag", name);
    return action;
}

QPushButton* TaggedButton(const QString& name, QWidget* parent)
{
    auto* button = new QPushButton(name, parent);
    button->setObjectName(name);
    button->setProperty("testTag", name);
    return button;
}

class ActionBinding : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The application comes first because the parsers that take the handlers are reached
        // through it.
        m_app = std::make_unique<Testing::TestApplication>();
        menuHandler = new RecordingHandler();
        buttonHandler = new RecordingHandler();
        m_app->application->actionParser()->addHandler(menuHandler);
        m_app->application->controlsParser()->addHandler(buttonHandler);
    }

    void TearDown() override { m_app.reset(); }

    RecordingHandler* menuHandler = nullptr;
    RecordingHandler* buttonHandler = nullptr;

private:
    std::unique_ptr<Testing::TestApplication> m_app;
};

TEST_F(ActionBinding, EachEntryPointReachesItsParser)
{
    struct Case
    {
        const char* name;
        // Builds the objects below the root and binds them; the names each handler should see.
        std::function<void(QWidget& root)> bind;
        QStringList menuObjects;
        QStringList buttonObjects;
    };
    const std::vector<Case> cases = {
        {"menu bar",
         [](QWidget& root) {
             auto* bar = new QMenuBar(&root);
             QMenu* menu = bar->addMenu(QStringLiteral("File"));
             menu->addAction(TaggedAction(QStringLiteral("open"), menu));
             Action::parse(bar);
         },
         {"open"},
         {}},
        {"menu",
         [](QWidget& root) {
             auto* menu = new QMenu(&root);
             menu->addAction(TaggedAction(QStringLiteral("save"), menu));
             Action::parse(menu);
         },
         {"save"},
         {}},
        {"action",
         [](QWidget& root) { Action::parse(TaggedAction(QStringLiteral("quit"), &root)); },
         {"quit"},
         {}},
        {"action list",
         [](QWidget& root) {
             Action::parse(QList<QAction*>{TaggedAction(QStringLiteral("cut"), &root),
                                           TaggedAction(QStringLiteral("paste"), &root)});
         },
         {"cut", "paste"},
         {}},
        {"buttons",
         [](QWidget& root) {
             TaggedButton(QStringLiteral("top"), &root);
             auto* inner = new QWidget(&root);
             auto* deeper = new QWidget(inner);
             // Sits two levels below the root, so the case fails if the search stops at direct
             // children.
             TaggedButton(QStringLiteral("nested"), deeper);
             new QPushButton(QStringLiteral("untagged"), &root);
             Action::parseButtons(&root);
         },
         {},
         {"top", "nested"}},
        {"a button as root",
         [](QWidget& root) { Action::parseButtons(TaggedButton(QStringLiteral("self"), &root)); },
         {},
         {}},
        {"no buttons", [](QWidget& root) { Action::parseButtons(&root); }, {}, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // The handlers outlive a single case, so their lists are emptied first. The root is local
        // to the loop, so its widgets are gone before the next case.
        menuHandler->handled.clear();
        buttonHandler->handled.clear();
        QWidget root;
        test.bind(root);
        EXPECT_EQ(menuHandler->handled, test.menuObjects);
        EXPECT_EQ(buttonHandler->handled, test.buttonObjects);
    }
}

// A repeated parse isn't filtered: one button parsed twice is recorded twice. The update count is
// still 1, because an update goes to the handler and not to each parsed button.
TEST_F(ActionBinding, ButtonsParsedTwiceAreHandledTwiceAndUpdatesReachTheButtonParser)
{
    QWidget root;
    TaggedButton(QStringLiteral("apply"), &root);
    Action::parseButtons(&root);
    Action::parseButtons(&root);
    EXPECT_EQ(buttonHandler->handled, (QStringList{"apply", "apply"}));

    Action::updateButtons();
    EXPECT_EQ(buttonHandler->updates, 1);
    EXPECT_EQ(menuHandler->updates, 0);
}

TEST_F(ActionBinding, HotkeysOfTheHotkeyManagerReachTaggedActions)
{
    QWidget root;
    QAction* action = new QAction(QStringLiteral("Frobnicate"), &root);
    action->setProperty("hotkeyTag", QStringLiteral("testFrobnicate"));
    // The action is bound before the map is passed on, so the test covers a hotkey change that
    // reaches an action already parsed.
    Action::parse(action);

    HotkeyManager::HotkeyMap map;
    map.insert(QStringLiteral("testFrobnicate"), {KeySequence(QStringLiteral("Ctrl+Shift+F"))});
    HotkeyManager::get().updateHotkeys(map);
    EXPECT_EQ(action->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
