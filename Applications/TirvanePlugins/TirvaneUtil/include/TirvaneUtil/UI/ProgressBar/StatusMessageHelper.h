#pragma once

#include <TirvaneUtil/TirvaneUtilExport.h>

#include <QObject>
#include <QString>

#include <memory>

namespace Zelbor {
namespace Tirvane {

// The short messages the progress dialog shows while it runs, per tool and interface language, read from
// "progress_bar_messages.json" among the downloaded configurations (made from the shipped
// "ProgressBarMessages.json" when missing). They are handed out in shuffled cycles: every message of the
// current tool once, then the tool's messages again mixed with the general ones. The messages are read
// again when the language changes or the configuration arrives; a change of tool (noticed at the next
// GetMessage) only builds the lists again from what was read. Interface thread only.
class TIRVANEUTIL_EXPORT StatusMessageHelper : public QObject
{
    Q_OBJECT

public:
    static const QString BUNDLE_CONFIG_NAME;
    static const QString APPDATA_CONFIG_NAME;
    static const QString EXT;

    StatusMessageHelper();
    ~StatusMessageHelper() override;

    // The next message; empty when none are loaded. Messages come as plain text.
    QString GetMessage();
    // The next GetMessage starts a new cycle.
    void Reset();

    class Impl;

signals:
    // Asks the current tool's id; left at -1 when no tool answers.
    void getToolId(int& id);

private:
    std::shared_ptr<Impl> m_impl;
};

}  // namespace Tirvane
}  // namespace Zelbor
