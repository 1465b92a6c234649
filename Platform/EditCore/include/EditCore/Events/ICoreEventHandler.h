#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Events/IEncodeRequest.h>

#include <MediaCore/Frames/IBlob.h>

#include <BaseRuntime/RefCount/SP.h>

#include <boost/exception_ptr.hpp>

#include <map>
#include <string>

namespace Zelbor {
namespace DovizIded {

// Listener of the document's own events: errors of its operations, its busy state and finished
// encodings. The document calls it on its own threads; a listener that touches widgets re-posts the
// event to the interface thread.
class EDITCORE_EXPORT ICoreEventHandler
{
public:
    // An error: the exception (shared by copies of the event), the name of the user action that failed
    // (empty when no statistics event goes with the error) and the statistics parameters of that action.
    struct EDITCORE_EXPORT ThrowEvent
    {
        ThrowEvent() = default;
        ThrowEvent(const boost::exception_ptr& error, const std::string& name,
                   const std::map<std::string, std::string>& parameters)
            : exception(error), eventName(name), params(parameters)
        {
        }

        boost::exception_ptr exception;
        std::string eventName;
        std::map<std::string, std::string> params;
    };

    // A finished encoding: the encoded bytes, the request with the settings it was made with, and whether
    // the encoding succeeded (a failure also arrives as a ThrowEvent when the settings report errors).
    struct EDITCORE_EXPORT SavedEvent
    {
        SP<const Proc::IBlob> data;
        SP<const IEncodeRequest> request;
        bool succeeded = false;
    };

    virtual void Throw(const ThrowEvent& event) = 0;
    // True while the document is busy (the interface shows the busy cursor), false when it is done.
    virtual void Wait(bool busy) = 0;
    virtual void Saved(const SavedEvent& event) = 0;

    virtual ~ICoreEventHandler();
};

}  // namespace DovizIded
}  // namespace Zelbor
