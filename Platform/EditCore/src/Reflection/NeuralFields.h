#pragma once

#include "Reflection/ReflectionBuilder.h"

#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

#include <memory>

namespace Zelbor {
namespace DovizIded {
namespace Reflection {

// The model folder of the neural settings.
template <class P>
inline ReflectionBuilder<P> Neural()
{
    ReflectionBuilder<P> builder;
    builder.Add("modelPath", &Proc::BaseSettingsNeural::modelPath);
    return builder;
}

// The neural processors: the model folder, the colour channels and the size bound.
template <class P>
inline std::shared_ptr<const SettingsReflection> NeuralProcessor()
{
    return Neural<P>()
        .Add("channels", &Proc::SettingsEffectDeepNeuralProcessor::channels)
        .Add("maxWidth", &Proc::SettingsEffectDeepNeuralProcessor::maxWidth)
        .Add("maxHeight", &Proc::SettingsEffectDeepNeuralProcessor::maxHeight)
        .Build();
}

}  // namespace Reflection
}  // namespace DovizIded
}  // namespace Zelbor
