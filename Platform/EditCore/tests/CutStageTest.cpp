// A cut applied to the document makes the inside of a selection's outlines transparent and leaves the
// rest of the picture as it was, as one step that undo takes back; a selection with a hole keeps the
// hole's pixels, and a cut without outlines changes no pixel.
#include "DocumentTestSupport.h"

#include <EditCore/Effects/CutSettings.h>
#include <EditCore/Packages/EffectsSettings.h>

#include "Paint/MaskContours.h"

#include <gtest/gtest.h>

namespace Zelbor {
namespace DovizIded {
namespace Testing {
namespace {

constexpr int WIDTH = 40;
constexpr int HEIGHT = 30;

// Checks every pixel of the current image: transparent where expected is set, the picture's own
// elsewhere.
void ExpectCutAt(DocumentFixture& f, const cv::Mat& original, const cv::Mat& expected)
{
    const cv::Mat now = PixelsOf(*f.Drawer().GetCurrentFrame());
    int wrong = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const cv::Vec4b pixel = now.at<cv::Vec4b>(y, x);
            const bool ok =
                expected.at<std::uint8_t>(y, x) != 0 ? pixel[3] == 0 : pixel == original.at<cv::Vec4b>(y, x);
            wrong += ok ? 0 : 1;
        }
    EXPECT_EQ(wrong, 0);
}

struct CutCase
{
    const char* name;
    std::function<IMaskContours::Contours(IDovizIdedDrawer&)> outlines;
    std::function<void(cv::Mat&)> expected;
};

TEST(CutStageTest, TheSelectedAreaTurnsTransparentAsOneStepThatUndoTakesBack)
{
    const std::vector<CutCase> cases = {
        {"rectangle",
         [](IDovizIdedDrawer& d) { return d.CreateMaskContours(10, 20, 5, 12)->GetContours(0, 0, 0); },
         [](cv::Mat& m) { m(cv::Rect(10, 5, 10, 7)).setTo(255); }},
        {"polygon",
         [](IDovizIdedDrawer& d) {
             return d.CreateMaskContours(IMaskContours::Contour{{2, 2}, {8, 2}, {8, 6}, {2, 6}})
                 ->GetContours(0, 0, 0);
         },
         [](cv::Mat& m) { m(cv::Rect(2, 2, 7, 5)).setTo(255); }},
        {"frame with a hole",
         [](IDovizIdedDrawer&) {
             cv::Mat selected = cv::Mat::zeros(HEIGHT, WIDTH, CV_8UC1);
             selected(cv::Rect(5, 5, 20, 20)).setTo(255);
             selected(cv::Rect(10, 10, 10, 10)).setTo(0);
             return MaskContours::FromMask(selected, cv::Mat(), nullptr)->GetContours(0, 0, 0);
         },
         [](cv::Mat& m) {
             m(cv::Rect(5, 5, 20, 20)).setTo(255);
             m(cv::Rect(10, 10, 10, 10)).setTo(0);
         }},
        {"no outlines", [](IDovizIdedDrawer&) { return IMaskContours::Contours(); }, [](cv::Mat&) {}},
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentFixture f(MakePicture(WIDTH, HEIGHT, 3));
        const std::uint32_t before = f.CurrentChecksum();
        const unsigned steps = f.Drawer().GetStepCount();
        const cv::Mat original = PixelsOf(*f.Drawer().GetCurrentFrame()).clone();
        f.Drawer().ApplyEffectsSettings(EffectsSettings(CutSettings::Create(c.outlines(f.Drawer()))), {});
        cv::Mat expected = cv::Mat::zeros(HEIGHT, WIDTH, CV_8UC1);
        c.expected(expected);
        ExpectCutAt(f, original, expected);
        EXPECT_EQ(f.Drawer().GetStepCount(), steps + 1);
        f.Undo().Undo();
        EXPECT_EQ(f.CurrentChecksum(), before);
    }
}

}  // namespace
}  // namespace Testing
}  // namespace DovizIded
}  // namespace Zelbor
