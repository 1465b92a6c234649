/*
 * Drives the real dialog through its child widgets and checks what reaches a mock logic object.
 * The fixture shows the dialog without a modal loop, finds widgets by object name and watches a
 * flag that the mock's destructor sets. Its mock is strict, so a call that a test does not expect
 * fails that test. The last two tests work without the fixture: one lets construction fail, the
 * other loads the library and creates the dialog through its exported entry.
 */
#include <MailSignupDialog/CreateCustomDialog.h>
#include <MailSignupDialog/MailSignupDialog.h>

#include <AppFrame/Settings/ISettingsManager.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>

#include <dlfcn.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace Zelbor {
namespace App {
namespace {

using Data = std::map<std::string, std::string>;
using ::testing::_;
using ::testing::Eq;

class MockLogic : public IEmailDialogLogic
{
public:
    // The flag belongs to the test and must outlive the mock; with null the deletion goes
    // unrecorded.
    explicit MockLogic(bool* deleted = nullptr) : m_deleted(deleted) {}
    ~MockLogic() override
    {
        if (m_deleted)
            *m_deleted = true;
    }
    MOCK_METHOD(void, Register, (const Data&), (override));
    MOCK_METHOD(void, SkipRegistration, (), (override));
    MOCK_METHOD(void, OpenPrivacyPolicy, (), (override));

private:
    bool* m_deleted;
};

class MailSignupDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto logic = std::make_unique<::testing::StrictMock<MockLogic>>(&m_logicDeleted);
        // Kept for setting expectations; the dialog owns the mock from the next line on.
        m_logic = logic.get();
        m_dialog = std::make_unique<MailSignupDialog>(std::move(logic), nullptr);
        m_dialog->show();
    }

    template <class T>
    T* Child(const char* name) const
    {
        auto* child = m_dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(child, nullptr) << name;
        return child;
    }

    // Consent is given by default, since a click on a disabled Send does nothing.
    void Type(const QString& text, bool consent = true)
    {
        Child<QLineEdit>("emailLineEdit")->setText(text);
        Child<QCheckBox>("checkBox")->setChecked(consent);
    }

    void Click(const char* name) { Child<QToolButton>(name)->click(); }

    // Declared before m_dialog and so destroyed after it: the flag still exists when the mock's
    // destructor writes to it.
    bool m_logicDeleted = false;
    ::testing::StrictMock<MockLogic>* m_logic = nullptr;
    std::unique_ptr<MailSignupDialog> m_dialog;
};

TEST_F(MailSignupDialogTest, SendIsUsableExactlyWhileTheConsentIsGiven)
{
    auto* send = Child<QToolButton>("sendButton");
    EXPECT_FALSE(send->isEnabled());
    auto* consent = Child<QCheckBox>("checkBox");
    consent->setChecked(true);
    EXPECT_TRUE(send->isEnabled());
    consent->setChecked(false);
    EXPECT_FALSE(send->isEnabled());
}

