#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <QDialog>
#include <QString>

#include <functional>

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The export dialog: where and in which format the open document is written. Run it with exec, then read
// the choices. This form asks for the target file only (image formats and the project format); the
// options it does not offer read false.
class TIRVANEUI_EXPORT SaveDialog : public QDialog
{
    Q_OBJECT

public:
    // The choices of one run.
    struct Answer
    {
        // The target path; empty when the user cancelled.
        QString fileName;
        bool openInFolder = false;
        bool removeGPSInfo = false;
        // Hand the exported image to the companion application (companion mode, image formats only).
        bool assistantProcess = false;
        // An image format was chosen, not the project format.
        bool encodeMode = false;
    };
    // What a run was given.
    struct Request
    {
        IWorkspaceController* document;
        QString lastImageFolder;
        QString lastProjectFolder;
        QWidget* parent;
    };
    // Answers every run in place of the user (tests; scripted runs); it may throw, and exec then throws.
    using Hook = std::function<Answer(const Request&)>;
    // An empty hook brings the dialog back.
    static void SetHook(Hook hook);

    SaveDialog(IWorkspaceController& document, const QString& lastImageFolder,
               const QString& lastProjectFolder, QWidget* parent);
    ~SaveDialog() override;

    // Accepted when a target was chosen, rejected otherwise.
    int exec() override;

    QString FileName() const { return m_answer.fileName; }
    bool NeedToOpenInFolder() const { return m_answer.openInFolder; }
    bool NeedToRemoveGPSInfo() const { return m_answer.removeGPSInfo; }
    bool NeedToAssistantProcess() const { return m_answer.assistantProcess; }
    bool IsEncodeMode() const { return m_answer.encodeMode; }

private:
    Answer AskForFile();
    // The file the chooser starts with: the remembered folder of the kind of the open document, else its
    // own folder, and its name with a format the dialog can write.
    QString StartPath() const;

    IWorkspaceController& m_document;
    const QString m_lastImageFolder;
    const QString m_lastProjectFolder;
    Answer m_answer;
};

}  // namespace Tirvane
}  // namespace Zelbor
