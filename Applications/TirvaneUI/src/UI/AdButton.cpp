#include <TirvaneUI/UI/AdButton.h>

namespace Zelbor {
namespace Tirvane {

AdButton::AdButton(QWidget* parent) : QToolButton(parent) {}

AdButton::~AdButton() = default;

void AdButton::SetUrl(int urlKey)
{
    m_urlKey = urlKey;
}

}  // namespace Tirvane
}  // namespace Zelbor
