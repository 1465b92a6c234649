#include <TirvaneAdjust/UI/AdjustTranslator.h>

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

void AdjustTranslator::Install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    // The translators have no meta-object of their own: findChild would take any translator for this one.
    const QObjectList& children = application->children();
    if (std::any_of(children.begin(), children.end(), [](const QObject* child) {
            return dynamic_cast<const AdjustTranslator*>(child) != nullptr;
        }))
        return;
    auto* translator = new AdjustTranslator();
    translator->setParent(application);
    QCoreApplication::installTranslator(translator);
}

bool AdjustTranslator::isEmpty() const
{
    return false;
}

QString AdjustTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    if (!context || !sourceText || std::strcmp(context, "AdjustToolsWidget") != 0 ||
        QString::fromUtf8(sourceText) != QStringLiteral("Детали") || QLocale().language() == QLocale::Russian)
        return QString();
    return QStringLiteral("Details");
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
