// Stepping past files that fail to open: which file is requested next, and when the sequence ends.
#include <TirvaneUtil/Workspace/AfterErrorOpenController.h>

#include <Testing/WorkspaceControllerFake.h>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace Testing {
namespace {

class AfterErrorOpenControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_folder.isValid());
        QObject::connect(&m_controller, &AfterErrorOpenController::openFile,
                         [this](const QString& path) { m_requests.push_back(QFileInfo(path).fileName()); });
    }
    // Five files "0.jpg" to "4.jpg"; those listed as missing are not written.
    std::vector<std::string> Files(const std::vector<int>& missing = {})
    {
        std::vector<std::string> files;
        for (int i = 0; i < 5; ++i) {
            const QString path = m_folder.filePath(QString::number(i) + ".jpg");
            if (std::find(missing.begin(), missing.end(), i) == missing.end()) {
                QFile file(path);
                EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            }
            files.push_back(path.toStdString());
        }
        return files;
    }
    // The requests the controller posted (they are sent from the event loop).
    std::vector<QString> Requests()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        return m_requests;
    }

    QTemporaryDir m_folder;
    AfterErrorOpenController m_controller;
    std::vector<QString> m_requests;
};

TEST_F(AfterErrorOpenControllerTest, NextCandidateWrapsAroundInTheDirectionOfTravel)
{
    struct Case
    {
        int index;
        int step;
        QString first;
        QString second;
    };
    // The film strip sends the position after the file that failed.
    for (const Case& c :
         {Case{0, 1, "0.jpg", "1.jpg"}, Case{0, -1, "0.jpg", "4.jpg"}, Case{4, 1, "4.jpg", "0.jpg"}}) {
        m_requests.clear();
        m_controller.OnAddFileToOpen(Files(), c.index, c.step);
        EXPECT_TRUE(m_controller.NeedOpenFileAfterError());
        m_controller.OpenFile();
        EXPECT_TRUE(m_controller.AlredyOpenedAfterError());
        m_controller.OpenFile();
        EXPECT_EQ(Requests(), (std::vector<QString>{c.first, c.second})) << c.index << " " << c.step;
        m_controller.Reset();
    }
}

TEST_F(AfterErrorOpenControllerTest, MissingFilesAreSkippedAndAFullRoundEndsTheSequence)
{
    m_controller.OnAddFileToOpen(Files({1, 2}), 1, 1);
    m_controller.OpenFile();
    EXPECT_EQ(Requests(), (std::vector<QString>{"3.jpg"}));

    // Only the file that failed (before the start) exists: one request, then its second failure resets.
    m_requests.clear();
    m_controller.Reset();
    m_controller.OnAddFileToOpen(Files({1, 2, 3, 4}), 1, 1);
    QFile::remove(m_folder.filePath("1.jpg"));
    QFile::remove(m_folder.filePath("2.jpg"));
    QFile::remove(m_folder.filePath("3.jpg"));
    QFile::remove(m_folder.filePath("4.jpg"));
    m_controller.OpenFile();
    EXPECT_EQ(Requests(), (std::vector<QString>{"0.jpg"}));
    m_controller.OpenFile();
    EXPECT_EQ(Requests().size(), 1U);
    EXPECT_FALSE(m_controller.NeedOpenFileAfterError());
    EXPECT_FALSE(m_controller.AlredyOpenedAfterError());
}

TEST_F(AfterErrorOpenControllerTest, NewListKeepsTheRunningStateAndPositionsOutsideTheListEndIt)
{
    m_controller.OnAddFileToOpen(Files(), 2, 1);
    m_controller.OpenFile();
    m_controller.OnAddFileToOpen(Files(), 3, 1);
    EXPECT_TRUE(m_controller.AlredyOpenedAfterError());
    EXPECT_EQ(Requests().size(), 1U);

    m_requests.clear();
    m_controller.OnAddFileToOpen(Files(), 7, 1);
    m_controller.OpenFile();
    m_controller.OnAddFileToOpen({}, 0, 1);
    m_controller.OpenFile();
    EXPECT_TRUE(Requests().empty());
    EXPECT_FALSE(m_controller.NeedOpenFileAfterError());
}

// A file that fails to open leaves the document that was open, and the window hands that document back:
// the sequence goes on, and ends without a request once it comes round to the open document's file. A
// document that opens ends it.
TEST_F(AfterErrorOpenControllerTest, TheDocumentKeptAfterAFailedOpenLeavesTheSequenceRunning)
{
    const std::vector<std::string> files = Files();
    const auto kept = std::make_shared<Zelbor::Testing::WorkspaceControllerFake>();
    kept->originalFileName = QString::fromStdString(files[0]);
    m_controller.SetWorkspaceController(kept);

    // Next from 0.jpg, and every file after it fails.
    m_controller.OnAddFileToOpen(files, 2, 1);
    m_controller.SetWorkspaceController(kept);
    EXPECT_TRUE(m_controller.NeedOpenFileAfterError());
    for (int failed = 0; failed < 4; ++failed) {
        m_controller.OpenFile();
        m_controller.SetWorkspaceController(kept);
    }
    EXPECT_EQ(Requests(), (std::vector<QString>{"2.jpg", "3.jpg", "4.jpg"}));
    EXPECT_FALSE(m_controller.NeedOpenFileAfterError());
    EXPECT_FALSE(m_controller.AlredyOpenedAfterError());

    // Previous from 0.jpg: 4.jpg fails, 3.jpg opens.
    m_requests.clear();
    m_controller.OnAddFileToOpen(files, 3, -1);
    m_controller.SetWorkspaceController(kept);
    m_controller.OpenFile();
    EXPECT_EQ(Requests(), (std::vector<QString>{"3.jpg"}));
    const auto opened = std::make_shared<Zelbor::Testing::WorkspaceControllerFake>();
    opened->originalFileName = QString::fromStdString(files[3]);
    m_controller.SetWorkspaceController(opened);
    EXPECT_FALSE(m_controller.NeedOpenFileAfterError());
    EXPECT_FALSE(m_controller.AlredyOpenedAfterError());
}

TEST_F(AfterErrorOpenControllerTest, RequestIsDroppedWithTheController)
{
    std::vector<QString> requests;
    {
        AfterErrorOpenController controller;
        QObject::connect(&controller, &AfterErrorOpenController::openFile,
                         [&requests](const QString& path) { requests.push_back(path); });
        controller.OnAddFileToOpen(Files(), 0, 1);
        controller.OpenFile();
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace Testing
}  // namespace Tirvane
}  // namespace Zelbor
