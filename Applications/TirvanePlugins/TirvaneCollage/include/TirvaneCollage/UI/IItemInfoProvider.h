#pragma once

#include <TirvaneCollage/TirvaneCollageExport.h>

#include <EditCore/Shapes/CollageInfo.h>

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCollage {

// The record of one collage preset: what is applied, and what its gallery picture shows.
class TIRVANECOLLAGE_EXPORT IItemInfoProvider
{
public:
    using Ptr = IItemInfoProvider*;

    virtual ~IItemInfoProvider();

    virtual const DovizIded::CollageInfo& GetInfo() const = 0;
    virtual DovizIded::CollageInfo& GetInfo() = 0;
    virtual const DovizIded::CollageInfo& GetPreviewInfo() const = 0;
};

}  // namespace TirvaneCollage
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneCollage::IItemInfoProvider::Ptr)
