#pragma once

#include <TirvaneUI/TirvaneUIExport.h>

#include <TirvaneUtil/Utils/Restorable.h>
#include <TirvaneUtil/Workspace/EventHandlerUI.h>

#include <EditCore/Events/ICoreEventHandler.h>

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Zelbor {
namespace Tirvane {

class IWorkspaceController;

// The export dialog "Save Rudid": the target path, the format with its options, the metadata choices,
// the estimated size of the file and a preview of the encoded image. It writes nothing: after exec() the
// editing window reads FileName() and the answers and saves through the document. Accepting puts the
// chosen format options and metadata into the document's metadata settings; cancelling leaves them as
// they were.
//
// The estimates are encoded by the document's input and output on its own threads, each distinct choice
// once, and kept for the dialog's life; the project format has none. The "Open in folder" choice is kept
// in the preferences.
class TIRVANEUI_EXPORT SaveDialog : public QDialog,
                                    public Restorable,
                                    public virtual EventHandlerUI<DovizIded::ICoreEventHandler>
{
    Q_OBJECT

public:
    enum IPCMode
    {
        IPCModeNone = 0,
        // The companion application is connected.
        IPCModeConnected = 1
    };

    struct FileInfoCache;

    // One run of the dialog as the editing window sees it: what it is opened with, and the answers read
    // after it closed.
    struct Request
    {
        IWorkspaceController* document = nullptr;
        QString lastImageFolder;
        QString lastProjectFolder;
        QWidget* parent = nullptr;
    };
    struct Answer
    {
        // The target path; empty when the user cancelled.
        QString fileName;
        bool openInFolder = false;
        bool removeGPSInfo = false;
        bool assistantProcess = false;
        bool encodeMode = false;
    };
    // Answers every run in place of the user (tests, scripted runs); it may throw, and Run then throws.
    using Hook = std::function<Answer(const Request&)>;
    // An empty hook brings the dialog back.
    static void SetHook(Hook hook);
    // Builds the dialog for the request, runs it modally and reads its answers (or asks the hook).
    static Answer Run(const Request& request);

    // DovizIded::DovizIdedException (NotEnoughMemory) when the document gives no image. The folder lists
    // are ";"-separated.
    SaveDialog(IWorkspaceController& document, const QString& lastImageFolder,
               const QString& lastProjectFolder, QWidget* parent);
    ~SaveDialog() override;

    // The accepted target with its extension; empty when the dialog was cancelled or closed.
    QString FileName() const;
    bool NeedToOpenInFolder() const;
    bool NeedToRemoveGPSInfo() const;
    // An image is exported while the companion application is connected.
    bool NeedToAssistantProcess() const;
    // An image format is chosen, not the project format.
    bool IsEncodeMode() const;

    void LoadSettings() override;
    void SaveSettings() const override;

    void Throw(const ThrowEvent& event) override;
    void Wait(bool busy) override;
    void Saved(const SavedEvent& event) override;

    // The target can be written: a file name (in the name field or after the folder in the path box) and
    // a usable folder; otherwise the reason is shown at the field.
    bool CheckValid() const;

signals:
    void checkIPCConnection(int application, bool& connected);

public slots:
    void OnBrowseFile();
    void OnBrowseFolder();
    void OnFormatChanged(int index);
    void OnChangeIPCConnection(int application, bool connected);

protected:
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool OnAccepted();
    void SavedInternal(const SavedEvent& event);

    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
