#pragma once

#include <TirvaneAdjust/TirvaneAdjustExport.h>

#include <QTranslator>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneAdjust {

// The adjust tool's own translation of its source texts that are not English (the details slider's
// caption "Детали"): outside a Russian interface they show in English. Other texts pass to the
// application's translators.
class TIRVANEADJUST_EXPORT AdjustTranslator : public QTranslator
{
public:
    // Installs the translator on the application once.
    static void Install();

    bool isEmpty() const override;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

}  // namespace TirvaneAdjust
}  // namespace Tirvane
}  // namespace Zelbor
