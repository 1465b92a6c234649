/*
 * Drives the StandardDialogs calls with a hook in the place of a user. The hook notes each request
 * and hands back a list of paths that the test chose beforehand. A test fills that list, calls a
 * static function, then compares the returned value with the list and the noted request with its
 * arguments. The hook is static state that outlives a single test, so the fixture installs it
 * before each one and clears it afterwards.
 */
#include <QtBridge/Dialogs/StandardDialogs.h>

#include <gtest/gtest.h>
#include <QWidget>

#include <vector>

namespace Zelbor {
namespace Gui {
namespace {

// Answers every dialog with a fixed list and keeps what was asked.
class StandardDialogsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The lambda holds this fixture's address and reads m_answer when a dialog is asked for,
        // so a test may change the answer between two calls.
        StandardDialogs::SetHook([this](const StandardDialogs::Request& request) {
            // The copy keeps the parent and selectedFilter pointers, not what they point to;
            // follow them only while the test's own variables live.
            m_requests.push_back(request);
            // Callers may pass no filter variable, as several calls below do.
            if (request.selectedFilter)
                *request.selectedFilter = QStringLiteral("PNG (*.png)");
            return m_answer;
        });
    }
    // Each test has its own fixture object, so a hook left behind would point to a destroyed one.
    void TearDown() override { StandardDialogs::SetHook(nullptr); }

    // Empty until a test sets it, which stands for a cancelled dialog.
    QStringList m_answer;
    std::vector<StandardDialogs::Request> m_requests;
};

TEST_F(StandardDialogsTest, OpenFileNameGetsTheAnswerAndSeesTheArguments)
{
    // Two paths for a call that returns one: the first must win.
    m_answer = QStringList{QStringLiteral("/pics/a.png"), QStringLiteral("/pics/b.png")};
    QWidget parent;
    // Differs from the filter the hook writes, so the check below shows that the caller's variable
    // was overwritten.
    QString selected = QStringLiteral("All (*)");
    const QString path = StandardDialogs::getOpenFileName(
        &parent, QStringLiteral("Open File"), QStringLiteral("/pics"), QStringLiteral("Images (*.png *.jpg)"),
        &selected, QFileDialog::HideNameFilterDetails);
    EXPECT_EQ(path, QStringLiteral("/pics/a.png"));
    EXPECT_EQ(selected, QStringLiteral("PNG (*.png)"));
    // An assertion that stops the test, because front() on an empty vector is undefined.
    ASSERT_EQ(m_requests.size(), 1u);
    const StandardDialogs::Request& request = m_requests.front();
    EXPECT_EQ(request.kind, StandardDialogs::Kind::OpenFileName);
    EXPECT_EQ(request.parent, &parent);
    EXPECT_EQ(request.caption, QStringLiteral("Open File"));
    EXPECT_EQ(request.dir, QStringLiteral("/pics"));
    EXPECT_EQ(request.filter, QStringLiteral("Images (*.png *.jpg)"));
    EXPECT_EQ(request.options, QFileDialog::HideNameFilterDetails);
}

TEST_F(StandardDialogsTest, SaveAndFolderDialogsAnswerOnePath)
{
    m_answer = QStringList{QStringLiteral("/pics/out.jpg")};
    EXPECT_EQ(
        StandardDialogs::getSaveFileName(nullptr, QStringLiteral("Save File"), QStringLiteral("/pics/out")),
        QStringLiteral("/pics/out.jpg"));
    m_answer = QStringList{QStringLiteral("/pics")};
    EXPECT_EQ(
        StandardDialogs::getExistingDirectory(nullptr, QStringLiteral("Open Directory"), QStringLiteral("/")),
        QStringLiteral("/pics"));
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[0].kind, StandardDialogs::Kind::SaveFileName);
    EXPECT_EQ(m_requests[1].kind, StandardDialogs::Kind::ExistingDirectory);
    // The call passed no options, so this is the default for folders.
    EXPECT_EQ(m_requests[1].options, QFileDialog::ShowDirsOnly);
}

TEST_F(StandardDialogsTest, CancelGivesEmptyAnswers)
{
    // No answer was set, so the hook returns an empty list.
    EXPECT_TRUE(StandardDialogs::getOpenFileName().isEmpty());
    EXPECT_TRUE(StandardDialogs::getExistingDirectory().isEmpty());
    EXPECT_TRUE(StandardDialogs::getOpen().isEmpty());
}

TEST_F(StandardDialogsTest, OpenAnswersEveryChosenEntry)
{
    m_answer = QStringList{QStringLiteral("/pics/trip"), QStringLiteral("/pics/a.png")};
    // The mode is passed as the plain number 7 and must be noted as OpenAll.
    EXPECT_EQ(StandardDialogs::getOpen(nullptr, QStringLiteral("Open Files"), QStringLiteral("/pics"),
                                       QStringLiteral("Images (*.png)"), nullptr, 7),
              m_answer);
    StandardDialogs::getOpen(nullptr, QString(), QString(), QString(), nullptr, 0);
    StandardDialogs::getOpen(nullptr, QString(), QString(), QString(), nullptr,
                             StandardDialogs::OpenMultiple);
    ASSERT_EQ(m_requests.size(), 3u);
    EXPECT_EQ(m_requests[0].kind, StandardDialogs::Kind::Open);
    EXPECT_EQ(m_requests[0].mode, StandardDialogs::OpenAll);
    // Without files or folders in the mode, files are meant.
    EXPECT_EQ(m_requests[1].mode, StandardDialogs::OpenFiles);
    // OpenMultiple alone keeps its flag and gains OpenFiles.
    EXPECT_EQ(m_requests[2].mode, StandardDialogs::OpenFiles | StandardDialogs::OpenMultiple);
}

}  // namespace
}  // namespace Gui
}  // namespace Zelbor
