#pragma once

// What the neural wrapper effects share: the folder their model files are taken from and the settings of
// the neural processor they run.

#include <Neural/DownloadableResourse.h>

#include <PictureParams/BaseSettingsNeural.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

#include <MediaCore/Settings/SettingsColorspaceConverter.h>

#include <BaseRuntime/Progress/IProgressController.h>
#include <BaseRuntime/RefCount/SP.h>

#include <string>

namespace Zelbor {
namespace Proc {
namespace NeuralWrappers {

// The model folder of the settings when it is (or lies in) a downloaded-libraries folder; any other
// folder, as a project file may carry, gives way to the downloaded libraries, with a warning.
std::string ModelFolder(const BaseSettingsNeural& settings);

// The item's model file of the settings' folder (ModelFolder).
std::string ModelFile(const BaseSettingsNeural& settings, DownloadableResourse::Item item);

// Processor settings for the item's model file with the given channel count and size bounds.
SettingsEffectDeepNeuralProcessor Processor(const BaseSettingsNeural& settings,
                                            DownloadableResourse::Item item, int channels, int maxWidth,
                                            int maxHeight);

// The converter to the one format, alpha over black.
SettingsColorspaceConverter ConvertTo(int format);

// Puts the progress display into its indeterminate state, when there is one.
void ShowWorking(const SP<Core::IProgressController>& progress);

}  // namespace NeuralWrappers
}  // namespace Proc
}  // namespace Zelbor
