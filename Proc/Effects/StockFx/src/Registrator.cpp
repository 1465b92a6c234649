/*
 * Registers the Create functions of the two stock effects, each under the class id of its settings
 * and the shared STOCK implementation name, with 0 as flags.
 */
#include <StockFx/Registrator.h>

#include <StockFx/EffectTexture.h>
#include <StockFx/EffectVideoGenerator.h>

#include <PictureParams/SettingsEffectTexture.h>
#include <PictureParams/SettingsEffectVideoGenerator.h>

#include <MediaCore/Settings/ImplNames.h>

void Registrator(Zelbor::Proc::IEffectRegistry* registry)
{
    using namespace Zelbor::Proc;
    registry->RegisterOneInputEffect(SettingsEffectTexture::CLASS_ID, ImplNames::STOCK,
                                     &Stock::EffectTexture::Create, 0);
    registry->RegisterOneInputEffect(SettingsEffectVideoGenerator::CLASS_ID, ImplNames::STOCK,
                                     &Stock::EffectVideoGenerator::Create, 0);
}
