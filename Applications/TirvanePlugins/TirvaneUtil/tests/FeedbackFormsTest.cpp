// The feedback form and the net-promoter dialog: what they let through to their senders, and the
// messages they show at the fields.
#include "TirvaneUtilTestEnvironment.h"
#include "WidgetTestSupport.h"

#include <TirvaneUtil/UI/Controls/CheckBoxEmu.h>
#include <TirvaneUtil/UI/Controls/CustomSelectionTextEdit.h>
#include <TirvaneUtil/UI/FeedbackWidget.h>
#include <TirvaneUtil/UI/NPSDialog.h>
#include <TirvaneUtil/Utils/IFeedbackSender.h>
#include <TirvaneUtil/Utils/INPSSender.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/CustomizationManager.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace {

// Keeps each feedback and its completion; the test decides how the delivery ends.
class RecordingFeedbackSender : public IFeedbackSender
{
public:
    // Nothing completes here by itself. The texts and the completion are stored in the same call,
    // so the same index in both vectors belongs to one delivery, and a test ends delivery i by
    // calling completions[i] with true or false.
    void Send(const QString& email, const QString& comment, Completion done) override
    {
        sent.emplace_back(email, comment);
        completions.push_back(std::move(done));
    }
    std::vector<std::pair<QString, QString>> sent;
    std::vector<Completion> completions;
};

// Scores have no completion in this interface, so there is nothing for a test to finish and
// recording the pair is enough.
class RecordingNPSSender : public INPSSender
{
public:
    void Send(int score, const QString& comment) override { sent.emplace_back(score, comment); }
    std::vector<std::pair<int, QString>> sent;
};

