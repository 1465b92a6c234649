#include "DocumentTestSupport.h"

#include "Document/ImageOpener.h"

#include <MediaRuntime/Runtime/CoreManager.h>

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <string>
#include <vector>

namespace Zelbor {
namespace DovizIded {
namespace {

using namespace Testing;

SP<Proc::IDataVideo> Rgb(std::uint32_t width, std::uint32_t height)
{
    StartRuntime();
    Conf::FrameInfo info;
    info.width = width;
    info.height = height;
    return Core::CoreManager::Instance().GetDataVideoFFFactory()->CreateDataVideo(Proc::PIX_FMT_RGB24, &info);
}

// A picture given instead of a file is taken over in the working format, with empty metadata and no
// resolution; the file name it is known by is not read.
TEST(ImageOpenerTest, GivenPictureIsTakenOverWithoutReadingTheFile)
{
    QTemporaryDir folder;
    SP<Proc::IDataVideo> picture = Rgb(5, 3);
    picture->Fill(Proc::Color{10, 20, 30, 255});
    IDovizIded::Initializer init = PastedPicture(picture, folder);
    init.filePath = folder.filePath("missing.jpg").toStdString();

    const ImageLoader::Result opened = ImageOpener::Read(init, nullptr);
    ASSERT_TRUE(opened.frame);
    EXPECT_EQ(opened.frame->GetPixelFormat(), Proc::PIX_FMT_BGRA);
    EXPECT_EQ(opened.frame->GetFrameInfo()->width, 5u);
    EXPECT_EQ(opened.frame->GetFrameInfo()->height, 3u);
    ASSERT_TRUE(opened.metadata);
    EXPECT_DOUBLE_EQ(opened.resolution, -1.0);
}

// Nothing to open is the open error (code 10) naming the file: a picture without pixels, neither a
// picture nor a file, a folder where the file should be.
TEST(ImageOpenerTest, NothingToOpenIsTheOpenErrorNamingTheFile)
{
    QTemporaryDir folder;
    struct Case
    {
        const char* what;
        SP<Proc::IDataVideo> picture;
        std::string filePath;
    };
    const std::vector<Case> cases = {
        {"a picture without pixels", Rgb(0, 0), "Image_1.png"},
        {"a picture without rows", Rgb(4, 0), "Image_2.png"},
        {"neither a picture nor a file", nullptr, ""},
        {"a folder", nullptr, folder.path().toStdString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IDovizIded::Initializer init = PastedPicture(c.picture, folder);
        init.filePath = c.filePath;
        ExpectOpenError([&] { ImageOpener::Read(init, nullptr); }, c.filePath);
    }
}

}  // namespace
}  // namespace DovizIded
}  // namespace Zelbor
