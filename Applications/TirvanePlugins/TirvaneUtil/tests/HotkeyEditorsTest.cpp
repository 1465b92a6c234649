/*
 * Drives the widgets for editing hotkeys with synthetic Qt events and checks what they accept,
 * show and store. The first tests work on a lone KeySequenceEdit, and one compares the default
 * table's names with the English catalogue. The ShortcutDialogTest fixture builds a dialog on a
 * HotkeysHelper. Its tests enter sequences into fields, then compare three places a value can sit:
 * the field, the group editor's map and the helper's model. Edits reach the group editor's map at
 * once, while the model is examined only after the save or cancel button has been clicked.
 */
#include <TirvaneUtil/UI/HotkeyGroupEditorWidget.h>
#include <TirvaneUtil/UI/KeySequenceEdit.h>
#include <TirvaneUtil/UI/ShortcutDialog.h>
#include <TirvaneUtil/UI/ToolTipWidget.h>
#include <TirvaneUtil/Utils/Hotkey/HotkeysHelper.h>

#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <Testing/TemporaryAppData.h>

#include <AppFrame/Actions/WidgetControlsParser.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>

#include <memory>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace {

using Testing::WaitFor;

// Both texts are matched with contains(), so the tip may put other text around them without
// failing a test.
const QString ALREADY_USED = QStringLiteral("Chosen hotkey already used. Please select a different one.");
const QString NOT_REGISTERED =
    QStringLiteral("Couldn't register the specified hotkey. Please select a different one.");

