/*
 * Covers the path of a hotkey from its stored text to the button or action that answers it.
 * HotkeysHelper merges the default table with the user's file, filters it by loaded plugins and
 * writes it back. KeySequence carries each text with its default and its editable flag.
 * HotkeyManager hands key maps to registered handlers, and CustomHotkeyButtonHandler applies such
 * a map to buttons and their tool tips. The manager is one shared object, so its tests use their
 * own names or compare with the state they found.
 */
#include <TirvaneUtil/Utils/Hotkey/CustomHotkeyButtonHandler.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeyManager.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>
#include <TirvaneUtil/Utils/Hotkey/KeySequence.h>
#include <TirvaneUtil/Utils/Hotkey/ParseHotkeyActions.h>

#include "AppliedHotkeyProbe.h"
#include "TirvaneUtilTestEnvironment.h"

#include <Testing/TemporaryAppData.h>
#include <Testing/WaitForCondition.h>

#include <AppFrame/Actions/ActionTags.h>
#include <AppFrame/Actions/HotkeyContext.h>
#include <AppFrame/Actions/WidgetControlsParser.h>

#include <QtBridge/Bus/ObjectsConnector.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QShortcutEvent>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// The names passed to the helper as loaded plugins. Hotkeys tied to a plugin outside the list
// given are left out of its map.
const std::vector<std::string> ALL_PLUGINS = {"TirvaneObjectRemove", "TirvaneBackgroundRemove",
                                              "TirvaneRetouch", "TirvaneCopyPaste", "TirvaneText"};

// Records the maps it is given.
class MapProbe : public QObject, public App::IHotkeyEditor
{
public:
    // Each map is stored in order of arrival, so the number of maps is the number of deliveries
    // and older ones can still be compared.
    void setHotkeyMap(const HotkeyMap& map) override { maps.push_back(map); }
    std::vector<HotkeyMap> maps;
};

// Gives each test its own parser, owner and application data, along with helpers to write the
// user's file, read it back and look up entries by hotkey name.
class HotkeysHelperTest : public ::testing::Test
{
protected:
    // Each call builds a new helper, which reads the user's file while loading. A test therefore
    // writes that file before it calls this.
    std::unique_ptr<HotkeysHelper> Load(const std::vector<std::string>& plugins = ALL_PLUGINS)
    {
        return std::make_unique<HotkeysHelper>(m_parser, plugins, &m_owner);
    }

    // Wraps the groups in the same layout that SavedFile reads: a root object with "config", which
    // holds "HotkeyGroups". It returns void because ASSERT_TRUE can only be used in such a
    // function.
    void WriteUserFile(const QJsonArray& groups)
    {
        QJsonObject config;
        config["schemaVersion"] = 0;
        config["HotkeyGroups"] = groups;
        QJsonObject root;
        root["config"] = config;
        const QString path = QString::fromStdString(HotkeysHelper::UserHotkeysPath());
        // QFile does not create folders, so opening the file would fail if its directory did not
        // exist yet.
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(root).toJson());
    }

    static QJsonObject Group(const char* name, const QJsonArray& sequences)
    {
        return QJsonObject{{"Group", name}, {"Sequences", sequences}};
    }
    // The secondary text is written even when left out by the caller, as an empty string.
    static QJsonObject Sequence(const char* name, const char* primary, const char* secondary = "")
    {
        return QJsonObject{{"name", name}, {"primary", primary}, {"secondary", secondary}};
    }

    // The groups of the saved user file: name to its hotkeys' primary texts.
    std::map<std::string, std::map<std::string, std::string>> SavedFile() const
    {
        QFile file(QString::fromStdString(HotkeysHelper::UserHotkeysPath()));
        // EXPECT and not ASSERT, because the function returns a value. If the file cannot be
        // opened, the result is an empty map and the at() calls of the tests throw.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QJsonObject config = QJsonDocument::fromJson(file.readAll()).object()["config"].toObject();
        std::map<std::string, std::map<std::string, std::string>> saved;
        for (const QJsonValue& group : config["HotkeyGroups"].toArray()) {
            // Keyed by name, so a group or hotkey written twice would count once in the sizes the
            // tests compare. Secondary texts are not kept.
            auto& entries = saved[group["Group"].toString().toStdString()];
            for (const QJsonValue& sequence : group["Sequences"].toArray())
                entries[sequence["name"].toString().toStdString()] =
                    sequence["primary"].toString().toStdString();
        }
        return saved;
    }

    // Searches the groups in order and returns the first match, or null. The pointer leads into
    // the helper's own map, so it is good only while that helper lives.
    static const HotkeysHelper::HotkeyEntry* Find(HotkeysHelper& helper, const QString& name)
    {
        for (const auto& group : helper.hotkeysMap()) {
            const auto found = group.second.constFind(name);
            if (found != group.second.constEnd())
                return &found.value();
        }
        return nullptr;
    }
    // An unknown name gives an empty list, which differs from a known hotkey without keys: that
    // one gives {"", ""}.
    static std::vector<std::string> Texts(HotkeysHelper& helper, const char* name)
    {
        const HotkeysHelper::HotkeyEntry* entry = Find(helper, QString::fromLatin1(name));
        std::vector<std::string> texts;
        if (entry) {
            for (const KeySequence& sequence : *entry)
                texts.push_back(sequence.toString().toStdString());
        }
        return texts;
    }

    Testing::TemporaryAppData m_data{QStringLiteral("Zelbor"), QStringLiteral("HotkeysTest")};
    QObject m_owner;
    App::WidgetControlsParser m_parser;
};

