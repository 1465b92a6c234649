/*
 * Supplies the defaults for a tooltip provider that does not override them: empty texts, an empty
 * link and no deletion.
 */
#include <TirvaneUtil/UI/IToolTipProvider.h>

namespace Zelbor {
namespace Tirvane {

IToolTipProvider::~IToolTipProvider() = default;

QString IToolTipProvider::GetAnimationPath() const
{
    return {};
}

std::pair<QString, QString> IToolTipProvider::GetLearnMoreUrl() const
{
    return {};
}

bool IToolTipProvider::NeedToDelete() const
{
    return false;
}

std::function<void()> IToolTipProvider::GetOnClickHandler()
{
    // A lambda that does nothing can be called; an empty std::function would throw.
    return [] {};
}

QString IToolTipProvider::GetIconPath()
{
    return {};
}

}  // namespace Tirvane
}  // namespace Zelbor
