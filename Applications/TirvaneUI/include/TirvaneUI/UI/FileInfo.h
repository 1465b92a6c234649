#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QDialog>

#include <memory>

class QFormLayout;

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The file-information dialog of the open document: its file name, folder and picture size.
class TIRVANEUI_EXPORT FileInfo : public QDialog
{
    Q_OBJECT

public:
    FileInfo(std::shared_ptr<IWorkspaceController> document, QWidget* parent, Qt::WindowFlags flags);
    ~FileInfo() override;

    // The value shown beside a row's title, empty when the row is missing.
    QString Value(const QString& title) const;

private:
    std::shared_ptr<IWorkspaceController> m_document;
    QFormLayout* m_rows = nullptr;
};

}  // namespace Tirvane
}  // namespace Zelbor