TEST_F(HotkeysHelperTest, TheDefaultTableTakesItsMacValuesAndItsPluginFilter)
{
    const auto helper = Load();
    std::vector<std::string> groups;
    for (const auto& group : helper->hotkeysMap())
        groups.push_back(group.first);
    EXPECT_EQ(groups, (std::vector<std::string>{"File actions", "Scale", "Brush size", "Image actions"}));
    // Index 1 is "Scale" in the group list checked above. The hotkeys must come in this order,
    // which is not alphabetical: fitToScreen is last.
    const std::list<QString> scale = helper->hotkeysOrder(1);
    EXPECT_EQ(std::vector<QString>(scale.begin(), scale.end()),
              (std::vector<QString>{"zoomIn", "zoomOut", "fitToScreen"}));

    struct Row
    {
        const char* name;
        std::vector<std::string> texts;
    };
    // The first text is the primary and the second the secondary sequence. "cmd+WheelUp" names no
    // key that QKeySequence knows, yet the text has to come through unchanged.
    for (const Row& row : {Row{"undo", {"Ctrl+Z", ""}}, Row{"redo", {"Ctrl+Shift+Z", ""}},
                           Row{"quit", {"Ctrl+Q", ""}}, Row{"zoomIn", {"cmd+WheelUp", "Ctrl+="}},
                           Row{"zoomOut", {"cmd+WheelDown", "Ctrl+-"}}, Row{"deletePaste", {"Del", "Esc"}}}) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Texts(*helper, row.name), row.texts);
    }
    const HotkeysHelper::HotkeyEntry& zoomIn = *Find(*helper, QStringLiteral("zoomIn"));
    // The flag belongs to the single sequence and not to the hotkey: the wheel text of zoomIn is
    // fixed while its secondary can be changed.
    EXPECT_FALSE(zoomIn[0].Editable());
    EXPECT_TRUE(zoomIn[1].Editable());
    EXPECT_FALSE(Find(*helper, QStringLiteral("compareOverlay"))->at(0).Editable());

    // A tool of the resetSelection list that is loaded keeps it; without the brush tools their group goes.
    const auto fewer = Load({"TirvaneObjectRemove"});
    EXPECT_NE(Find(*fewer, QStringLiteral("resetSelection")), nullptr);
    EXPECT_EQ(Find(*fewer, QStringLiteral("paste")), nullptr);
    const auto none = Load({});
    for (const auto& group : none->hotkeysMap())
        EXPECT_NE(group.first, "Brush size");
    // Of the four groups only "Brush size" disappears. The other three keep hotkeys that need no
    // plugin.
    EXPECT_EQ(none->hotkeysMap().size(), 3u);
}

