/*
 * Holds helpers shared by forms: the product name to show, the common nesting of an outer layout
 * with one content widget, and named labels. The widgets get a parent at creation, so callers
 * receive plain pointers that they must not delete.
 */
#include "UI/FormLayouts.h"

#include <AppFrame/Application/Application.h>
#include <AppFrame/Customization/ICustomizationManager.h>

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

namespace Zelbor {
namespace Tirvane {
namespace FormLayouts {

QString ProductName()
{
    // The cast gives null when the running application is of another class or does not exist yet;
    // the general application name is used then.
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    if (application && application->GetCustomizationManager())
        return QString::fromStdString(application->GetCustomizationManager()->GetProductName());
    return QCoreApplication::applicationName();
}

QVBoxLayout* AddContent(QWidget* owner, const char* outerName, const char* contentLayoutName,
                        const QMargins& contentMargins)
{
    // Passing the owner installs the layout on it, so the owner must not have a layout already.
    auto* outer = new QVBoxLayout(owner);
    outer->setObjectName(QString::fromLatin1(outerName));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget(owner);
    content->setObjectName(QStringLiteral("content"));
    outer->addWidget(content);
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setObjectName(QString::fromLatin1(contentLayoutName));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(contentMargins);
    return contentLayout;
}

QLabel* NamedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    // Zero replaces the automatic indent, which Qt may derive from the font when the label has a
    // frame.
    label->setIndent(0);
    return label;
}

}  // namespace FormLayouts
}  // namespace Tirvane
}  // namespace Zelbor
