#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/AppFrameExport.h>

#include <QList>
#include <QPointer>
#include <QString>

namespace Zelbor {
namespace App {

// Hides what belongs to another platform. An action or menu whose "platformTag" names a platform
// other than this one ("mac"), and an action with a "macSpecificTag" (hiding the application, which
// this desktop leaves to the window manager), is hidden; a menu is hidden through its menu action.
// Objects for this platform ("win", "linux", or an empty tag) are left as they are.
class APPFRAME_EXPORT PlatformActionHandler : public AbstractHandler
{
    Q_OBJECT

public:
    explicit PlatformActionHandler(QObject* parent = nullptr);
    ~PlatformActionHandler() override;

    void handle(QObject* object) override;
    void update() override;

    // Whether objects with this "platformTag" belong on this platform.
    static bool IsForThisPlatform(const QString& platformTag);

private:
    void Apply(QObject* object) const;

    QList<QPointer<QObject>> m_objects;
};

}  // namespace App
}  // namespace Zelbor
