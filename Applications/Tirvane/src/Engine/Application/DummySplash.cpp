/*
 * A splash that shows nothing: its methods are empty, so code that drives a splash needs no
 * special case, and CreateSplash returns one.
 */
#include <Tirvane/Engine/Application/DummySplash.h>

namespace Zelbor {
namespace App {

DummySplash::~DummySplash() = default;

void DummySplash::Show() {}

void DummySplash::Hide() {}

void DummySplash::UpdateStatus(const std::string& /*status*/) {}

void DummySplash::SetStatusColor(const QColor& /*color*/) {}

void DummySplash::SetStatusFont(const QFont& /*font*/) {}

std::shared_ptr<ISplash> CreateSplash()
{
    return std::shared_ptr<ISplash>(new DummySplash());
}

// Position and size are ignored, as there is no window to place.
std::shared_ptr<ISplash> CreateSplash(long long /*x*/, long long /*y*/, long long /*width*/,
                                      long long /*height*/)
{
    return CreateSplash();
}

}  // namespace App
}  // namespace Zelbor
