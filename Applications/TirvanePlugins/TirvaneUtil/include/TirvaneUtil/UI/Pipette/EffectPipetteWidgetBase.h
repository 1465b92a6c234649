#pragma once

#include <TirvaneUtil/UI/Pipette/PipetteWidget.h>

#include <functional>
#include <memory>

namespace Zelbor {
namespace DovizIded {
class EffectsSettings;
}  // namespace DovizIded

namespace Tirvane {

class IWorkspaceController;
class PreviewLabel;

// A pipette panel that also previews an effect on the open document ("EffectPipetteWidgetBasePreviewLabel"
// under the values). The document comes over the bus (GET_WORKSPACE_CONTROLLER); the preview is as wide
// as the label, as high as the image's proportions give, at most a sixth of the primary screen.
class TIRVANEUTIL_EXPORT EffectPipetteWidgetBase : public PipetteWidget
{
    Q_OBJECT

public:
    EffectPipetteWidgetBase(const DovizIded::PreviewPolicy& policy, QWidget* parent = nullptr);
    ~EffectPipetteWidgetBase() override;

    // Shows the document with the settings applied. Without a document nothing changes; a render that
    // fails is logged and leaves the last preview.
    void MakePreview(const DovizIded::EffectsSettings& settings);

    PreviewLabel* GetPreviewLabel() const;
    const DovizIded::PreviewPolicy& GetPreviewPolicy() const;

    // The preview height for an image of width x height on a label of the given width and a screen of
    // the given height: the image's proportions, at most a sixth of the screen (no cap for a screen of
    // unknown height, 0 or less), at least 1; 0 for an image without width.
    static unsigned PreviewHeight(unsigned imageWidth, unsigned imageHeight, unsigned labelWidth,
                                  int screenHeight);
    // Where the height of the screen comes from; null restores the primary screen's.
    static void SetScreenHeightSource(std::function<int()> source);

signals:
    void getWorkspaceController(std::weak_ptr<IWorkspaceController>& controller);

private:
    struct Private;
    std::unique_ptr<Private> m_private;
};

}  // namespace Tirvane
}  // namespace Zelbor
