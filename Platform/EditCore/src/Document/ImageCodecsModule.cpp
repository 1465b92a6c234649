#include "Document/ImageCodecsModule.h"

#include <BaseRuntime/Modules/ModulePaths.h>
#include <BaseRuntime/Modules/PluginLoader.h>

#include <glog/logging.h>

namespace Zelbor {
namespace DovizIded {
namespace {

using EncodeImageEntry = bool(const char*, const cv::Mat*, const std::vector<int>*,
                              std::vector<std::uint8_t>*, std::string*);

EncodeImageEntry* FindEncoder()
{
    // Opened once; a module that does not open is not tried again.
    static EncodeImageEntry* const entry = [] {
        auto* found = Core::PluginLoader::Instance().Load<EncodeImageEntry>(
            ImageCodecsModule::NAME, "EncodeImage", Core::GetLibraryPath(Core::SysPathLibraries));
        if (!found)
            LOG(ERROR) << "The picture encoders (" << ImageCodecsModule::NAME << ") cannot be loaded";
        return found;
    }();
    return entry;
}

}  // namespace

const char* const ImageCodecsModule::NAME = "EditCoreImageCodecs";

bool ImageCodecsModule::Encode(const std::string& extension, const cv::Mat& pixels,
                               const std::vector<int>& parameters, std::vector<std::uint8_t>& bytes,
                               std::string& error)
{
    EncodeImageEntry* encode = FindEncoder();
    if (!encode) {
        error = std::string("the encoders of ") + NAME + " cannot be loaded";
        return false;
    }
    return encode(extension.c_str(), &pixels, &parameters, &bytes, &error);
}

}  // namespace DovizIded
}  // namespace Zelbor
