#pragma once

#include <EditCore/EditCoreExport.h>
#include <EditCore/Statistics/ParamListString.h>

#include <string>

namespace Zelbor {
namespace DovizIded {

// The document's share of usage statistics: it adds what it knows to the parameters of an event
// (KEY_SOURCE_PRODUCT and KEY_SOURCE_VERSION: the product and version the document was made by) and
// sends events through the document's statistics handler.
class EDITCORE_EXPORT IDovizIdedTrackerEngine
{
public:
    virtual void UpdateParameters(ParamListString& parameters) const = 0;
    // The parameters, completed as above, go out with the event; nothing goes out without a handler.
    virtual void TrackEvent(const std::string& name, const ParamListString& parameters) = 0;

    virtual ~IDovizIdedTrackerEngine();
};

}  // namespace DovizIded
}  // namespace Zelbor
