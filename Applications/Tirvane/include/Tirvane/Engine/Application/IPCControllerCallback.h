#pragma once

#include <Tirvane/TirvaneExport.h>

#include <QString>
#include <QStringList>

namespace Zelbor {
namespace Tirvane {

// What the link end of the companion link hands on to the editor.
class TIRVANE_EXPORT IPCControllerCallback
{
public:
    virtual ~IPCControllerCallback();

    // The companion sends a list of files.
    virtual void OnAddFiles(const QStringList& files) = 0;
    // The companion asks to open a file.
    virtual void OnOpenFile(const QString& path) = 0;
    // A peer with this connection id joined or left the link.
    virtual void OnChangeConnection(const QString& connectionId, bool connected) = 0;
    // The companion asks for another interface language.
    virtual void OnLocaleChanged(const QString& localeName) = 0;
};

}  // namespace Tirvane
}  // namespace Zelbor
