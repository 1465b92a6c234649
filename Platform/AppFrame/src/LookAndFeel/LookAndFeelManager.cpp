/*
 * Finds themes and translations for a list of modules, applies them to the running application and
 * tells observers about changes. Both are looked up in the compiled resources and, when a folder
 * is given, on disk as well. ApplyTheme gathers files into a description, registers fonts and
 * resources, and leaves it to GetStyleSheet to join the sheets on request. ApplyLocale picks an
 * available locale and has InstallTranslations load its catalogues. A mutex guards the current
 * names, the description and the observer list, and observers are called after it is released.
 */
#include <AppFrame/LookAndFeel/LookAndFeelManager.h>

#include <AppFrame/LookAndFeel/ILookAndFeelObserver.h>

#include <glog/logging.h>

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QResource>
#include <QSet>
#include <QTranslator>

#include <algorithm>
#include <functional>
#include <set>
#include <vector>

namespace Zelbor {
namespace App {

namespace {

const QString RESOURCES_ROOT = QStringLiteral(":/resources");
const QString THEMES_FOLDER = QStringLiteral("themes");
const QString LOCALES_FOLDER = QStringLiteral("locales");
const QString QT_MODULE = QStringLiteral("qt");

// Accepts "de", "pt_BR" or a three-letter language, but not "DE" or "core_de".
bool IsLocaleName(const QString& name)
{
    static const QRegularExpression pattern(QStringLiteral("^[a-z]{2,3}(_[A-Z]{2})?$"));
    return pattern.match(name).hasMatch();
}

bool Contains(const std::list<std::string>& list, const std::string& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

void AddIfFile(std::list<std::string>& list, const QString& path)
{
    if (QFileInfo(path).isFile())
        list.push_back(path.toStdString());
}

// Fonts and compiled resources stay registered for the process; each file is registered once.
void RegisterOnce(const std::list<std::string>& files, std::set<std::string>& done,
                  const std::function<bool(const QString&)>& registration)
{
    // A file that fails is not marked as done, so the next call tries it again.
    for (const std::string& file : files) {
        if (done.count(file))
            continue;
        if (registration(QString::fromStdString(file)))
            done.insert(file);
        else
            LOG(WARNING) << "Cannot register the theme file " << file;
    }
}

}  // namespace

const std::string LookAndFeelManager::SOURCE_LOCALE = "en_US";

LookAndFeelManager::LookAndFeelManager(const ioPath& resourcesFolder, const std::string& themeKey,
                                       const std::list<std::string>& modules,
                                       const std::list<std::string>& offeredLocales)
    : m_resourcesFolder(resourcesFolder.innerTo<QString>()),
      m_themeKey(QString::fromStdString(themeKey)),
      m_modules(modules),
      m_offeredLocales(offeredLocales)
{
}

// The translators are taken off the application before the members holding them are destroyed;
// when the application is already gone there is nothing to take them off.
LookAndFeelManager::~LookAndFeelManager()
{
    if (QCoreApplication::instance()) {
        for (const auto& translator : m_translators)
            QCoreApplication::removeTranslator(translator.get());
    }
}

// The compiled resources always come first and the folder on disk second. Callers rely on this
// order when they take the first match or add up both places.
QStringList LookAndFeelManager::Places(const QString& relative) const
{
    QStringList places{RESOURCES_ROOT + QLatin1Char('/') + relative};
    if (!m_resourcesFolder.isEmpty())
        places.append(QDir(m_resourcesFolder).filePath(relative));
    return places;
}

// The set merges a theme found in both places into one name and returns the names sorted.
std::list<std::string> LookAndFeelManager::GetThemeNames() const
{
    std::set<std::string> names;
    for (const QString& place : Places(THEMES_FOLDER)) {
        for (const QString& name : QDir(place).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            names.insert(name.toStdString());
    }
    return std::list<std::string>(names.begin(), names.end());
}

// Builds the description module by module, in the order of m_modules, and makes it current. An
// unknown name changes nothing. Applying the current theme again rebuilds and registers the
// description but does not call the observers.
void LookAndFeelManager::ApplyTheme(const std::string& name)
{
    if (!Contains(GetThemeNames(), name)) {
        LOG(WARNING) << "There is no theme \"" << name << "\"";
        return;
    }
    ThemeDescription description;
    const QString theme = QString::fromStdString(name);
    // What each place of the theme holds, read once: most modules have nothing there, and looking for
    // each of their files one by one is the bulk of the work.
    const QStringList places = Places(THEMES_FOLDER + QLatin1Char('/') + theme);
    // Runs parallel to places: held[i] lists the entries of places[i].
    std::vector<QSet<QString>> held;
    for (const QString& place : places) {
        const QStringList entries = QDir(place).entryList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot);
        held.emplace_back(entries.begin(), entries.end());
    }
    for (const std::string& moduleName : m_modules) {
        const QString module = QString::fromStdString(moduleName);
        // Both places contribute to a module. The sheet from disk follows the compiled one, so its
        // rules win where Qt finds two equally specific.
        for (int index = 0; index < places.size(); ++index) {
            // A module may have a folder, an .rcc file or both; with neither, the file checks
            // below are skipped for this place.
            if (!held[index].contains(module) && !held[index].contains(module + QStringLiteral(".rcc")))
                continue;
            const QDir folder(places[index]);
            AddIfFile(description.styleSheets, folder.filePath(module + QStringLiteral("/style.qss")));
            AddIfFile(description.styleSheets, folder.filePath(module + QStringLiteral("/fonts_linux.qss")));
            const QDir fonts(folder.filePath(module + QStringLiteral("/fonts")));
            for (const QString& font : fonts.entryList(QDir::Files, QDir::Name))
                description.fonts.push_back(fonts.filePath(font).toStdString());
            AddIfFile(description.resources, folder.filePath(module + QStringLiteral(".rcc")));
        }
    }
    // The description is stored before the name changes and before observers are told, so an
    // observer that asks for the style sheet gets the new one.
    SetThemeDescription(description);
    std::string previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_theme;
        m_theme = name;
    }
    // The theme name is also published as a property of the application object, under the key
    // given to the constructor.
    if (QCoreApplication::instance() && !m_themeKey.isEmpty())
        QCoreApplication::instance()->setProperty(m_themeKey.toUtf8().constData(), theme);
    VLOG(30) << "Theme " << name << " applied";
    // The current theme applied again is only composed again from what is registered now: no change to
    // tell.
    if (previous == name)
        return;
    for (ILookAndFeelObserver* observer : Observers())
        observer->OnThemeChanged(name);
}

std::string LookAndFeelManager::GetCurrentTheme() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_theme;
}

// A list given to the constructor is returned as it is, without looking for files. Otherwise the
// source locale comes first, followed by the locales found for at least one module, sorted and
// without duplicates.
std::list<std::string> LookAndFeelManager::GetAvailableLocales() const
{
    if (!m_offeredLocales.empty())
        return m_offeredLocales;
    std::set<std::string> found;
    for (const QString& place : Places(LOCALES_FOLDER)) {
        // The folder is read once; each module takes its files from the list (names match without
        // regard to case, as the folder's own filter would).
        const QStringList files = QDir(place).entryList({QStringLiteral("*.qm")}, QDir::Files);
        for (const std::string& moduleName : m_modules) {
            const QString prefix = QString::fromStdString(moduleName) + QLatin1Char('_');
            for (const QString& file : files) {
                // The 3 stands for the length of ".qm". This test keeps the length computed below
                // from going negative.
                if (file.size() < prefix.size() + 3 || !file.startsWith(prefix, Qt::CaseInsensitive))
                    continue;
                // For the module "core" and the file "core_de.qm", 10 - 5 - 3 leaves 2 characters:
                // "de".
                const QString locale = file.mid(prefix.size(), file.size() - prefix.size() - 3);
                // The pattern also rejects leftovers of longer module names: for a module "app",
                // the file "app_core_de.qm" yields "core_de". The source locale is left out
                // because it is put at the front below.
                if (IsLocaleName(locale) && locale.toStdString() != SOURCE_LOCALE)
                    found.insert(locale.toStdString());
            }
        }
    }
    std::list<std::string> locales{SOURCE_LOCALE};
    locales.insert(locales.end(), found.begin(), found.end());
    return locales;
}

// Switches the interface language. A locale that is not available is replaced by the system's, if
// that is available under its exact name, and otherwise by the first one on the list.
void LookAndFeelManager::ApplyLocale(const std::string& locale)
{
    const std::list<std::string> available = GetAvailableLocales();
    std::string chosen = locale;
    if (!Contains(available, chosen)) {
        const std::string system = QLocale::system().name().toStdString();
        chosen = Contains(available, system) ? system : available.empty() ? SOURCE_LOCALE : available.front();
    }

    std::string previous;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        previous = m_locale;
    }
    if (chosen == previous) {
        // The current locale applied again only takes in the catalogues registered since (a library
        // loaded later brings its own): no change to tell.
        InstallTranslations(chosen);
        return;
    }

