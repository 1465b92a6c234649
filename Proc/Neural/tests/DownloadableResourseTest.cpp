/*
 * Checks the item catalogue: the names, the order of the list and the way paths are joined. The
 * tests call static functions with constant input, so they need no fixture or model files and can
 * run in any order.
 */
#include <Neural/DownloadableResourse.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {
namespace {

using Item = DownloadableResourse::Item;

TEST(DownloadableResourseTest, EveryItemHasItsModelName)
{
    const std::vector<std::pair<Item, std::string>> names = {
        {DownloadableResourse::AutoTagger, "AutoTagger"},
        {DownloadableResourse::DeepEnhancerForce, "DeepEnhancerForce"},
        {DownloadableResourse::DeepEnhancerJedi, "DeepEnhancerJedi"},
        {DownloadableResourse::DeepSegmentor512, "DeepSegmentor512"},
        {DownloadableResourse::FaceDetectionPNet, "FaceDetectionPNet"},
        {DownloadableResourse::FaceRecognitionDLib, "FaceRecognitionDLib"},
    };
    for (const auto& [item, name] : names)
        EXPECT_EQ(DownloadableResourse::GetResourceName(item), name) << item;
    // The raw numbers tie the enumerator values down: 6 is Force and 7 is Jedi, although the
    // catalogue lists them the other way round.
    EXPECT_EQ(DownloadableResourse::GetResourceName(static_cast<Item>(6)), "DeepEnhancerForce");
    EXPECT_EQ(DownloadableResourse::GetResourceName(static_cast<Item>(7)), "DeepEnhancerJedi");
}

// The catalogue order lists the enhancer 7 before 6; every item is there once, with a distinct name.
TEST(DownloadableResourseTest, ItemsComeInCatalogueOrder)
{
    const std::vector<Item> items = DownloadableResourse::GetItems();
    // An ASSERT, because the loop below indexes the 22 expected values by position and a longer
    // list would read past their end.
    ASSERT_EQ(items.size(), 22u);
    const std::vector<int> expected = {0,  1,  2,  3,  4,  5,  7,  6,  8,  9,  10,
                                       11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};
    std::vector<std::string> names;
    for (std::size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(static_cast<int>(items[i]), expected[i]) << i;
        const std::string name = DownloadableResourse::GetResourceName(items[i]);
        EXPECT_FALSE(name.empty());
        // The name is looked for among those already seen, before it is added itself, so a count
        // above 0 means a duplicate.
        EXPECT_EQ(std::count(names.begin(), names.end(), name), 0) << name;
        names.push_back(name);
    }
}

TEST(DownloadableResourseTest, PathsJoinTheFolderAsItIs)
{
    struct Case
    {
        std::string folder;
        Item item;
        std::string path;
    };
    // No slash is removed or left out: a folder that ends in one gives two in a row, and an empty
    // folder still gets the joining slash.
    const Case cases[] = {
        {"/a/b", DownloadableResourse::FaceDetectionPNet, "/a/b/FaceDetectionPNet.dat"},
        {"/a/b/", DownloadableResourse::FaceDetectionPNet, "/a/b//FaceDetectionPNet.dat"},
        {"", DownloadableResourse::AutoTagger, "/AutoTagger.dat"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DownloadableResourse::GetResourcePath(c.folder, c.item), c.path) << c.folder;
    // The suffix comes after ".dat" and does not replace it.
    EXPECT_EQ(DownloadableResourse::GetArchivePath("x", ".zip", DownloadableResourse::DeepSegmentor512),
              "x/DeepSegmentor512.dat.zip");
}

}  // namespace
}  // namespace Proc
}  // namespace Zelbor
