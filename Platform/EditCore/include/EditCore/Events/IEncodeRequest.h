#pragma once

#include <EditCore/Document/SettingsSave.h>
#include <EditCore/EditCoreExport.h>

#include <BaseRuntime/RefCount/IRefCountable.h>

namespace Zelbor {
namespace DovizIded {

// A request to encode a frame, as the input and output of the document hands it back with the finished
// encoding (ICoreEventHandler::SavedEvent).
class EDITCORE_EXPORT IEncodeRequest : public virtual IRefCountable
{
public:
    ~IEncodeRequest() override;

    // The settings the encoding was asked with.
    virtual const SettingsSave& GetSettingsSave() const = 0;
};

}  // namespace DovizIded
}  // namespace Zelbor
