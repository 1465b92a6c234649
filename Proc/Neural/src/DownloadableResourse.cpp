/*
 * Maps each downloadable item to its model name and builds file paths from that name. One constant
 * table holds the pairs: the name lookup searches it and the item list is read off it in table
 * order. An archive path extends a resource path, which rests on the name, so renaming a row also
 * changes the file that is looked for on disk.
 */
#include <Neural/DownloadableResourse.h>

#include <algorithm>
#include <iterator>

namespace Zelbor {
namespace Proc {
namespace {

struct CatalogueRow
{
    DownloadableResourse::Item item;
    const char* name;
};

// The catalogue order; the enhancer that has users comes before the one that has none.
const CatalogueRow g_catalogue[] = {
    {DownloadableResourse::AutoTagger, "AutoTagger"},
    {DownloadableResourse::DeepAdjuster256, "DeepAdjuster256"},
    {DownloadableResourse::DeepAligner, "DeepAligner"},
    {DownloadableResourse::DeepChromatron, "DeepChromatron"},
    {DownloadableResourse::DeepDeblurer, "DeepDeblurer"},
    {DownloadableResourse::DeepDenoiser, "DeepDenoiser"},
    {DownloadableResourse::DeepEnhancerJedi, "DeepEnhancerJedi"},
    {DownloadableResourse::DeepEnhancerForce, "DeepEnhancerForce"},
    {DownloadableResourse::DeepEnhancerSyth, "DeepEnhancerSyth"},
    {DownloadableResourse::DeepHazeDetector256, "DeepHazeDetector256"},
    {DownloadableResourse::DeepHorizonDetector, "DeepHorizonDetector"},
    {DownloadableResourse::ImageQualityAssessment, "ImageQualityAssessment"},
    {DownloadableResourse::DeepLumaUpscaler, "DeepLumaUpscaler"},
    {DownloadableResourse::DeepRestorer, "DeepRestorer"},
    {DownloadableResourse::DeepRestorerEntire, "DeepRestorerEntire"},
    {DownloadableResourse::DeepSuperResolutor, "DeepSuperResolutor"},
    {DownloadableResourse::DeepSegmentor512, "DeepSegmentor512"},
    {DownloadableResourse::FaceDetectionDLib, "FaceDetectionDLib"},
    {DownloadableResourse::FaceDetectionONet, "FaceDetectionONet"},
    {DownloadableResourse::FaceDetectionPNet, "FaceDetectionPNet"},
    {DownloadableResourse::FaceDetectionRNet, "FaceDetectionRNet"},
    {DownloadableResourse::FaceRecognitionDLib, "FaceRecognitionDLib"},
};

}  // namespace

std::string DownloadableResourse::GetResourceName(Item item)
{
    // The search goes by value, so the table order is free to differ from the enumerator values.
    // An item without a row gives an empty name, not an error.
    const auto row = std::find_if(std::begin(g_catalogue), std::end(g_catalogue),
                                  [item](const CatalogueRow& r) { return r.item == item; });
    return row != std::end(g_catalogue) ? row->name : std::string();
}

std::string DownloadableResourse::GetResourcePath(const std::string& folder, Item item)
{
    // The folder is neither trimmed nor checked: "/a/b/" leads to a double slash and an empty
    // folder to a path at the root. An item without a row ends in "/.dat".
    return folder + "/" + GetResourceName(item) + ".dat";
}

std::string DownloadableResourse::GetArchivePath(const std::string& folder, const std::string& suffix,
                                                 Item item)
{
    // The suffix follows ".dat" and must bring its own dot: ".zip" gives "Name.dat.zip".
    return GetResourcePath(folder, item) + suffix;
}

std::vector<DownloadableResourse::Item> DownloadableResourse::GetItems()
{
    std::vector<Item> items;
    items.reserve(std::size(g_catalogue));
    for (const CatalogueRow& row : g_catalogue)
        items.push_back(row.item);
    return items;
}

}  // namespace Proc
}  // namespace Zelbor
