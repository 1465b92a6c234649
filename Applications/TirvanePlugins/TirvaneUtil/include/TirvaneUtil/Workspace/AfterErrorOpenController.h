#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/IWorkspaceUser.h>

#include <QObject>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace Zelbor {
namespace Tirvane {

// Steps past files that fail to open while the user browses a folder: after an open error it requests
// the next file of the film strip's list in the same direction, skipping missing files, until one opens
// or every position has been tried. A failed open leaves the document that was open: the sequence goes
// on over it, and ends when it comes round to that document's file.
class TIRVANEUTIL_EXPORT AfterErrorOpenController : public QObject, public virtual IWorkspaceUser
{
    Q_OBJECT

public:
    explicit AfterErrorOpenController(QObject* parent = nullptr);
    ~AfterErrorOpenController() override;

    // A sequence is armed or running.
    bool NeedOpenFileAfterError() const;
    // The first file of the sequence has been requested.
    bool AlredyOpenedAfterError() const;
    // The path at the next position, which then advances.
    const std::string& GetPathToOpen() const;
    // Requests the next existing file of the sequence, or ends it when every position has been tried or
    // the next one is the file of the document still open.
    void OpenFile();
    // Ends the sequence.
    void Reset();

    // A document that opened ends the sequence; the document open when the list came does not.
    void SetWorkspaceController(const std::weak_ptr<IWorkspaceController>& controller) override;

signals:
    void openFile(const QString& path);

public slots:
    void OnAddFileToOpen(const std::vector<std::string>& files, int index, int step);

private:
    struct Sequence;
    std::unique_ptr<Sequence> m_sequence;
};

}  // namespace Tirvane
}  // namespace Zelbor