    // Translations, Qt's default locale and the stored name are all in place before observers hear
    // of the change, so what they query already matches.
    const bool translationsChanged = InstallTranslations(chosen);
    QLocale::setDefault(QLocale(QString::fromStdString(chosen)));
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_locale = chosen;
    }
    // Installing or removing a translation tells the application itself.
    if (!translationsChanged && QCoreApplication::instance()) {
        QEvent change(QEvent::LanguageChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }
    VLOG(30) << "Interface language " << chosen;
    for (ILookAndFeelObserver* observer : Observers())
        observer->OnLocaleChanged(chosen);
}

// Lists the catalogues in the order they are to be installed. For "de" these are the en_US files
// of the modules and then their "de" files; a module without a catalogue is simply left out.
QStringList LookAndFeelManager::CatalogueFiles(const std::string& locale) const
{
    // The first place that holds the module's catalogue of the locale.
    const auto catalogue = [this](const QString& module, const QString& name) {
        // Unlike theme files, catalogues do not add up: one on disk is used only when the compiled
        // resources have none for this module and locale.
        for (const QString& place : Places(LOCALES_FOLDER)) {
            const QString file =
                QDir(place).filePath(module + QLatin1Char('_') + name + QStringLiteral(".qm"));
            if (QFileInfo(file).isFile())
                return file;
        }
        return QString();
    };
    QStringList files;
    // The interface's own language first: its catalogues give the words for the names the code
    // translates (tool and hotkey names), under every locale; a locale's own catalogue, installed after
    // them, is asked first.
    const QString source = QString::fromStdString(SOURCE_LOCALE);
    for (const std::string& moduleName : m_modules) {
        const QString module = QString::fromStdString(moduleName);
        // The "qt" entry stands for Qt's own texts, which come from Qt's translations folder and
        // are added for locales other than the source one.
        if (module == QT_MODULE)
            continue;
        const QString file = catalogue(module, source);
        if (!file.isEmpty())
            files.append(file);
    }
    if (locale == SOURCE_LOCALE)
        return files;

    const QString name = QString::fromStdString(locale);
    for (const std::string& moduleName : m_modules) {
        const QString module = QString::fromStdString(moduleName);
        QString file;
        if (module == QT_MODULE) {
            // Qt's file is chosen by language alone: "de_AT" is cut at the underscore and gives
            // "qtbase_de.qm".
            const QString qt = QDir(QLibraryInfo::location(QLibraryInfo::TranslationsPath))
                                   .filePath(QStringLiteral("qtbase_") +
                                             QLocale(name).name().section('_', 0, 0) + QStringLiteral(".qm"));
            if (QFileInfo(qt).isFile())
                file = qt;
        } else {
            file = catalogue(module, name);
        }
        if (!file.isEmpty())
            files.append(file);
    }
    return files;
}