void DoubleClick(QWidget* widget)
{
    // The event carries the point in local and in global coordinates. sendEvent delivers it
    // directly, so the widget has already reacted when this returns.
    QMouseEvent event(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(widget->mapToGlobal(QPoint(5, 5))),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// With release set to false the key stays down, which lets a test look at the field in the middle
// of a recording. Both events get the same modifiers, so a key whose release needs other modifiers
// must have that event built by hand.
void Press(QWidget* widget, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool release = true)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(widget, &press);
    if (release) {
        QKeyEvent up(QEvent::KeyRelease, key, modifiers);
        QApplication::sendEvent(widget, &up);
    }
}

// The tip a refusal showed on the field, once it is up.
ToolTipWidget* ShownTip(QWidget* field)
{
    ToolTipWidget* tip = nullptr;
    // The child is looked up again on each poll, because the tip may not exist yet when the wait
    // begins. Callers check for null before they read the tip.
    WaitFor([&] {
        tip = field->findChild<ToolTipWidget*>();
        return tip && tip->isVisible();
    });
    return tip;
}

TEST(KeySequenceEditTest, OnlyCombinationsThatCanBeHotkeysAreValid)
{
    struct Case
    {
        const char* text;
        bool valid;
    };
    // The empty sequence counts as valid, since that is how a hotkey is cleared. A plain letter
    // needs a modifier while F5 does not, Space, Esc and Ins are refused even with Ctrl, and a
    // chord of two combinations is refused although each half would pass alone.
    const Case cases[] = {{"", true},          {"A", false},        {"Ctrl+A", true},
                          {"F5", true},        {"Shift+F5", true},  {"Ctrl+Space", false},
                          {"Ctrl+Esc", false}, {"Ctrl+Ins", false}, {"Ctrl+A, Ctrl+B", false},
                          {"Alt+Left", true},  {"Ctrl+=", true},    {"Enter", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(KeySequenceEdit::IsValidHotkey(QKeySequence(QString::fromLatin1(c.text))), c.valid);
    }
}

TEST(KeySequenceEditTest, RecordingAnInvalidKeyRestoresTheOldValueWithATip)
{
    KeySequenceEdit field(KeySequence(QStringLiteral("Ctrl+O"), QStringLiteral("Ctrl+O")), nullptr, true);
    field.show();
    DoubleClick(&field);
    EXPECT_EQ(field.text(), QStringLiteral("Press desired key"));
    // A without a modifier ends the recording with a refusal, so the field must return to Ctrl+O
    // and not stay empty or keep the prompt.
    Press(&field, Qt::Key_A);
    EXPECT_EQ(field.keySequence().toString(), QStringLiteral("Ctrl+O"));
    ToolTipWidget* tip = ShownTip(&field);
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->text().contains(NOT_REGISTERED));
    // The tip is a window of its own, so its position is global: the point 3 right and 25 down
    // from the field's corner, mapped to the screen.
    EXPECT_EQ(tip->pos(), field.mapToGlobal(QPoint(3, 25)));

    // A valid combination is taken; Backspace while recording clears the value.
    DoubleClick(&field);
    Press(&field, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(field.keySequence().toString(), QStringLiteral("Ctrl+K"));
    DoubleClick(&field);
    Press(&field, Qt::Key_Backspace);
    EXPECT_TRUE(field.keySequence().isEmpty());
    EXPECT_EQ(field.text(), QStringLiteral("Double click for edit"));

    // A modifier alone is shown while held and refused when released. (Qt reports the pressed modifier
    // key's own modifier by flipping the state the window system gives, which excludes it.)
    DoubleClick(&field);
    Press(&field, Qt::Key_Control, Qt::NoModifier, false);
    EXPECT_EQ(field.text(), QStringLiteral("Ctrl+"));
    // Built by hand because Press would repeat the NoModifier of the key press, whereas the
    // release of Ctrl has to carry ControlModifier. The value was already empty, so the refusal
    // leaves it empty.
    QKeyEvent up(QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier);
    QApplication::sendEvent(&field, &up);
    EXPECT_TRUE(field.keySequence().isEmpty());
}

TEST(KeySequenceEditTest, AFieldThatCannotBeEditedIsDisabledAndQuiet)
{
    KeySequenceEdit locked(KeySequence(QStringLiteral("B"), QStringLiteral("B")), nullptr, false);
    EXPECT_FALSE(locked.isEnabled());
    // The field itself is never shown here, so isVisible() would be false for any child.
    // isVisibleTo asks whether the erase button would appear if the field did.
    EXPECT_FALSE(locked.findChild<QWidget*>(QStringLiteral("hotkeyEraseButton"))->isVisibleTo(&locked));
    KeySequenceEdit lockedEmpty(KeySequence(), nullptr, false);
    // A locked field without a value shows nothing, since the double click prompt would invite an
    // edit that it does not take.
    EXPECT_EQ(lockedEmpty.text(), QString());
    KeySequenceEdit empty(KeySequence(), nullptr, true);
    EXPECT_EQ(empty.text(), QStringLiteral("Double click for edit"));
    EXPECT_EQ(empty.property("isRecord").toString(), KeySequenceEdit::PROPERTY_DCLICK);
}

// Every group and hotkey of the default table has English words in the library's catalogue, in the
// context the group editor translates them in: the editor shows no identifier, whichever tools load.
TEST(HotkeyNamesTest, EveryGroupAndHotkeyOfTheDefaultTableHasEnglishWords)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/resources/locales/TirvaneUtil_en_US.qm")));
    QFile file(QString::fromStdString(HotkeysHelper::DEFAULT_CONFIG_PATH));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object().value("config").toObject();
    // Matches text that looks like code: a lower case first letter, a lower case letter directly
    // followed by a capital, or an underscore. "fitToScreen" matches, "Fit to screen" does not.
    static const QRegularExpression identifier(QStringLiteral("^[a-z]|[a-z][A-Z]|_"));
    int names = 0;
    for (const QJsonValue& group : table.value("HotkeyGroups").toArray()) {
        QStringList sources{group["Group"].toString()};
        for (const QJsonValue& sequence : group["Sequences"].toArray())
            sources.append(sequence["name"].toString());
        for (const QString& source : sources) {
            // QTranslator gives back an empty string for an unknown source text instead of the
            // source itself, so the check below tells a missing entry from a translated one.
            const QString words = english.translate(HotkeyGroupEditorWidget::staticMetaObject.className(),
                                                    source.toUtf8().constData());
            EXPECT_FALSE(words.isEmpty()) << source.toStdString();
            EXPECT_FALSE(identifier.match(words).hasMatch())
                << source.toStdString() << ": " << words.toStdString();
            ++names;
        }
    }
    // 4 group names and 27 hotkey names make 31. The count matters because a table that could not
    // be read would give empty arrays, and the loops above would then pass without checking a
    // name.
    EXPECT_EQ(names, 4 + 27);
}

// Holds a live dialog over a helper loaded with no plugins, and offers lookups by group and hotkey
// name. Members are destroyed in reverse order, so the dialog goes before the helper it refers to,
// and the helper before its owner and parser.
class ShortcutDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_helper = std::make_unique<HotkeysHelper>(m_parser, std::vector<std::string>{}, &m_owner);
        m_dialog = std::make_unique<ShortcutDialog>(*m_helper, nullptr);
        m_dialog->show();
    }

    KeySequenceEdit* Field(const char* name, int priority)
    {
        // A hotkey can have several fields, so the name alone is not enough: priority 0 is the
        // primary sequence and 1 the secondary. Both are read from dynamic properties on the
        // field.
        for (KeySequenceEdit* field : m_dialog->findChildren<KeySequenceEdit*>()) {
            if (field->property("HotkeyName").toString() == QLatin1String(name) &&
                field->property("SequencePriority").toInt() == priority)
                return field;
        }
        ADD_FAILURE() << "no field for " << name;
        return nullptr;
    }

    // Enters the sequence into the field as a finished recording does.
    void Enter(const char* name, const char* sequence)
    {
        KeySequenceEdit* field = Field(name, 0);
        // The value is set before the signal is sent, so that whoever handles editingFinished
        // finds the new sequence in the field.
        field->setKeySequence(KeySequence(QString::fromLatin1(sequence), QString()));
        emit field->editingFinished();
    }

    const KeySequence& Held(const char* group, const char* name)
    {
        // Reads the primary sequence from the group editor's own map, not from the field or the
        // helper. The hotkey name must exist in the group, because the found iterator is used
        // without a check.
        for (const auto& [groupName, editor] : m_dialog->GroupEditors()) {
            if (groupName == group)
                return editor->hotkeys().find(QString::fromLatin1(name)).value()[0];
        }
        // Static so that the returned reference stays valid after an unknown group has been
        // reported.
        static const KeySequence none;
        ADD_FAILURE() << "no group " << group;
        return none;
    }

    HotkeyGroupEditorWidget* Editor(const char* group)
    {
        for (const auto& [groupName, editor] : m_dialog->GroupEditors()) {
            if (groupName == group)
                return editor;
        }
        return nullptr;
    }

    // Answers the next modal box with the button, once it shows; returns the text of that button.
    std::shared_ptr<QString> AnswerNextBox(QMessageBox::StandardButton which)
    {
        // The text is shared with the timer's lambda, which runs after this function has returned.
        // It receives the box's message, " / " and the label of the Ok button, whichever button is
        // then clicked.
        auto text = std::make_shared<QString>();
        auto* timer = new QTimer(&m_owner);
        // A modal box holds up the code that opened it, so the answer has to come from a timer
        // running in the box's own event loop. Until a message box is active, each tick just
        // returns and the timer tries again.
        QObject::connect(timer, &QTimer::timeout, timer, [timer, which, text] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Stopped before the click, so that one call answers exactly one box.
            timer->stop();
            *text = box->text() + QStringLiteral(" / ") + box->button(QMessageBox::Ok)->text();
            box->button(which)->click();
        });
        timer->start(10);
        return text;
    }

    Testing::TemporaryAppData m_data{QStringLiteral("Zelbor"), QStringLiteral("ShortcutDialogTest")};
    QObject m_owner;
    App::WidgetControlsParser m_parser;
    std::unique_ptr<HotkeysHelper> m_helper;
    std::unique_ptr<ShortcutDialog> m_dialog;
};