// An edition with a product name and a support address, for the life of the object.
class SupportEdition
{
public:
    // Writes a small settings file and makes the application read its edition from it. Keys are
    // the names of customization getters, and the support address carries its mailto: prefix,
    // which the form has to strip for display and for the clipboard.
    SupportEdition()
    {
        const QString path = m_folder.filePath(QStringLiteral("edition.ini"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GetProductName=Glimmora\nGetSupportEmailAddress=mailto:help@example.com\n");
        // Closed before the manager is created, because buffered text might not be on disk yet
        // when the file is read.
        file.close();
        // The manager belongs to the whole test application, so the one found here is put back by
        // the destructor. Without that, later tests would run with this product name and address.
        m_previous = Testing::TestApplication().GetCustomizationManager();
        Testing::TestApplication().SetCustomizationManager(
            std::make_shared<App::CustomizationManager>(ioPath(path.toStdString())), false);
    }
    ~SupportEdition() { Testing::TestApplication().SetCustomizationManager(m_previous, false); }

private:
    // Members are destroyed after the destructor body, so the old manager is back in place before
    // the folder with the settings file is removed.
    QTemporaryDir m_folder;
    std::shared_ptr<App::ICustomizationManager> m_previous;
};

// Shows a form wired to a recording sender, and looks up its controls by object name. A renamed
// control leaves a null pointer here, which the first test asserts against; the other tests use
// the pointers directly.
class FeedbackWidgetTest : public ::testing::Test
{
protected:
    FeedbackWidgetTest() : m_sender(std::make_shared<RecordingFeedbackSender>())
    {
        // The tool tip is shared by the whole application, so one left by an earlier test could be
        // taken for a message of this form.
        QToolTip::hideText();
        m_form.SetSender(m_sender);
        m_form.show();
        m_email = m_form.findChild<QLineEdit*>(QStringLiteral("lineEditEmail"));
        m_comment = m_form.findChild<CustomSelectionTextEdit*>(QStringLiteral("textEditComment"));
        m_consent = m_form.findChild<CheckBoxEmu*>(QStringLiteral("privacyCheckBox"));
        m_send = m_form.findChild<QToolButton*>(QStringLiteral("toolButtonSend"));
    }

    // Declared before the form, so the product name and support address are in force when the form
    // is built and stay so until it is destroyed.
    SupportEdition m_edition;
    std::shared_ptr<RecordingFeedbackSender> m_sender;
    FeedbackWidget m_form;
    QLineEdit* m_email = nullptr;
    CustomSelectionTextEdit* m_comment = nullptr;
    CheckBoxEmu* m_consent = nullptr;
    QToolButton* m_send = nullptr;
};

// Both fields are filled with valid text first, so the button's state can depend on nothing but
// the consent. Taking the consent back must disable the button again.
TEST_F(FeedbackWidgetTest, SendNeedsTheConsent)
{
    ASSERT_TRUE(m_email && m_comment && m_consent && m_send);
    m_email->setText(QStringLiteral("user@example.com"));
    m_comment->setPlainText(QStringLiteral("nice"));
    EXPECT_FALSE(m_send->isEnabled());
    m_consent->setChecked(true);
    EXPECT_TRUE(m_send->isEnabled());
    m_consent->setChecked(false);
    EXPECT_FALSE(m_send->isEnabled());
}

// Consent is given up front, because without it the button is disabled and the checks on the
// fields would not be reached. The first case also fixes the order of the checks: with both fields
// empty, the message is the one about the email.
TEST_F(FeedbackWidgetTest, InvalidFieldsAreShownAtTheFieldAndNothingIsSent)
{
    struct Case
    {
        const char* name;
        QString email;
        QString comment;
        QString message;
    };
    const Case cases[] = {
        {"both empty", "", "", "Email must not be empty."},
        {"malformed address", "user@", "a comment", "Mail is not correct"},
        {"no comment", "user@example.com", "", "Comment must not be empty."},
    };
    m_consent->setChecked(true);
    QSignalSpy sent(&m_form, &FeedbackWidget::sent);
    for (const Case& c : cases) {
        // Clears the message of the previous case, so the text read below must come from this
        // click.
        QToolTip::hideText();
        m_email->setText(c.email);
        m_comment->setPlainText(c.comment);
        Testing::Click(m_send);
        EXPECT_EQ(QToolTip::text(), c.message) << c.name;
        EXPECT_TRUE(QToolTip::isVisible()) << c.name;
    }
    EXPECT_TRUE(m_sender->sent.empty());
    EXPECT_EQ(sent.count(), 0);
}

// Follows one delivery from click to announcement. The click hands the texts to the sender and
// disables the button, a second click during the open delivery adds no second entry, and the sent
// signal comes when the completion is called with true.
TEST_F(FeedbackWidgetTest, AValidFormIsHandedToTheSenderAsWrittenAndAnnouncedOnceDelivered)
{
    m_consent->setChecked(true);
    m_email->setText(QStringLiteral("user@example.com"));
    m_comment->setPlainText(QStringLiteral("   "));  // only an empty comment is refused
    QSignalSpy sent(&m_form, &FeedbackWidget::sent);
    Testing::Click(m_send);
    ASSERT_EQ(m_sender->sent.size(), 1u);
    EXPECT_EQ(m_sender->sent[0], std::make_pair(QStringLiteral("user@example.com"), QStringLiteral("   ")));
    EXPECT_EQ(sent.count(), 0) << "nothing is announced before the delivery ends";
    EXPECT_FALSE(m_send->isEnabled()) << "one delivery at a time";
    Testing::Click(m_send);
    EXPECT_EQ(m_sender->sent.size(), 1u);
    m_sender->completions[0](true);
    EXPECT_EQ(sent.count(), 1);
}

// Ends the first delivery with false and the second with true. After the failure the error label
// is visible, both texts are still in their fields and the button is enabled, so a second click
// creates completions[1] without any retyping.
TEST_F(FeedbackWidgetTest, AFailedDeliveryKeepsTheTextsAndLetsTheUserTryAgain)
{
    auto* error = m_form.findChild<QLabel*>(QStringLiteral("errorLabel"));
    ASSERT_NE(error, nullptr);
    // Hidden before the first try, so its being visible later is the effect of the failure.
    EXPECT_FALSE(error->isVisible());
    m_consent->setChecked(true);
    m_email->setText(QStringLiteral("user@example.com"));
    m_comment->setPlainText(QStringLiteral("the crop tool is great"));
    QSignalSpy sent(&m_form, &FeedbackWidget::sent);
    Testing::Click(m_send);
    ASSERT_EQ(m_sender->completions.size(), 1u);
    m_sender->completions[0](false);

    EXPECT_EQ(sent.count(), 0);
    EXPECT_TRUE(error->isVisible());
    EXPECT_EQ(error->text(), QStringLiteral("Your feedback could not be sent. Please try again later."));
    EXPECT_EQ(m_email->text(), QStringLiteral("user@example.com"));
    EXPECT_EQ(m_comment->toPlainText(), QStringLiteral("the crop tool is great"));
    EXPECT_TRUE(m_send->isEnabled());

    Testing::Click(m_send);
    ASSERT_EQ(m_sender->completions.size(), 2u);
    EXPECT_FALSE(error->isVisible()) << "a new try clears the old failure";
    m_sender->completions[1](true);
    EXPECT_EQ(sent.count(), 1);
}

// The recorder still holds the completion when the form is destroyed, as a slow network request
// would. Calling it then must not touch the form. There is no expectation after the call: the test
// passes by returning from it.
TEST_F(FeedbackWidgetTest, ADeliveryEndingAfterTheFormIsGoneIsIgnored)
{
    // A form of its own, since the fixture's form lives until the end of the test and cannot be
    // destroyed early.
    auto form = std::make_unique<FeedbackWidget>();
    form->SetSender(m_sender);
    form->findChild<CheckBoxEmu*>(QStringLiteral("privacyCheckBox"))->setChecked(true);
    form->findChild<QLineEdit*>(QStringLiteral("lineEditEmail"))->setText(QStringLiteral("user@example.com"));
    form->findChild<CustomSelectionTextEdit*>(QStringLiteral("textEditComment"))->setPlainText(QStringLiteral("hi"));
    // Called directly because this form is never shown.
    form->OnSend();
    ASSERT_EQ(m_sender->completions.size(), 1u);
    form.reset();
    m_sender->completions[0](true);
}

TEST_F(FeedbackWidgetTest, WithoutAMailProgramTheSupportAddressIsCopied)
{
    const QString support = QStringLiteral("help@example.com");
    auto* label = m_form.findChild<QLabel*>(QStringLiteral("supportLabel"));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(
        label->text().contains(QStringLiteral("href=\"mailto:help@example.com\">help@example.com</a>")))
        << label->text().toStdString();

    // Stands in for the desktop's link handling: it notes the URL and reports failure, so no mail
    // program is started on the test machine.
    std::vector<QUrl> tried;
    m_form.SetLinkOpener([&tried](const QUrl& url) {
        tried.push_back(url);
        return false;
    });
    // Activation events hide tool tips: let the window settle first.
    m_form.activateWindow();
    ASSERT_TRUE(Testing::WaitFor([this] { return m_form.isActiveWindow(); }, 5000));
    // Emptied so that the address found below can only have been put there by the link.
    QApplication::clipboard()->clear();
    emit label->linkActivated(QStringLiteral("mailto:") + support);
    ASSERT_EQ(tried.size(), 1u);
    EXPECT_EQ(QApplication::clipboard()->text(), support);
    // Polled for up to 5000 ms instead of read once, so the tip may also appear a little after the
    // signal was handled.
    EXPECT_TRUE(Testing::WaitFor(
        [] { return QToolTip::text() == QStringLiteral("Email address has been copied to the clipboard"); },
        5000));
}

// ---- Net-promoter dialog

class NPSDialogTest : public ::testing::Test
{
protected:
    // The sender is declared before the dialog and is therefore ready when the dialog is
    // constructed with it.
    NPSDialogTest() : m_sender(std::make_shared<RecordingNPSSender>()), m_dialog(m_sender)
    {
        m_dialog.show();
        m_send = m_dialog.findChild<QToolButton*>(QStringLiteral("sendButton"));
        // The score buttons share one object name, so their position is what tells them apart.
        // They are sorted after show(), when the layout has given them their x coordinates; before
        // that the order would mean nothing.
        for (QRadioButton* button : m_dialog.findChildren<QRadioButton*>(QStringLiteral("valueButton")))
            m_scores.push_back(button);
        // Left to right, as the user sees them.
        std::sort(m_scores.begin(), m_scores.end(),
                  [](QRadioButton* a, QRadioButton* b) { return a->x() < b->x(); });
    }

    std::shared_ptr<RecordingNPSSender> m_sender;
    NPSDialog m_dialog;
    QToolButton* m_send = nullptr;
    std::vector<QRadioButton*> m_scores;
};

// The fixture's dialog is used to check that there are eleven scores, 0 to 10. Each case then
// opens a fresh dialog, since a chosen score would leave Send enabled for the next one. Column 6
// must send the score 6, with the comment unchanged even if it is empty.
TEST_F(NPSDialogTest, AChosenScoreIsItsColumnAndEnablesSend)
{
    ASSERT_EQ(m_scores.size(), 11u);
    struct Case
    {
        int column;
        QString comment;
    };
    // Both ends of the scale and one score between them, with and without a comment.
    for (const Case& c : {Case{0, QString()}, Case{10, QStringLiteral("more filters")}, Case{6, QString()}}) {
        NPSDialog dialog(m_sender);
        dialog.show();
        auto* send = dialog.findChild<QToolButton*>(QStringLiteral("sendButton"));
        std::vector<QRadioButton*> scores;
        for (QRadioButton* button : dialog.findChildren<QRadioButton*>(QStringLiteral("valueButton")))
            scores.push_back(button);
        std::sort(scores.begin(), scores.end(),
                  [](QRadioButton* a, QRadioButton* b) { return a->x() < b->x(); });
        EXPECT_FALSE(send->isEnabled());
        Testing::Click(scores[static_cast<std::size_t>(c.column)]);
        EXPECT_TRUE(send->isEnabled()) << c.column;
        dialog.findChild<CustomSelectionTextEdit*>(QStringLiteral("textEditComment"))
            ->setPlainText(c.comment);
        // The recorder is shared by the cases, so it is emptied to make the one entry below belong
        // to this click.
        m_sender->sent.clear();
        Testing::Click(send);
        ASSERT_EQ(m_sender->sent.size(), 1u) << c.column;
        EXPECT_EQ(m_sender->sent[0].first, c.column);
        EXPECT_EQ(m_sender->sent[0].second, c.comment);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
}

// A score is chosen first, so that there is something that could be sent. Closing must discard it.
TEST_F(NPSDialogTest, TheCloseButtonSendsNothing)
{
    Testing::Click(m_scores[3]);
    Testing::Click(m_dialog.findChild<QToolButton*>(QStringLiteral("closeButton")));
    EXPECT_FALSE(m_dialog.isVisible());
    EXPECT_TRUE(m_sender->sent.empty());
}

}  // namespace
}  // namespace Tirvane
}  // namespace Zelbor
