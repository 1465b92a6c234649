#pragma once

#include <TirvaneBorder/TirvaneBorderExport.h>

#include <EditCore/Shapes/BorderInfo.h>

#include <QMetaType>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBorder {

// The record of one border preset: what is applied, and what its gallery picture shows.
class TIRVANEBORDER_EXPORT IItemInfoProvider
{
public:
    using Ptr = IItemInfoProvider*;

    virtual ~IItemInfoProvider();

    virtual const DovizIded::BorderInfo& GetInfo() const = 0;
    virtual DovizIded::BorderInfo& GetInfo() = 0;
    virtual const DovizIded::BorderInfo& GetPreviewInfo() const = 0;
};

}  // namespace TirvaneBorder
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneBorder::IItemInfoProvider::Ptr)
