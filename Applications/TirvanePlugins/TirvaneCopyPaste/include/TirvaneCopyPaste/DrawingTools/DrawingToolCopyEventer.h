#pragma once

#include <TirvaneCopyPaste/TirvaneCopyPasteExport.h>

#include <TirvanePluginsInt/IAppMenuProvider.h>

#include <EditCore/Statistics/ParamListString.h>

#include <MediaCore/Frames/IDataVideo.h>

#include <BaseRuntime/RefCount/SP.h>

#include <QObject>

#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

// How a selection tool talks to the bus: it enables the Edit menu's copy, cut and delete (14) or
// disables them (0), answers a right click, counts its use, hands the selected area's image to the
// clipboard, and takes the Edit actions, the panel's reset and the document's reset. The selection tools
// define the operations; copy is disabled when the object goes away.
class TIRVANECOPYPASTE_EXPORT DrawingToolCopyEventer : public QObject
{
    Q_OBJECT

public:
    // Copy, cut and delete together.
    static constexpr MenuActionType COPY_CUT_DELETE =
        MenuActionType(MenuActionType::Copy | MenuActionType::Cut | MenuActionType::Remove);

    DrawingToolCopyEventer();
    ~DrawingToolCopyEventer() override;

signals:
    void copyEnabled(MenuActionType actions);
    void selectedAreaClickedInside(MenuActionType actions);
    void trackEventString(const std::string& name, const DovizIded::ParamListString& parameters);
    void copyFrameToClipboard(const SP<const Proc::IDataVideo>& frame);

public slots:
    void OnEditMenuActionTriggered(MenuActionType actionType);
    virtual void ResetSelection() = 0;
    virtual void ClearContour() = 0;

public:
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Remove() = 0;
};

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
