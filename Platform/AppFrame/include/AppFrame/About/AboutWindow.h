#pragma once

#include <AppFrame/AppFrameExport.h>

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

class QLabel;

namespace Zelbor {
namespace App {

class ICustomizationManager;
class ILinksManager;
class ILookAndFeelManager;

// The about box: the product's name, its version, its organization, a link to its homepage and an
// optional caption and picture. Links open through the links manager's opener rules: only web and mail
// addresses.
class APPFRAME_EXPORT AboutWindow : public QDialog
{
    Q_OBJECT

public:
    AboutWindow(const QString& productName, const QString& homepageUrl,
                const std::shared_ptr<ICustomizationManager>& customization,
                const std::shared_ptr<ILinksManager>& links,
                const std::shared_ptr<ILookAndFeelManager>& lookAndFeel, QWidget* parent = nullptr,
                const QString& caption = QString(), const QPixmap& picture = QPixmap());
    ~AboutWindow() override;

    // Shows the box modally and returns when it is closed.
    static void ShowAbout(const QString& productName, const QString& homepageUrl,
                          const std::shared_ptr<ICustomizationManager>& customization,
                          const std::shared_ptr<ILinksManager>& links,
                          const std::shared_ptr<ILookAndFeelManager>& lookAndFeel, QWidget* parent = nullptr,
                          const QString& caption = QString(), const QPixmap& picture = QPixmap());

private:
    void OnLinkActivated(const QString& link);
};

}  // namespace App
}  // namespace Zelbor