TEST_F(MailSignupDialogTest, AValidAddressReachesTheLogicInLowerCaseWithBothFlags)
{
    const Data expected{{ISettingsManager::KEY_EMAIL, "john@example.com"},
                        {ISettingsManager::KEY_EMAIL_SUBSCRIBE, "1"},
                        {ISettingsManager::KEY_EMAIL_REGISTERED, "1"}};
    EXPECT_CALL(*m_logic, Register(Eq(expected))).Times(1);
    Type(QStringLiteral("John@Example.COM"));
    Click("sendButton");
    EXPECT_EQ(m_dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(MailSignupDialogTest, AnAddressTheValidatorRejectsCallsNothingAndKeepsTheDialogOpen)
{
    // Empty, no @, no domain, a domain without a dot, and a blank inside. No call is expected, so
    // the strict mock would report a Register.
    for (const char* address : {"", "john", "john@", "john@example", "john example@example.com"}) {
        SCOPED_TRACE(address);
        Type(QString::fromLatin1(address));
        Click("sendButton");
        EXPECT_TRUE(m_dialog->isVisible());
        EXPECT_EQ(QToolTip::text(), QStringLiteral("Please, enter the correct email address"));
        QToolTip::hideText();
    }
}

TEST_F(MailSignupDialogTest, TheCloseButtonSkipsOnceAndRejects)
{
    EXPECT_CALL(*m_logic, SkipRegistration()).Times(1);
    Click("closeButton");
    // Rejected is 0, which is also the result of a dialog still open, so the visibility check is
    // what proves the closing.
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(MailSignupDialogTest, EscapeRejectsWithoutCallingTheLogic)
{
    // With a valid address and consent Send is ready, so the test shows that Escape does not
    // register on the way out.
    Type(QStringLiteral("john@example.com"));
    QTest::keyClick(m_dialog.get(), Qt::Key_Escape);
    EXPECT_EQ(m_dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(m_dialog->isVisible());
}

TEST_F(MailSignupDialogTest, ThePolicyButtonOpensThePolicyWithOrWithoutConsentAndTheDialogStays)
{
    EXPECT_CALL(*m_logic, OpenPrivacyPolicy()).Times(2);
    Click("policyButton");
    Child<QCheckBox>("checkBox")->setChecked(true);
    Click("policyButton");
    EXPECT_TRUE(m_dialog->isVisible());
}

TEST_F(MailSignupDialogTest, TheLogicGoesWithTheDialog)
{
    m_dialog.reset();
    EXPECT_TRUE(m_logicDeleted);
}

TEST_F(MailSignupDialogTest, OpensFramelessCentredOnItsScreenWithTheAddressFocused)
{
    EXPECT_TRUE(m_dialog->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(m_dialog->isModal());
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const QRect frame = m_dialog->geometry();
    // center() rounds to whole pixels, hence the tolerance of 1.
    EXPECT_NEAR(frame.center().x(), area.center().x(), 1);
    EXPECT_NEAR(frame.center().y(), area.center().y(), 1);

    bool focused = false;
    EXPECT_CALL(*m_logic, SkipRegistration()).Times(1);
    // Runs inside ExecDialog's event loop, after the focus is set. The click ends that loop;
    // without it ExecDialog would not return.
    QTimer::singleShot(0, m_dialog.get(), [&] {
        focused = m_dialog->focusWidget() == Child<QLineEdit>("emailLineEdit");
        Click("closeButton");
    });
    EXPECT_EQ(m_dialog->ExecDialog(), QDialog::Rejected);
    EXPECT_TRUE(focused);
}

// A dialog whose construction fails after it has taken the logic object over.
class FailingDialog : public MailSignupDialog
{
public:
    explicit FailingDialog(std::unique_ptr<IEmailDialogLogic> logic) : MailSignupDialog(std::move(logic), nullptr)
    {
        // The MailSignupDialog part is complete by now, so its destructor runs during unwinding
        // and deletes the logic object.
        throw std::runtime_error("construction failed");
    }
};

TEST(MailSignupDialogConstruction, AFailedConstructionDeletesTheLogicObject)
{
    bool deleted = false;
    EXPECT_THROW(FailingDialog(std::make_unique<MockLogic>(&deleted)), std::runtime_error);
    EXPECT_TRUE(deleted);
}

TEST(MailSignupDialogLibrary, TheEntryIsFoundByNameAndMakesADialogOwningTheLogic)
{
    // RTLD_NOW resolves the library's undefined symbols at loading, so a missing one fails here
    // and not at a later call.
    void* library = dlopen(MAIL_SIGNUP_DIALOG_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    auto create = reinterpret_cast<CreateCustomDialogFunction>(dlsym(library, "CreateCustomDialog"));
    ASSERT_NE(create, nullptr) << dlerror();

    QWidget parent;
    bool deleted = false;
    AbstractEmailDialog* dialog = create(std::make_unique<MockLogic>(&deleted), &parent);
    ASSERT_NE(dialog, nullptr);
    // A cast across the object: AbstractEmailDialog and QDialog are separate bases of the dialog,
    // so static_cast could not do it.
    auto* widget = dynamic_cast<QDialog*>(dialog);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->parentWidget(), &parent);
    EXPECT_FALSE(widget->findChild<QToolButton*>(QStringLiteral("sendButton"))->isEnabled());
    // The virtual destructor destroys the whole widget, which also leaves its parent's list of
    // children, so parent does not delete it again.
    delete dialog;
    EXPECT_TRUE(deleted);
}

}  // namespace
}  // namespace App
}  // namespace Zelbor
