#include <MediaMux/Registrator.h>

#include <MediaMux/MuxerCreator.h>

#include <MediaCore/Formats/FormatList.h>

void Registrator(Zelbor::Proc::IEffectRegistry* registry)
{
    MuxerCreator::RegisterAll(*registry, Zelbor::Conf::GetFormatList());
}
