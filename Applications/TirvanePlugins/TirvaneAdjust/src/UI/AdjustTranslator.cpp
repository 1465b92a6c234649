#include <TirvaneAdjust/UI/AdjustTranslator.h>

#include <QCoreApplication>
#include <QLocale>

#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

void AdjustTranslator::Install()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application || application->findChild<AdjustTranslator*>(QString(), Qt::FindDirectChildrenOnly))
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