TEST_F(HotkeysHelperTest, TheUserFileChangesOnlyEditableSequencesAndUnknownEntriesSurviveASave)
{
    // Each entry stands for one case: an emptied default, an unknown name, a group whose tools are
    // not loaded, a hotkey that cannot be edited and an ordinary change.
    WriteUserFile(QJsonArray{
        Group("File actions", QJsonArray{Sequence("open", ""), Sequence("nosuch", "Ctrl+J")}),
        Group("Brush size", QJsonArray{Sequence("brushScaleUp", "}"), Sequence("brushScaleDown", "{")}),
        Group("Image actions",
              QJsonArray{Sequence("compareOverlay", "C"), Sequence("compareSideBySide", "Ctrl+K")}),
    });
    const auto helper = Load({});
    // An empty text in the file is a choice and replaces the default Ctrl+O; it is not taken as a
    // missing value.
    EXPECT_EQ(Texts(*helper, "open"), (std::vector<std::string>{"", ""}));
    // The file asks for "C", but this sequence is not editable, so the table's "B" stays.
    EXPECT_EQ(Texts(*helper, "compareOverlay"), (std::vector<std::string>{"B", ""}));
    // The unknown name and the group of tools that did not load do not stop the reading.
    EXPECT_EQ(Texts(*helper, "compareSideBySide"), (std::vector<std::string>{"Ctrl+K", ""}));

    // Find returns a pointer to const. The cast allows the entry to be changed in place inside the
    // helper, so that the save below writes the change.
    HotkeysHelper::HotkeyEntry& open = const_cast<HotkeysHelper::HotkeyEntry&>(*Find(*helper, "open"));
    // Goes back to the default of the table, Ctrl+O, and not to the empty text that was read from
    // the user's file.
    open[0].Reset();
    EXPECT_EQ(open[0].toString(), QStringLiteral("Ctrl+O"));

    helper->saveHotkeys();
    const auto saved = SavedFile();
    // The helper was loaded without the brush tools and has no such group in its map, so these
    // values can only come from the file that was there before the save.
    EXPECT_EQ(saved.at("Brush size"),
              (std::map<std::string, std::string>{{"brushScaleUp", "}"}, {"brushScaleDown", "{"}}));
    EXPECT_EQ(saved.at("File actions").at("nosuch"), "Ctrl+J");
    EXPECT_EQ(saved.at("File actions").at("open"), "Ctrl+O");
    // Every hotkey is written, changed or not.
    EXPECT_EQ(saved.at("File actions").size(), 11u);
    EXPECT_EQ(saved.at("Scale").size(), 3u);
    EXPECT_EQ(saved.at("Image actions").size(), 3u);
}

TEST_F(HotkeysHelperTest, TextsWithoutKeysSurviveASaveAndNeverReachButtons)
{
    // The first helper only writes the file and is gone at the end of this statement. The second
    // one then reads the wheel text back, which would be lost if it were saved by way of a
    // QKeySequence.
    Load()->saveHotkeys();
    const auto helper = Load();
    EXPECT_EQ(Texts(*helper, "zoomIn"), (std::vector<std::string>{"cmd+WheelUp", "Ctrl+="}));

    QWidget panel;
    auto* button = new QToolButton(&panel);
    button->setToolTip(QStringLiteral("T"));
    // The tag has to be set before parse, which looks at the button as it is at that moment. The
    // parser is the one the helper was built with.
    button->setProperty(App::ActionTags::HOTKEY, QStringLiteral("zoomIn"));
    m_parser.parse<QAbstractButton>(&panel);
    // The primary text of zoomIn has no keys, so the button takes the secondary sequence, and the
    // tool tip below names that one too.
    EXPECT_EQ(button->shortcut(), QKeySequence(QStringLiteral("Ctrl+=")));

    QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(button, &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("T (Ctrl+=)"));
    QToolTip::hideText();
}