TEST_F(ShortcutDialogTest, ASequenceHeldByAnyHotkeyIsRefused)
{
    // Ctrl+O belongs to "open" in the "File actions" group, while fitToScreen sits in "Scale", so
    // the search for a holder has to cross groups.
    for (const char* name : {"fitToScreen", "save"}) {
        SCOPED_TRACE(name);
        const QString before = Field(name, 0)->keySequence().toString();
        Enter(name, "Ctrl+O");
        EXPECT_EQ(Field(name, 0)->keySequence().toString(), before);
        ToolTipWidget* tip = ShownTip(Field(name, 0));
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->text().contains(ALREADY_USED));
    }
    Enter("fitToScreen", "Ctrl+K");
    EXPECT_EQ(Held("Scale", "fitToScreen").toString(), QStringLiteral("Ctrl+K"));

    // The zoom-in wheel text stays in a disabled field; its secondary can be edited.
    EXPECT_FALSE(Field("zoomIn", 0)->isEnabled());
    EXPECT_EQ(Field("zoomIn", 0)->text(), QStringLiteral("cmd+WheelUp"));
    EXPECT_TRUE(Field("zoomIn", 1)->isEnabled());
    // The last group has no separator below it.
    EXPECT_EQ(Editor("Image actions")->findChild<QFrame*>(QStringLiteral("hotkeyLine")), nullptr);
    EXPECT_NE(Editor("Scale")->findChild<QFrame*>(QStringLiteral("hotkeyLine")), nullptr);
}

