#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <TirvanePluginsInt/RequestResponse.h>

#include <QObject>
#include <QPointer>

namespace Zelbor {
namespace Tirvane {

class DocumentWork;

// A tool change the user asks for while a panel's work renders on the document waits for the work's end:
// switching at once would make the next tool read the document, which waits for the render with the window
// frozen. The change is refused, and once the work has ended the tool's button is clicked again through
// EMULATE_USERCLICK_TOOL (the latest change asked for wins). Changes for another reason than a click (a
// paste, the document's own tool) are left as they are.
class TIRVANEUTIL_EXPORT ToolChangeAfterWork : public QObject
{
    Q_OBJECT

public:
    explicit ToolChangeAfterWork(DocumentWork& work, QObject* parent = nullptr);

    // Refuses a clicked change while the work runs and keeps its tool; true when it did.
    bool Hold(RequestResponse& response);
    // The tool held; -1 for none.
    int HeldTool() const { return m_tool; }

signals:
    void emulateUserClick(int toolId, int reason);

private:
    void WorkEnded(bool busy);

    QPointer<DocumentWork> m_work;
    int m_tool = -1;
};

}  // namespace Tirvane
}  // namespace Zelbor
