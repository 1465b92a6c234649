#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QDialog>

#include <memory>

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The modal dialog that shares the open image.
class TIRVANEUI_EXPORT ShareDialog : public QDialog
{
    Q_OBJECT

public:
    ShareDialog(std::shared_ptr<IWorkspaceController> document, QWidget* parent);
    ~ShareDialog() override;

    // Runs the dialog modally; true when the image was shared.
    bool Exec();

private:
    std::shared_ptr<IWorkspaceController> m_document;
};

}  // namespace Tirvane
}  // namespace Zelbor
