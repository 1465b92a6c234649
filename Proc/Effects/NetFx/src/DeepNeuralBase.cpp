/*
 * Checks where a neural effect's model file lies and then builds the ONNX model from it, turning a
 * failure of either step into an ImageFxException that carries a code and the path.
 */
#include <NetFx/DeepNeuralBase.h>

#include <BaseRuntime/Exceptions/ImageFxException.h>
#include <BaseRuntime/Path/LibrariesFolders.h>

#include <exception>

namespace Zelbor {
namespace Proc {
namespace NN {

std::string GetModelPath(const std::string& path)
{
    const Core::LibrariesFolders::Resolved resolved =
        Core::LibrariesFolders::Resolve(path, Core::LibrariesFolders::Entry::File);
    if (resolved.place != Core::LibrariesFolders::Place::Inside) {
        BOOST_THROW_EXCEPTION(AddStack(ImageFxException("Cannot find neuromodel file")
                                       << TagImageFxErrorCode(NNModelFileNotFound) << TagFilename(path)));
    }
    // The path goes back as the settings spell it; the resolved form serves only the check above.
    return path;
}

std::unique_ptr<Neural::DeepNeuralModel> LoadModel(const BaseSettingsDeepNeuralModel& settings)
{
    // Resolved ahead of the try, so that a missing file keeps its own code instead of being caught
    // below and reported as corrupted.
    const std::string path = GetModelPath(settings.modelPath);
    try {
        return std::make_unique<Neural::DeepNeuralModel>(path, settings.channels, settings.width,
                                                         settings.height, settings.modelFlag,
                                                         Neural::DeepNeuralModel::Onnx);
    } catch (const std::exception& e) {
        BOOST_THROW_EXCEPTION(AddStack(ImageFxException(e.what())
                                       << TagImageFxErrorCode(NNModelFileCorrupted) << TagFilename(path)));
    }
}

}  // namespace NN
}  // namespace Proc
}  // namespace Zelbor
