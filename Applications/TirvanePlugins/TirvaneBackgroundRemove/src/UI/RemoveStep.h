#pragma once

#include "UI/PanelPart.h"

#include <QString>

namespace Zelbor {
namespace Proc {
struct Color;
}  // namespace Proc
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The background-removal panel's third page, "3. Remove background": the background buttons (transparent,
// three colours, the custom colour, an image file or a library image) that replace the background at
// once, the edge sliders that preview and then change the object's edges, Apply and Reset.
class RemoveStep : public PanelPart
{
public:
    using PanelPart::PanelPart;

    // The page's controls and their connections.
    void Connect();
    void ConnectReplacement();
    void UpdateCustomColorButton();

    // A plain colour: applied unless it is already the background.
    void ReplaceBackground(const Proc::Color& color);
    // The removal with that background written to the document as its latest settings, the object kept
    // where it is (or where the selection puts it).
    void ReplaceBackgroundImpl(bool imageMode, const Proc::Color& color, const QString& path);
    void ReplaceBackgroundImageImpl(const QString& path, ImageLibraryWidget::ImageSource source);
    void OnReplaceBackgroundImage();
    // A picked file; one that cannot be opened is reported.
    void OnBackgroundFileChanged(QString fileName, ImageLibraryWidget::ImageSource type);
    // The chosen background image on its button (false, and the button hidden, when it cannot be read).
    bool SetBackgroundImageOnButton();
    // The background button of the chosen colour or image checked.
    void CheckColorButton();
    void OnPipetteClicked();
    void OnEffectProcess(int value);
    void OnEffectStop();
    void OnApply();
    void OnReset();
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