TEST_F(ShortcutDialogTest, ResettingAGroupWhoseDefaultsAreHeldElsewhereAsksFirst)
{
    struct Case
    {
        QMessageBox::StandardButton answer;
        const char* fitToScreen;
        const char* open;
    };
    // The order matters to the check after the loop: the Ok round runs last and leaves fitToScreen
    // empty, which is the state that is then saved.
    for (const Case& c : {Case{QMessageBox::Cancel, "Ctrl+O", ""}, Case{QMessageBox::Ok, "", "Ctrl+O"}}) {
        SCOPED_TRACE(c.answer);
        // "open" has to give up Ctrl+O first, or the next line would be refused as a duplicate.
        Enter("open", "");
        Enter("fitToScreen", "Ctrl+O");
        ASSERT_EQ(Held("Scale", "fitToScreen").toString(), QStringLiteral("Ctrl+O"));
        // Armed before the click on the reset button, because that click returns only after the
        // box has been answered.
        const auto asked = AnswerNextBox(c.answer);
        Editor("File actions")->findChild<QToolButton*>(QStringLiteral("resetButton"))->click();
        EXPECT_EQ(*asked,
                  QStringLiteral("There are some conflict hotkeys. Do you want to reset? / Continue"));
        // After Cancel fitToScreen keeps Ctrl+O and "open" stays empty. After Ok the sequence
        // moves back to "open" and fitToScreen loses it, in the map as well as in the field on
        // screen.
        EXPECT_EQ(Held("Scale", "fitToScreen").toString(), QString::fromLatin1(c.fitToScreen));
        EXPECT_EQ(Field("fitToScreen", 0)->keySequence().toString(), QString::fromLatin1(c.fitToScreen));
        EXPECT_EQ(Held("File actions", "open").toString(), QString::fromLatin1(c.open));
    }

    // Saved, the cleared sequence reaches the model empty.
    m_dialog->findChild<QToolButton*>(QStringLiteral("saveButton"))->click();
    for (const auto& group : m_helper->hotkeysMap()) {
        if (group.first == "Scale") {
            EXPECT_TRUE(group.second.value(QStringLiteral("fitToScreen"))[0].isEmpty());
        }
    }
}

TEST_F(ShortcutDialogTest, CancelLeavesTheModel)
{
    Enter("fitToScreen", "Ctrl+K");
    // Ctrl+K is free and so was taken by the dialog, but the model must still hold the default,
    // Ctrl+0.
    m_dialog->findChild<QToolButton*>(QStringLiteral("cancelButton"))->click();
    for (const auto& group : m_helper->hotkeysMap()) {
        if (group.first == "Scale") {
            EXPECT_EQ(group.second.value(QStringLiteral("fitToScreen"))[0].toString(),
                      QStringLiteral("Ctrl+0"));
        }
    }
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
