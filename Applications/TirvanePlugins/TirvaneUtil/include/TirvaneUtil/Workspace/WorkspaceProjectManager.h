#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>
#include <TirvaneUtil/Workspace/IWorkspaceProjectManager.h>

#include <QFileDialog>
#include <QObject>
#include <QString>

namespace Zelbor {
namespace Tirvane {

// The project commands of the main window's menu: open a project by path or by dialog, save the current
// document as a project to its path or by dialog. Opening goes through OPEN_FILE; the project path is
// kept, and put on the recent-projects list, only once the document that opens comes from that project.
class TIRVANEUTIL_EXPORT WorkspaceProjectManager : public QObject, public virtual IWorkspaceProjectManager
{
    Q_OBJECT

public:
    static IWorkspaceProjectManager* Create(QObject* parent);

    explicit WorkspaceProjectManager(QObject* parent);
    ~WorkspaceProjectManager() override;

    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;
    void SetOpenedFile(const QString& path) override;

    // The project file of the current document; empty when it did not come from a project and was not
    // saved as one.
    const QString& GetProjectPath() const;

    // Saves the current document as a project at the path; without a document nothing is saved
    // (std::logic_error).
    void SaveProjectImpl(const QString& path);

signals:
    void openFile(const QString& path);
    void saveFileBefore();
    void recentProjectsChanged();

public slots:
    void OnOpenProject(const QString& path);
    void OnOpenProjectAs();
    void OnSaveProject(const QString& path);
    void OnSaveProjectAs();

private:
    // Commands that need a document log and drop the request when none is open.
    void SaveProjectAsImpl();

    QString m_projectPath;
    // A project asked to open whose document has not arrived yet, and the file of the arriving one.
    QString m_requestedProject;
    QString m_openedFile;
};

}  // namespace Tirvane
}  // namespace Zelbor
