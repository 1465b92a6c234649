#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/AppFrameExport.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

class QAction;

namespace Zelbor {
namespace App {

class ILinksManager;

// Makes actions tagged with a link key ("linkTag") open the key's address through the links manager when
// triggered; the manager decides which addresses may be opened. An action whose key has no address (or
// that has no manager) is hidden.
class APPFRAME_EXPORT LinksActionHandler : public AbstractHandler
{
    Q_OBJECT
public:
    explicit LinksActionHandler(std::shared_ptr<ILinksManager> links = nullptr, QObject* parent = nullptr);
    ~LinksActionHandler() override;

    void setLinksManager(std::shared_ptr<ILinksManager> links);

    bool accepts(QObject* object) const override;
    void handle(QObject* object) override;
    void update() override;

private slots:
    void OnTriggered();

private:
    void Apply(QAction* action) const;

    std::shared_ptr<ILinksManager> m_links;
    QList<QPointer<QAction>> m_actions;
};

}  // namespace App
}  // namespace Zelbor
