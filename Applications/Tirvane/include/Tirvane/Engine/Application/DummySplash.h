#pragma once

#include <Tirvane/TirvaneExport.h>

#include <AppFrame/Application/ISplash.h>

#include <memory>

namespace Zelbor {
namespace App {

// The splash of this program: it shows nothing.
class TIRVANE_EXPORT DummySplash : public ISplash
{
public:
    ~DummySplash() override;

    void Show() override;
    void Hide() override;
    void UpdateStatus(const std::string& status) override;
    void SetStatusColor(const QColor& color) override;
    void SetStatusFont(const QFont& font) override;

private:
    DummySplash() = default;

    friend TIRVANE_EXPORT std::shared_ptr<ISplash> CreateSplash();
};

// A new splash that does nothing; the geometry of the second form is ignored.
TIRVANE_EXPORT std::shared_ptr<ISplash> CreateSplash();
TIRVANE_EXPORT std::shared_ptr<ISplash> CreateSplash(long long x, long long y, long long width,
                                                     long long height);

}  // namespace App
}  // namespace Zelbor
