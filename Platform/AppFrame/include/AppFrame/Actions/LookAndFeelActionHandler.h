#pragma once

#include <AppFrame/Actions/AbstractHandler.h>
#include <AppFrame/AppFrameExport.h>

#include <QList>
#include <QPointer>
#include <QString>

#include <memory>
#include <string>

class QMenu;

namespace Zelbor {
namespace App {

class ILookAndFeelManager;

// Fills the menus tagged "lafMenu": "locale" with one checkable action per available locale (its text
// the locale's name in its own language, its data the locale code), "theme" with one per theme (its
// data the theme name). The current one is checked. Choosing a locale applies it and emits
// localeChanged with the locale now in use; choosing a theme applies it and makes its style sheet the
// application's. update() fills the menus again.
class APPFRAME_EXPORT LookAndFeelActionHandler : public AbstractHandler
{
    Q_OBJECT

public:
    static const QString LOCALE_MENU;  // "locale"
    static const QString THEME_MENU;   // "theme"

    explicit LookAndFeelActionHandler(std::shared_ptr<ILookAndFeelManager> manager,
                                      QObject* parent = nullptr);
    ~LookAndFeelActionHandler() override;

    bool accepts(QObject* object) const override;
    void handle(QObject* object) override;
    void update() override;

signals:
    void localeChanged(const std::string& locale);

private:
    void Fill(QMenu* menu);
    void ChooseLocale(const std::string& locale);
    void ChooseTheme(const std::string& theme);
    // Checks the entries of the locale and the theme in use.
    void SyncChecks();

    std::shared_ptr<ILookAndFeelManager> m_manager;
    QList<QPointer<QMenu>> m_menus;
};

}  // namespace App
}  // namespace Zelbor