// The zoom buttons answer "+" and "-" with Ctrl however the character is typed: with or without Shift
// (layouts differ) and on the keypad; other keys leave them alone.
TEST_F(HotkeysHelperTest, ZoomButtonsAnswerPlusAndMinusTypedAnyWay)
{
    const auto helper = Load();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* zoomIn = new QToolButton(&window);
    zoomIn->setProperty(App::ActionTags::HOTKEY, QStringLiteral("zoomIn"));
    layout->addWidget(zoomIn);
    auto* zoomOut = new QToolButton(&window);
    zoomOut->setProperty(App::ActionTags::HOTKEY, QStringLiteral("zoomOut"));
    layout->addWidget(zoomOut);
    m_parser.parse<QAbstractButton>(&window);
    window.show();
    window.activateWindow();
    // Qt matches shortcuts only for the active window, so without this every case that expects a
    // click would fail for the wrong reason.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    struct KeyCase
    {
        const char* what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int zoomIns;
        int zoomOuts;
    };
    // The last three cases are the counterpart: plus without Ctrl, plus with Alt, and another key
    // with Ctrl must press neither button.
    const std::vector<KeyCase> cases = {
        {"Ctrl+=", Qt::Key_Equal, Qt::ControlModifier, 1, 0},
        {"Ctrl and + without Shift", Qt::Key_Plus, Qt::ControlModifier, 1, 0},
        {"Ctrl and + typed with Shift", Qt::Key_Plus, Qt::ControlModifier | Qt::ShiftModifier, 1, 0},
        {"Ctrl and keypad +", Qt::Key_Plus, Qt::ControlModifier | Qt::KeypadModifier, 1, 0},
        {"Ctrl+-", Qt::Key_Minus, Qt::ControlModifier, 0, 1},
        {"Ctrl and - typed with Shift", Qt::Key_Minus, Qt::ControlModifier | Qt::ShiftModifier, 0, 1},
        {"Ctrl and keypad -", Qt::Key_Minus, Qt::ControlModifier | Qt::KeypadModifier, 0, 1},
        {"+ without Ctrl", Qt::Key_Plus, Qt::NoModifier, 0, 0},
        {"Alt and +", Qt::Key_Plus, Qt::AltModifier, 0, 0},
        {"Ctrl+0", Qt::Key_0, Qt::ControlModifier, 0, 0},
    };
    for (const KeyCase& c : cases) {
        // New spies for each case start at zero, so the counts below belong to this key alone.
        QSignalSpy in(zoomIn, &QAbstractButton::clicked);
        QSignalSpy out(zoomOut, &QAbstractButton::clicked);
        // Sent to the window and not to a button, so that a click can only come about through the
        // shortcut.
        QTest::keyClick(&window, c.key, c.modifiers);
        // A shortcut presses its button at once, for a moment, and clicks it as it comes up: once both
        // are up, what the key did is done (on a busy machine the moment may last long).
        EXPECT_TRUE(Testing::WaitForCondition([&] { return !zoomIn->isDown() && !zoomOut->isDown(); }, 10000))
            << c.what;
        EXPECT_EQ(in.count(), c.zoomIns) << c.what;
        EXPECT_EQ(out.count(), c.zoomOuts) << c.what;
    }
    // The tool tip still names the hotkey's own sequence.
    EXPECT_EQ(zoomIn->shortcut(), QKeySequence(QStringLiteral("Ctrl+=")));
}

