/*
 * Turns a wrapper's settings into what its sub-effects need. Processor settings are built in
 * steps: ModelFolder picks the folder, ModelFile finds the item's path in it, and Processor adds
 * the channel count and bounds, so the folder check applies to each model path made here.
 */
#include "Neural/NeuralWrapperSupport.h"

#include <PathHelper/ResourcePaths.h>

#include <BaseRuntime/Path/LibrariesFolders.h>

#include <glog/logging.h>

namespace Zelbor {
namespace Proc {
namespace NeuralWrappers {

std::string ModelFolder(const BaseSettingsNeural& settings)
{
    // The settings keep their own path whatever the outcome, so each later call checks the folder
    // again and repeats the warning.
    if (Core::LibrariesFolders::Resolve(settings.modelPath, Core::LibrariesFolders::Entry::Folder).place ==
        Core::LibrariesFolders::Place::Inside)
        return settings.modelPath;
    const std::string libraries = RudidUtil::GetDownloadableResourcesPath(RudidUtil::Libraries);
    LOG(WARNING) << "Model folder \"" << settings.modelPath
                 << "\" is not a downloaded-libraries folder; using " << libraries;
    return libraries;
}

std::string ModelFile(const BaseSettingsNeural& settings, DownloadableResourse::Item item)
{
    return DownloadableResourse::GetResourcePath(ModelFolder(settings), item);
}

SettingsEffectDeepNeuralProcessor Processor(const BaseSettingsNeural& settings,
                                            DownloadableResourse::Item item, int channels, int maxWidth,
                                            int maxHeight)
{
    return SettingsEffectDeepNeuralProcessor(ModelFile(settings, item), channels, maxWidth, maxHeight);
}

SettingsColorspaceConverter ConvertTo(int format)
{
    SettingsColorspaceConverter converter({format}, true);
    converter.SetPadColor(0, 0, 0);
    return converter;
}

void ShowWorking(const SP<Core::IProgressController>& progress)
{
    // A maximum of 0 stands for work of unknown length. A null controller is allowed and skipped.
    if (progress)
        progress->SetMaximum(0);
}

}  // namespace NeuralWrappers
}  // namespace Proc
}  // namespace Zelbor
