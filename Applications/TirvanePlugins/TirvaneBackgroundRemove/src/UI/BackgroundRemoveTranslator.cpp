/*
 * Answers Qt's translation lookups for the tool's help texts from a built-in English table. Once
 * Install has put the translator in place, Qt calls translate with a context and a source text;
 * both have to match an entry exactly, and its English is returned only while the interface locale
 * starts with "en". Otherwise a null string lets Qt go on to its other translators.
 */
#include <TirvaneBackgroundRemove/UI/BackgroundRemoveTranslator.h>

#include <TirvaneUtil/Utils/ApplicationFrame.h>
#include <TirvaneUtil/Utils/InstallTranslatorOnce.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>

#include <cstring>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneBackgroundRemove {

namespace {

struct EnglishText
{
    const char* context;
    const char* source;
    const char* english;
};

// The source texts are keys, not wording to polish: each has to repeat the caller's string
// character for character, or the lookup misses. The English texts can be edited freely and may
// hold rich text markup.
const EnglishText ENGLISH_TEXTS[] = {
    {"EraseBackgroundTooltip", "How to use the brush:",
     "<b>How to use the brush</b><br/>Paint over the object with Brush (+) and over the background with "
     "Brush (-). A few strokes are enough: the edges are found between them."},
    {"EraseBackgroundTooltip", "How to use the lasso:",
     "<b>How to use the lasso</b><br/>Draw around the object with Lasso (+): the line follows its edges. "
     "Draw around parts of the background with Lasso (-) to leave them out."},
    {"EraseBackgroundTooltip", "How to use the edges refine:",
     "<b>How to refine the edges</b><br/>Paint with Mask (+) to add to the object and with Mask (-) to take "
     "from it. Paint along hair or fur with Refine Edge to keep its fine detail."},
    {"EraseBackgroundTooltip", "How to use the bg remove:",
     "<b>How to replace the background</b><br/>Choose transparency, a colour or an image as the new "
     "background. Drag the object to move it; soften or shift its edges with the sliders, then click "
     "Apply."},
    {"QObject", "AutoSegmentation description",
     "<b>AutoSegmentation</b><br/>Finds the main object of the photo and selects it in one click. Correct "
     "the selection with the brushes if needed."},
    {"QObject", "Click \"Next step", "Is the object marked? Click \"Adjust edges\" to go on."},
    {"Zelbor::Tirvane::DownloadableResourceButton", "AutoSegmentationTooltip",
     "Select the object automatically"},
};

// The interface language is English: the locale the application's look and feel reports.
bool InterfaceIsEnglish()
{
    // Asked at each match and not cached, so a change of locale counts from the next lookup.
    // "en_US" passes and "de" does not; a missing application or look and feel counts as not
    // English.
    App::Application* application = FindApplication();
    const auto lookAndFeel = application ? application->GetLookAndFeel() : nullptr;
    return lookAndFeel &&
           QString::fromStdString(lookAndFeel->GetCurrentLocale()).startsWith(QStringLiteral("en"));
}

}  // namespace

void BackgroundRemoveTranslator::Install()
{
    InstallTranslatorOnce<BackgroundRemoveTranslator>();
}

// QTranslator reports itself empty when no message file is loaded, and Qt's installTranslator then
// returns false. The texts here come from the table, so the answer has to be false.
bool BackgroundRemoveTranslator::isEmpty() const
{
    return false;
}

QString BackgroundRemoveTranslator::translate(const char* context, const char* sourceText, const char*,
                                              int) const
{
    if (!context || !sourceText)
        return QString();
    for (const EnglishText& text : ENGLISH_TEXTS) {
        // A match ends the search even when the interface is not English. The disambiguation and
        // the plural number play no part, so entries need distinct pairs of context and source.
        if (std::strcmp(context, text.context) == 0 && std::strcmp(sourceText, text.source) == 0)
            return InterfaceIsEnglish() ? QString::fromUtf8(text.english) : QString();
    }
    return QString();
}

}  // namespace TirvaneBackgroundRemove
}  // namespace Tirvane
}  // namespace Zelbor