TEST(KeySequenceTest, AssignmentKeepsDefaultAndEditableAndFallbackTextLivesOn)
{
    KeySequence target(QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+O"));
    target.SetEditable(false);
    // Assignment takes over the text only. The target keeps its own default, Ctrl+O and not F2,
    // and stays locked although the assigned value is editable.
    target = KeySequence(QStringLiteral("cmd+WheelUp"), QStringLiteral("F2"));
    EXPECT_EQ(target.toString(), QStringLiteral("cmd+WheelUp"));
    EXPECT_EQ(target.Default(), QStringLiteral("Ctrl+O"));
    EXPECT_FALSE(target.Editable());
    // Copy construction, unlike the assignment above, carries the editable flag over with the
    // text.
    const KeySequence copy(target);
    EXPECT_EQ(copy.toString(), QStringLiteral("cmd+WheelUp"));
    EXPECT_FALSE(copy.Editable());

    const QList<QKeySequence> plain = KeySequence::ToQKeySequenceList(
        {KeySequence(QStringLiteral("cmd+WheelUp")), KeySequence(QStringLiteral("Ctrl+="))});
    ASSERT_EQ(plain.size(), 2);
    // A text without keys becomes an empty sequence at its own index, so the list keeps its length
    // and the second entry stays second.
    EXPECT_TRUE(plain[0].isEmpty());
    EXPECT_EQ(plain[1], QKeySequence(QStringLiteral("Ctrl+=")));
}

TEST(HotkeyManagerTest, HandlersGetTheCurrentMapAndNamesAreNeverDropped)
{
    MapProbe first;
    HotkeyManager::get().addHandler(&first);
    // A handler receives the current map as soon as it is added, before any update.
    ASSERT_EQ(first.maps.size(), 1u);
    const App::IHotkeyEditor::HotkeyMap before = first.maps.back();

    HotkeyManager::get().updateHotkeys(
        {{QStringLiteral("managerProbeA"), {KeySequence(QStringLiteral("F7"))}},
         {QStringLiteral("managerProbeB"), {KeySequence(QStringLiteral("F8"))}}});
    MapProbe second;
    HotkeyManager::get().addHandler(&second);
    // Names only A. The update is merged into what the manager holds, so B must keep F8 while A
    // changes from F7 to F9.
    HotkeyManager::get().updateHotkeys(
        {{QStringLiteral("managerProbeA"), {KeySequence(QStringLiteral("F9"))}}});

    // The first probe got one map on being added and one for each of the two updates, three in
    // all. The second was added between the updates and got two, so its maps match the first one's
    // from index 1 on.
    ASSERT_EQ(first.maps.size(), 3u);
    ASSERT_EQ(second.maps.size(), 2u);
    EXPECT_EQ(first.maps[1], second.maps[0]);
    EXPECT_EQ(first.maps[2], second.maps[1]);
    EXPECT_EQ(first.maps[2].value(QStringLiteral("managerProbeA")),
              QList<QKeySequence>{QKeySequence(QStringLiteral("F9"))});
    EXPECT_EQ(first.maps[2].value(QStringLiteral("managerProbeB")),
              QList<QKeySequence>{QKeySequence(QStringLiteral("F8"))});
    // Compared with the starting size, because the manager is shared and may already hold names
    // from other tests. Two new names were added, and the second update added none.
    EXPECT_EQ(before.size() + 2, first.maps[2].size());
}

TEST(HotkeyManagerTest, ParsedActionsFollowEveryLaterMap)
{
    auto* undo = new QAction(QStringLiteral("Undo"));
    auto* redo = new QAction(QStringLiteral("Redo"));
    undo->setProperty(App::ActionTags::HOTKEY, QStringLiteral("undo"));
    redo->setProperty(App::ActionTags::HOTKEY, QStringLiteral("redo"));
    // Parsed before the map with their keys arrives, so the shortcuts checked below can only come
    // from later updates.
    ParseHotkeyActions({undo, redo});
    HotkeyManager::get().updateHotkeys(
        {{QStringLiteral("undo"), {KeySequence(QStringLiteral("Ctrl+Z"))}},
         {QStringLiteral("redo"), {KeySequence(QStringLiteral("Ctrl+Shift+Z"))}}});
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(redo->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+Z")));
    HotkeyManager::get().updateHotkeys({{QStringLiteral("undo"), {KeySequence(QStringLiteral("F3"))}}});
    EXPECT_EQ(undo->shortcut(), QKeySequence(QStringLiteral("F3")));
    // The actions were created without a parent, so the test has to delete them itself.
    delete undo;
    delete redo;
}

class CustomHotkeyButtonHandlerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The handler gets its map directly, without a helper or the manager. "noKeys" is a known
        // hotkey whose two sequences are both empty, which is not the same as an unknown name.
        m_handler.setHotkeyMap(
            {{QStringLiteral("compareSideBySide"), {QKeySequence(QStringLiteral("Ctrl+A"))}},
             {QStringLiteral("noKeys"), {QKeySequence(), QKeySequence()}}});
    }

    QString TipOf(const QString& tag, const QString& toolTip)
    {
        QToolButton button;
        button.setToolTip(toolTip);
        // A null tag means a button with no hotkey property at all, as opposed to one whose
        // property names an unknown hotkey.
        if (!tag.isNull())
            button.setProperty(App::ActionTags::HOTKEY, tag);
        m_handler.handle(&button);
        QHelpEvent help(QEvent::ToolTip, QPoint(1, 1), button.mapToGlobal(QPoint(1, 1)));
        QApplication::sendEvent(&button, &help);
        // Read before the tip is dismissed: QToolTip has one tip for the whole application, and
        // its text is gone once the tip is.
        const QString text = QToolTip::text();
        QToolTip::hideText();
        return text;
    }

    CustomHotkeyButtonHandler m_handler;
};

TEST_F(CustomHotkeyButtonHandlerTest, ToolTipsShowTheFirstKeyOfTheirHotkey)
{
    struct Case
    {
        QString tag;
        QString toolTip;
        QString shown;
    };
    // For a known hotkey the brackets are added even when its first sequence is empty, which gives
    // "T ()". Without a tag, or with an unknown one, the tool tip stays as it was.
    const Case cases[] = {
        {"compareSideBySide", "T", "T (Ctrl+A)"},
        {"compareSideBySide", "", "(Ctrl+A)"},
        {"noKeys", "T", "T ()"},
        {QString(), "T", "T"},
        {"unknown", "T", "T"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag.toStdString() + " / " + c.toolTip.toStdString());
        EXPECT_EQ(TipOf(c.tag, c.toolTip), c.shown);
    }
}

TEST_F(CustomHotkeyButtonHandlerTest, AButtonPressedByItsHotkeyIsReported)
{
    Testing::AppliedHotkeyProbe probe;
    QToolButton button;
    button.setProperty(App::ActionTags::HOTKEY, QStringLiteral("compareSideBySide"));
    m_handler.handle(&button);
    EXPECT_EQ(button.shortcut(), QKeySequence(QStringLiteral("Ctrl+A")));
    // The event is built by hand and sent straight to the button, so no window has to be shown or
    // active. The probe exists before that and must record the hotkey's name exactly once.
    QShortcutEvent shortcut(button.shortcut(), 1);
    QApplication::sendEvent(&button, &shortcut);
    EXPECT_EQ(probe.names, (std::vector<QString>{QStringLiteral("compareSideBySide")}));
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
