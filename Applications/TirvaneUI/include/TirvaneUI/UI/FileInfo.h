#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/Utils/RestorableGeometry.h>

#include <QDialog>
#include <QScopedPointer>

#include <memory>

namespace Ui {
class FileInfo;
}

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The "File Info" dialog of the open document: a read-only table of the file's location, size on disk,
// pixel dimensions and format, then its dates, camera data and image data taken from the metadata, each
// section set off by a ruled separator row. Everything is gathered by the constructor; the dialog keeps
// no reference to the document. Its geometry is kept under its object name "FileInfo".
class TIRVANEUI_EXPORT FileInfo : public QDialog, public RestorableGeometry
{
    Q_OBJECT

public:
    FileInfo(std::shared_ptr<IWorkspaceController> document, QWidget* parent, Qt::WindowFlags flags);
    ~FileInfo() override;

protected:
    void changeEvent(QEvent* event) override;

private:
    QScopedPointer<::Ui::FileInfo> ui;
};

}  // namespace Tirvane
}  // namespace Zelbor
