/*
 * Makes the fragmentor, predictor and processor effects known to a registry, each under its own
 * class id and all under the same implementation name. Only the addresses of the creating
 * functions are handed over, so no effect is built here. The registry pointer must not be null.
 */
#include <NetFx/Registrator.h>

#include <NetFx/DeepNeuralFragmentor.h>
#include <NetFx/DeepNeuralPredictor.h>
#include <NetFx/DeepNeuralProcessor.h>

#include <PictureParams/ImplRudidNames.h>
#include <PictureParams/SettingsEffectDeepNeuralFragmentor.h>
#include <PictureParams/SettingsEffectDeepNeuralPredictor.h>
#include <PictureParams/SettingsEffectDeepNeuralProcessor.h>

void Registrator(Zelbor::Proc::IEffectRegistry* registry)
{
    using namespace Zelbor::Proc;
    registry->RegisterOneInputEffect(SettingsEffectDeepNeuralFragmentor::CLASS_ID, ImplRudidNames::NN,
                                     &NN::CreateDeepNeuralFragmentor, 0);
    registry->RegisterOneInputEffect(SettingsEffectDeepNeuralPredictor::CLASS_ID, ImplRudidNames::NN,
                                     &NN::CreateDeepNeuralPredictor, 0);
    registry->RegisterOneInputEffect(SettingsEffectDeepNeuralProcessor::CLASS_ID, ImplRudidNames::NN,
                                     &NN::CreateDeepNeuralProcessor, 0);
}
