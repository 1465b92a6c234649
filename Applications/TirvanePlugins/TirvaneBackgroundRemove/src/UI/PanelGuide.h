#pragma once

#include "UI/PanelPart.h"

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The guide overlay of the background-removal panel: shown over the document's view by itself the first
// time the tool is shown, and whenever the user asks for it from the help action. While it is open the
// panel, its tip anchors and the help action are disabled.
class PanelGuide : public PanelPart
{
public:
    using PanelPart::PanelPart;

    // Without force only while the user has not seen the guide yet; with force the help action's hint
    // event is sent.
    void Show(bool force);
    // The preferences key of the flag that the guide has been seen.
    static std::string DontShowKey();

private:
    // The guide closed: the panel enabled again; a guide that opened by itself stands for the tip of the
    // page shown, which then stays quiet until its button is used.
    void OnClosed(bool force);
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
