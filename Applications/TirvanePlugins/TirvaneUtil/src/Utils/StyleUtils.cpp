#include <TirvaneUtil/Utils/StyleUtils.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/ModuleNames.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>

#include <BaseRuntime/Exceptions/AddStack.h>
#include <BaseRuntime/Exceptions/CoreException.h>

#include <QtBridge/Widgets/StyledPalette.h>

#include <glog/logging.h>

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QStringList>
#include <QStyle>

namespace Zelbor {
namespace Tirvane {
namespace StyleUtils {

namespace {

// The themes are read from the application's own resources only, never from a folder on disk, so a
// reload shows what the application was built with and no outside file can change its look.
const QString THEMES_ROOT = QStringLiteral(":/resources/themes");

// The platform name in the file name of a module's fonts style sheet, as the look-and-feel manager has it.
#if defined(Q_OS_MACOS)
const QString FONTS_PLATFORM = QStringLiteral("mac");
#else
const QString FONTS_PLATFORM = QStringLiteral("linux");
#endif

// Hooks the reload menu into every dialog that is shown; each dialog once.
class StylesheetReloader : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                Hook(dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void Hook(QDialog* dialog)
    {
        if (m_dialogs.contains(dialog))
            return;
        dialog->setContextMenuPolicy(Qt::CustomContextMenu);
        QObject::connect(dialog, &QWidget::customContextMenuRequested, dialog, [dialog](const QPoint& point) {
            auto* menu = new QMenu(dialog);
            QAction* reload = menu->addAction(QStringLiteral("Reload stylesheets"));
            reload->setShortcut(QKeySequence());
            QObject::connect(reload, &QAction::triggered, [] { ReloadStyleSheet(); });
            menu->popup(dialog->mapToGlobal(point));
        });
        QObject::connect(dialog, &QObject::destroyed, this, [this, dialog] { m_dialogs.remove(dialog); });
        m_dialogs.insert(dialog, true);
    }

    QHash<QDialog*, bool> m_dialogs;
};

StylesheetReloader& Reloader()
{
    static StylesheetReloader reloader;
    return reloader;
}

void AddIfFile(std::list<std::string>& list, const QString& path)
{
    if (QFileInfo(path).isFile())
        list.push_back(path.toStdString());
}

}  // namespace

bool ApplyLateModuleStyleSheets()
{
    App::Application* application = FindApplication();
    if (!application)
        return false;
    const auto lookAndFeel = application->GetLookAndFeel();
    if (!lookAndFeel)
        return false;
    const std::string theme = lookAndFeel->GetCurrentTheme();
    if (theme.empty())
        return false;
    // Applying the theme again finds the module style sheets that have been registered since.
    lookAndFeel->ApplyTheme(theme);
    const QString styleSheet = QString::fromStdString(lookAndFeel->GetStyleSheet());
    if (styleSheet == application->styleSheet())
        return false;
    application->setStyleSheet(styleSheet);
    Util::StyledPalette palette;
    palette.ensurePolished();
    VLOG(30) << "Style sheet composed again for the theme " << theme;
    return true;
}

void ApplyLateModuleTranslations()
{
    App::Application* application = FindApplication();
    const auto lookAndFeel = application ? application->GetLookAndFeel() : nullptr;
    if (!lookAndFeel)
        return;
    const std::string locale = lookAndFeel->GetCurrentLocale();
    if (!locale.empty())
        lookAndFeel->ApplyLocale(locale);
}

void ReloadStyleSheet()
{
    App::Application& application = GetApplication();
    const auto lookAndFeel = application.GetLookAndFeel();
    if (!lookAndFeel)
        BOOST_THROW_EXCEPTION(AddStack(Core::CoreException("The application has no look-and-feel manager")));
    const QString themeFolder =
        THEMES_ROOT + QLatin1Char('/') + QString::fromStdString(lookAndFeel->GetCurrentTheme());

    QStringList moduleFolders;
    for (const std::string& module : Configuration::GetModuleNames()) {
        const QString folder = themeFolder + QLatin1Char('/') + QString::fromStdString(module);
        if (QFileInfo(folder).isDir())
            moduleFolders.append(folder);
    }

    App::ILookAndFeelManager::ThemeDescription description;
    for (const QString& folder : moduleFolders) {
        AddIfFile(description.styleSheets, folder + QStringLiteral("/style.qss"));
        AddIfFile(description.styleSheets,
                  folder + QStringLiteral("/fonts_") + FONTS_PLATFORM + QStringLiteral(".qss"));
    }
    lookAndFeel->SetThemeDescription(description);
    const std::string styleSheet = lookAndFeel->GetStyleSheet();

    application.setStyleSheet(QString::fromStdString(styleSheet));
    QStyle* style = QApplication::style();
    style->unpolish(&application);
    style->polish(&application);
}

void InstallReloadStylesheetsContextMenuHelper()
{
    if (QCoreApplication* application = QCoreApplication::instance()) {
        // Installing the same filter again moves it to the front and keeps one installation.
        application->installEventFilter(&Reloader());
    }
}

}  // namespace StyleUtils
}  // namespace Tirvane
}  // namespace Zelbor
