/*
 * Supplies the English text for one Russian source string of the adjust tools panel whenever the
 * default locale's language is not Russian.
 */
#include <TirvaneAdjust/UI/AdjustTranslator.h>

#include <TirvaneUtil/Utils/InstallTranslatorOnce.h>

#include <QLocale>

#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

void AdjustTranslator::Install()
{
    InstallTranslatorOnce<AdjustTranslator>();
}

bool AdjustTranslator::isEmpty() const
{
    return false;
}

QString AdjustTranslator::translate(const char* context, const char* sourceText, const char*, int) const
{
    // A null QString tells Qt there is no entry here, so the lookup moves on to other installed
    // translators.
    if (!context || !sourceText || std::strcmp(context, "AdjustToolsWidget") != 0 ||
        QString::fromUtf8(sourceText) != QStringLiteral("Детали") || QLocale().language() == QLocale::Russian)
        return QString();
    return QStringLiteral("Details");
}

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
