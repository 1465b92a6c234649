// The list button of items that need the recognition library: one shared download per library, the path
// handed to every item, a library deleted after its download, and buttons destroyed before the download
// ends.
#include <TirvaneRetouch/UI/DownloadableRetouchButton.h>

#include <PathHelper/ResourcePaths.h>

#include <Testing/ToolPanelDocument.h>

#include <BaseRuntime/RefCount/RefCountImpl.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMovie>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneRetouch {
namespace {

// An item that notes every library path it is told.
class DownloadableSettingProbe : public IDownloadableSetting
{
public:
    explicit DownloadableSettingProbe(std::string library, bool available = false)
        : m_library(std::move(library)), m_available(available)
    {
    }

    bool IsDownloadable() const override { return true; }
    void SetDownloadedLibPath(const std::string& path) override { paths.push_back(path); }
    void SetDownloadFailed(bool failed) override { failures.push_back(failed); }
    std::string GetDownloadableLibName() const override { return m_library; }
    bool GetIsAvailable() const override { return m_available; }

    ZELBOR_REFCOUNT_FORWARD(m_refCount)

    std::vector<std::string> paths;
    std::vector<bool> failures;

private:
    std::string m_library;
    bool m_available = false;
    RefCountImpl m_refCount;
};

class DownloadableRetouchButtonTest : public ::testing::Test
{
protected:
    void SetUp() override { m_document = std::make_unique<Zelbor::Testing::ToolPanelDocument>(64, 64); }
    void TearDown() override { m_document.reset(); }

    // Where the library of that name lies once fetched.
    static QString LibraryFile(const std::string& library)
    {
        const QString folder =
            QString::fromStdString(RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries));
        QDir().mkpath(folder);
        return folder + "/" + QString::fromStdString(library) + ".dat";
    }
    // The library arrives: the file is there and the resource notices.
    static void Deliver(DownloadableRetouchButton& button, const std::string& library)
    {
        QFile file(LibraryFile(library));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("model");
        file.close();
        button.GetResource()->UpdateStatus();
    }

    std::unique_ptr<Zelbor::Testing::ToolPanelDocument> m_document;
};

TEST_F(DownloadableRetouchButtonTest, ItemsOfOneLibraryShareOneDownloadAndItsPath)
{
    // Resources live as long as the process: each run of this test names libraries of its own.
    static int run = 0;
    ++run;
    const std::string library = "SharedTestLibrary" + std::to_string(run);
    SP<DownloadableSettingProbe> glare(new DownloadableSettingProbe(library));
    SP<DownloadableSettingProbe> eyes(new DownloadableSettingProbe(library));
    SP<DownloadableSettingProbe> other(
        new DownloadableSettingProbe("OtherTestLibrary" + std::to_string(run)));
    DownloadableRetouchButton first(glare, nullptr);
    DownloadableRetouchButton second(eyes, nullptr);
    DownloadableRetouchButton third(other, nullptr);
    EXPECT_EQ(first.GetResource(), second.GetResource());
    EXPECT_NE(first.GetResource(), third.GetResource());
    EXPECT_EQ(first.GetResource()->GetName(), library);
    EXPECT_EQ(glare->paths, std::vector<std::string>{std::string()});

    Deliver(first, library);
    const std::string path = LibraryFile(library).toStdString();
    EXPECT_EQ(glare->paths.back(), path);
    EXPECT_EQ(eyes->paths.back(), path);
    EXPECT_EQ(other->paths.size(), 1u);

    // A button made after the download learns the path at once.
    SP<DownloadableSettingProbe> late(new DownloadableSettingProbe(library));
    DownloadableRetouchButton fourth(late, nullptr);
    EXPECT_EQ(late->paths, std::vector<std::string>{path});
}

TEST_F(DownloadableRetouchButtonTest, ALibraryDeletedAfterItsDownloadIsNotDownloadedAgain)
{
    const std::string library = "DeletedTestLibrary";
    for (const bool byClick : {false, true}) {
        SP<DownloadableSettingProbe> item(new DownloadableSettingProbe(library));
        QWidget page;
        auto* button = new DownloadableRetouchButton(item, &page);
        Deliver(*button, library);
        ASSERT_EQ(button->GetResource()->GetStatus().status, DownloadInfo::Done);
        ASSERT_TRUE(QFile::remove(LibraryFile(library)));
        if (byClick)
            button->GetItemButton()->click();
        else
            page.show();
        EXPECT_EQ(button->GetResource()->GetStatus().status, DownloadInfo::NotDownloaded) << byClick;
        EXPECT_EQ(item->paths.back(), std::string()) << byClick;
    }
}

TEST_F(DownloadableRetouchButtonTest, ADestroyedButtonHearsNothingMore)
{
    const std::string library = "DestroyedTestLibrary";
    SP<DownloadableSettingProbe> kept(new DownloadableSettingProbe(library));
    SP<DownloadableSettingProbe> gone(new DownloadableSettingProbe(library));
    DownloadableRetouchButton staying(kept, nullptr);
    auto leaving = std::make_unique<DownloadableRetouchButton>(gone, nullptr);
    leaving.reset();
    const size_t told = gone->paths.size();

    Deliver(staying, library);
    EXPECT_EQ(kept->paths.back(), LibraryFile(library).toStdString());
    EXPECT_EQ(gone->paths.size(), told);
}

// An item whose library is at hand (glare, red-eye) has its button across the whole row; an item that
// may be downloaded keeps the room of its download control beside the button.
TEST_F(DownloadableRetouchButtonTest, AnItemWithItsLibraryAtHandHasNoEmptySlot)
{
    for (const bool available : {true, false}) {
        SP<DownloadableSettingProbe> item(new DownloadableSettingProbe("SlotTestLibrary", available));
        QWidget page;
        page.resize(200, 40);
        auto* button = new DownloadableRetouchButton(item, &page);
        button->setGeometry(0, 0, 200, 30);
        page.show();
        QApplication::processEvents();
        if (available)
            EXPECT_EQ(button->GetItemButton()->width(), 200);
        else
            EXPECT_EQ(button->GetItemButton()->width(), 200 - 28);
    }
}

TEST(DownloadableRetouchButtonResourceTest, TheDownloadAnimationIsAnAnimatedImage)
{
    QMovie animation(QStringLiteral(":/TirvaneRetouch/Background/downloading/cloud.gif"));
    EXPECT_TRUE(animation.isValid());
    EXPECT_GT(animation.frameCount(), 1);
}

TEST(DownloadableRetouchButtonResourceTest, AnEmptyCallbackIsRefused)
{
    DownloadableRetouchButton::Impl resource;
    EXPECT_THROW(resource.AddCallback(DownloadableRetouchButton::Impl::Callback()), std::bad_function_call);
}

}  // namespace
}  // namespace TirvaneRetouch
}  // namespace Tirvane
}  // namespace Zelbor
