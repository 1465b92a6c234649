/*
 * Finds the font size whose laid-out text fits a wanted diagonal. Every measurement goes through
 * GetDiagonal, which lays the text out at a given size and caches the result until another setting
 * that matters for size changes. init refreshes the two limits, and recalculateFontSize searches
 * between them.
 */
#include <TirvaneText/SceneItems/TextItem.h>
#include <TirvaneText/SceneItems/TextMetrics.h>

#include <AppFrame/Application/Application.h>
#include <AppFrame/LookAndFeel/ILookAndFeelManager.h>

#include <QCoreApplication>

#include <algorithm>
#include <limits>
#include <map>
#include <string>

namespace Zelbor {
namespace Tirvane {
namespace TirvaneText {

namespace {

std::string CurrentLocale()
{
    auto* application = qobject_cast<App::Application*>(QCoreApplication::instance());
    if (!application)
        return std::string();
    const std::shared_ptr<App::ILookAndFeelManager> lookAndFeel = application->GetLookAndFeel();
    return lookAndFeel ? lookAndFeel->GetCurrentLocale() : std::string();
}

}  // namespace

// Holds the settings by reference, so it sees edits at once and their owner must outlive it. The
// copy beside it is the state the cached diagonals belong to.
class TextMetrics::Impl
{
public:
    explicit Impl(const DovizIded::TextInfoDetails::RenderingType& source) : source(source), work(source) {}

    double GetDiagonal(int fontSize)
    {
        // The font size is levelled before the comparison: diagonals are stored per size, so a new
        // size alone must not empty the cache.
        work.fontSize = source.fontSize;
        if (!work.IsEqualSize(source)) {
            work = source;
            diagonals.clear();
        }
        // An empty text is measured as its translated placeholder, whose length can change with
        // the locale.
        if (source.text.empty()) {
            const std::string locale = CurrentLocale();
            if (locale != lastLocale) {
                lastLocale = locale;
                diagonals.clear();
            }
        }
        const auto found = diagonals.find(fontSize);
        if (found != diagonals.end())
            return found->second;
        work.fontSize = fontSize;
        const double diagonal = MetricsBase::calculateDiagonal(TextItem::UpdateSettings(work).rect.size());
        // Restored after the measurement, which borrowed the copy for another size.
        work.fontSize = source.fontSize;
        diagonals[fontSize] = diagonal;
        return diagonal;
    }

    // Until init runs, the limits leave the diagonal practically unbounded.
    double minDiagonal = 0.0;
    double maxDiagonal = std::numeric_limits<double>::max();
    const DovizIded::TextInfoDetails::RenderingType& source;
    DovizIded::TextInfoDetails::RenderingType work;
    std::string lastLocale;
    std::map<int, double> diagonals;
};

TextMetrics::TextMetrics(const DovizIded::TextInfoDetails::RenderingType& source)
    : MetricsBase(QSizeF(1, 1)), m_impl(std::make_unique<Impl>(source))
{
}

TextMetrics::~TextMetrics() = default;

void TextMetrics::init()
{
    m_impl->minDiagonal = m_impl->GetDiagonal(MIN_FONT_SIZE);
    m_impl->maxDiagonal = m_impl->GetDiagonal(MAX_FONT_SIZE);
}

double TextMetrics::DiagonalAt(int fontSize)
{
    return m_impl->GetDiagonal(fontSize);
}

int TextMetrics::recalculateFontSize(const QSizeF& size)
{
    const double low = m_impl->GetDiagonal(MIN_FONT_SIZE);
    const double high = m_impl->GetDiagonal(MAX_FONT_SIZE);
    // The request is outside input of the grip: below the smallest size's diagonal the downward walk
    // would never end, so it is brought into the measured range first.
    const double wanted = std::min(std::max(calculateDiagonal(size), low), high);
    int n = MIN_FONT_SIZE;
    // Equal limits would divide by zero; the search then starts at the smallest size.
    if (high - low > 1e-9) {
        // Linear estimate: a diagonal a quarter of the way from low to high starts a quarter of
        // the way through the sizes. A good start matters, as each uncached step costs a full
        // layout.
        const double start = (wanted - low) * (MAX_FONT_SIZE - MIN_FONT_SIZE) / (high - low) + MIN_FONT_SIZE;
        n = static_cast<int>(std::min(std::max(start, double(MIN_FONT_SIZE)), double(MAX_FONT_SIZE)));
    }
    // The walk up may pass the target and the walk down corrects it. With diagonals 100, 105 and
    // 110 at sizes 20 to 22 and 107 wanted, a start at 20 climbs to 22 and returns to 21.
    while (n < MAX_FONT_SIZE && m_impl->GetDiagonal(n) < wanted)
        ++n;
    while (n > MIN_FONT_SIZE && m_impl->GetDiagonal(n) > wanted)
        --n;
    return n;
}

double TextMetrics::minDiagonal() const
{
    return m_impl->minDiagonal;
}

double TextMetrics::maxDiagonal() const
{
    return m_impl->maxDiagonal;
}

}  // namespace TirvaneText
}  // namespace Tirvane
}  // namespace Zelbor