// Replaces the installed translators when the list of files has changed, and returns whether it
// did so. ApplyLocale uses the result to decide whether it must send the language event itself.
bool LookAndFeelManager::InstallTranslations(const std::string& locale)
{
    if (!QCoreApplication::instance()) {
        LOG(WARNING) << "No translations are installed without an application object";
        return false;
    }
    const QStringList files = CatalogueFiles(locale);
    // Only the paths are compared. A file whose content changed, or one that failed to load
    // before, is not read again while the list stays the same.
    if (files == m_translationFiles)
        return false;
    for (const auto& translator : m_translators)
        QCoreApplication::removeTranslator(translator.get());
    m_translators.clear();
    m_translationFiles = files;
    // Qt asks the translator installed last first, so the order of the list decides which
    // catalogue wins.
    for (const QString& file : files) {
        auto translator = std::make_unique<QTranslator>();
        if (!translator->load(file)) {
            LOG(WARNING) << "Cannot read the translations " << file.toStdString();
            continue;
        }
        QCoreApplication::installTranslator(translator.get());
        // installTranslator does not take ownership, so the object is kept here for as long as it
        // is installed.
        m_translators.push_back(std::move(translator));
    }
    return true;
}

std::string LookAndFeelManager::GetCurrentLocale() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_locale;
}

// Registers the fonts and resources and then stores the description. The two sets are static and
// thus shared by all managers in the process.
void LookAndFeelManager::SetThemeDescription(const ThemeDescription& description)
{
    static std::set<std::string> fontsAdded;
    static std::set<std::string> resourcesAdded;
    // Fonts need a QGuiApplication. Without one they are skipped and not marked as done, so a
    // later call can still add them.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        RegisterOnce(description.fonts, fontsAdded,
                     [](const QString& file) { return QFontDatabase::addApplicationFont(file) >= 0; });
    }
    RegisterOnce(description.resources, resourcesAdded,
                 [](const QString& file) { return QResource::registerResource(file); });
    // The lock is taken only now, so the registration above runs without it.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_description = description;
}

ILookAndFeelManager::ThemeDescription LookAndFeelManager::GetThemeDescription() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_description;
}

// Reads the sheets afresh on each call and joins them in the order of the description. One that
// cannot be opened is logged and left out.
std::string LookAndFeelManager::GetStyleSheet() const
{
    const ThemeDescription description = GetThemeDescription();
    QByteArray sheet;
    for (const std::string& path : description.styleSheets) {
        QFile file(QString::fromStdString(path));
        if (!file.open(QIODevice::ReadOnly)) {
            LOG(WARNING) << "Cannot read the style sheet " << path;
            continue;
        }
        // The line break keeps a sheet without a final newline from running into the next one.
        if (!sheet.isEmpty())
            sheet.append('\n');
        sheet.append(file.readAll());
    }
    return sheet.toStdString();
}

// Null and an observer already on the list are ignored, so nobody is told twice. The list holds
// plain pointers and does not own them.
void LookAndFeelManager::AddObserver(ILookAndFeelObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void LookAndFeelManager::RemoveObserver(ILookAndFeelObserver* observer)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

// Returns a copy, so observers are called without the mutex held and may add or remove observers
// meanwhile; such a change counts from the next notification.
std::vector<ILookAndFeelObserver*> LookAndFeelManager::Observers() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_observers;
}

}  // namespace App
}  // namespace Zelbor
