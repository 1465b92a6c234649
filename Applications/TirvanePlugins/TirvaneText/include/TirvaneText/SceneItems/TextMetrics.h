#pragma once

#include <TirvaneText/TirvaneTextExport.h>

#include <TirvaneUtil/Utils/Mapping/MetricsBase.h>

#include <EditCore/Shapes/TextInfoDetails.h>

#include <QSizeF>

#include <memory>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

// The size limits of a text area and the font size that gives it a wanted diagonal. It reads the
// rendering values of its text item's record (never changing them) and remembers the laid-out diagonal
// of each font size until the values that change the size, or for an empty text the language, change.
class TIRVANETEXT_EXPORT TextMetrics : public virtual MetricsBase
{
public:
    static constexpr int MIN_FONT_SIZE = 10;
    static constexpr int MAX_FONT_SIZE = 9999;

    explicit TextMetrics(const DovizIded::TextInfoDetails::RenderingType& source);
    ~TextMetrics() override;

    // Measures the diagonals at the smallest and the largest font size.
    void init();
    // The largest font size (10 to 9999) whose laid-out diagonal does not exceed the size's diagonal; a
    // diagonal outside [minDiagonal, maxDiagonal] counts as the nearer limit.
    int recalculateFontSize(const QSizeF& size);

    double minDiagonal() const override;
    double maxDiagonal() const override;

    // The laid-out diagonal at a font size (remembered).
    double DiagonalAt(int fontSize);

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
