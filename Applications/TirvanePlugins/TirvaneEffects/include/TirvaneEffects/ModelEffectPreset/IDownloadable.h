#pragma once

#include <TirvaneEffects/TirvaneEffectsExport.h>

#include <QMetaType>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneEffects {

// A filter whose pictures may have to be fetched before it can run.
class TIRVANEEFFECTS_EXPORT IDownloadable
{
public:
    virtual ~IDownloadable();

    virtual bool IsAvailable() const = 0;
    virtual bool IsDownloadable() const = 0;
    // The folder the pictures were fetched into.
    virtual void SetDownloadedResource(const std::string& folder) = 0;
};

}  // namespace TirvaneEffects
}  // namespace Tirvane
}  // namespace Zelbor

Q_DECLARE_METATYPE(Zelbor::Tirvane::TirvaneEffects::IDownloadable*)
