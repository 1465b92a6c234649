/*
 * Looks up the copy-and-paste style options, either in StyleProvider or in a table set through
 * SetOptions. While a table is set it replaces StyleProvider entirely: a name it lacks gives an
 * invalid QVariant, which OutlinePolicyAbsolute reads as false.
 */
#include <TirvaneCopyPaste/CopyPasteOptions.h>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneCopyPaste {

namespace {

const StyleProvider::Options* g_options = nullptr;

}  // namespace

QVariant CopyPasteOptions::Option(const std::string& name)
{
    if (!g_options)
        return StyleProvider::Option(name);
    const auto found = g_options->find(name);
    return found == g_options->end() ? QVariant() : found->second;
}

bool CopyPasteOptions::OutlinePolicyAbsolute()
{
    return Option(StyleProvider::CopyPasteOutlinePolicyAbsolute).toBool();
}

void CopyPasteOptions::SetOptions(const StyleProvider::Options* options)
{
    // Only the pointer is kept, so the table must outlive its use here; null returns the lookups
    // to StyleProvider.
    g_options = options;
}

}  // namespace TirvaneCopyPaste
}  // namespace Tirvane
}  // namespace Zelbor
