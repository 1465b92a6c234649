#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QString>

#include <functional>
#include <string>
#include <utility>

namespace Zelbor {
namespace Tirvane {

// The content of an information tip. A tip asks for the texts afresh each time it shows; it does not own
// its provider, which must live as long as the tip made from it.
class TIRVANEUTIL_EXPORT IToolTipProvider
{
public:
    virtual ~IToolTipProvider();

    // The tip's text (rich text).
    virtual QString GetDescription() const = 0;
    // A looping animation shown with the text; empty for none.
    virtual QString GetAnimationPath() const;
    // The name under which the tip's "Don't show anymore" state is stored.
    virtual std::string GetSettingsName() const = 0;
    // The link of the learn-more button and its caption; both empty for no button.
    virtual std::pair<QString, QString> GetLearnMoreUrl() const;
    virtual bool NeedToDelete() const;
    // Called when the tip is clicked; does nothing unless a provider says otherwise.
    virtual std::function<void()> GetOnClickHandler();
    virtual QString GetIconPath();
};

}  // namespace Tirvane
}  // namespace Zelbor
