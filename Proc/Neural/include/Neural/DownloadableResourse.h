#pragma once

#include <Neural/NeuralExport.h>

#include <string>
#include <vector>

namespace Zelbor {
namespace Proc {

// The downloadable neural models: each item is a file named after the model with ".dat", kept in the
// "libraries" folder of the downloadable resources and fetched as "dat.zip".
class NEURAL_EXPORT DownloadableResourse
{
public:
    // The enumerators carry the model names.
    enum Item : int
    {
        AutoTagger = 0,
        DeepAdjuster256 = 1,
        DeepAligner = 2,
        DeepChromatron = 3,
        DeepDeblurer = 4,
        DeepDenoiser = 5,
        DeepEnhancerForce = 6,
        DeepEnhancerJedi = 7,
        DeepEnhancerSyth = 8,
        DeepHazeDetector256 = 9,
        DeepHorizonDetector = 10,
        ImageQualityAssessment = 11,
        DeepLumaUpscaler = 12,
        DeepRestorer = 13,
        DeepRestorerEntire = 14,
        DeepSuperResolutor = 15,
        DeepSegmentor512 = 16,
        FaceDetectionDLib = 17,
        FaceDetectionONet = 18,
        FaceDetectionPNet = 19,
        FaceDetectionRNet = 20,
        FaceRecognitionDLib = 21,
    };

    // The item's model name. item is one of the 22 items.
    static std::string GetResourceName(Item item);
    // folder, "/", the name and ".dat"; the folder is used as it is.
    static std::string GetResourcePath(const std::string& folder, Item item);
    // GetResourcePath followed by suffix (".zip" gives ".dat.zip").
    static std::string GetArchivePath(const std::string& folder, const std::string& suffix, Item item);
    // All items in catalogue order.
    static std::vector<Item> GetItems();
};

}  // namespace Proc
}  // namespace Zelbor
