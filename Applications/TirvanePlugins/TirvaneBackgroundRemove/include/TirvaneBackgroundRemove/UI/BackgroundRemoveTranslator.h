#pragma once

#include <TirvaneBackgroundRemove/TirvaneBackgroundRemoveExport.h>

#include <QTranslator>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

// The tool's English texts for its source texts that are keys rather than what a user reads (the tips'
// descriptions, the AutoSegmentation tip and tool tip, the next-step tip). It answers only while the
// application's interface locale is English: another language takes these texts from its own translation.
class TIRVANEBACKGROUNDREMOVE_EXPORT BackgroundRemoveTranslator : public QTranslator
{
public:
    // Installs the translator on the application once.
    static void Install();

    bool isEmpty() const override;
    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
};

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
