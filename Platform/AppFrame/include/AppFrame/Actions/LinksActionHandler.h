#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/AppFrameExport.h>
#include <AppFrame/Links/UrlOpener.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <string>

class QAction;

namespace Zelbor {
namespace App {

// Makes actions tagged with a link key ("linkTag") open the key's address when triggered. The
// address is asked of the resolver each time; an action whose key has no address is hidden. Only
// addresses that IsOpenableUrl accepts reach the opener.
class APPFRAME_EXPORT LinksActionHandler : public AbstractHandler
{
    Q_OBJECT

public:
    // The address of a link key text; empty when it has none.
    using UrlResolver = std::function<QString(const std::string& key)>;

    explicit LinksActionHandler(QObject* parent = nullptr);
    ~LinksActionHandler() override;

    void setUrlResolver(UrlResolver resolver);
    // OpenUrlOnDesktop by default; an empty opener restores it.
    void setUrlOpener(UrlOpener opener);

    bool accepts(QObject* object) const override;
    void handle(QObject* object) override;
    void update() override;

private slots:
    void OnTriggered();

private:
    QString Resolve(const QAction* action) const;
    void Apply(QAction* action) const;

    UrlResolver m_resolver;
    UrlOpener m_opener = OpenUrlOnDesktop;
    QList<QPointer<QAction>> m_actions;
};

}  // namespace App
}  // namespace Zelbor
