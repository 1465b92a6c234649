#pragma once

#include <TirvaneUI/TirvaneUIExport.h>
#include <TirvaneUI/UI/IRequestManager.h>

#include <QObject>

namespace Zelbor {
namespace Tirvane {

// Sends tool-change requests over the bus channel REQUEST_TOOL_CHANGE.
class TIRVANEUI_EXPORT ToolsSelectorRequestManager : public QObject, public virtual IRequestManager
{
    Q_OBJECT

public:
    explicit ToolsSelectorRequestManager(QObject* parent = nullptr);
    ~ToolsSelectorRequestManager() override;

    bool Request(RequestResponse& response) const override;

signals:
    void requestToolChange(RequestResponse& response) const;
};

}  // namespace Tirvane
}  // namespace Zelbor
