#pragma once

#include <TirvaneDrawingTools/TirvaneDrawingToolsExport.h>

#include <EditCore/Drawer/IDovizIdedDrawerPainter.h>

#include <QObject>

#include <cstdint>
#include <memory>
#include <vector>

class QGraphicsScene;

namespace Zelbor {
namespace Util {
class ImageUtils;
}  // namespace Util
namespace Tirvane {
namespace TirvaneDrawingTools {

class PatchItemBase;

// The painted patches of strokes shown on the scene until the core's next frame contains them. A budget
// of 50000000 pixels, counted since construction or the last budget reset (Clear keeps the count): the
// patch after the one that passes it empties the list and is refused, so that the owner shows the
// current frame again.
class TIRVANEDRAWINGTOOLS_EXPORT PatchList : public QObject
{
    Q_OBJECT

public:
    static constexpr std::uint64_t AREA_BUDGET = 50000000;

    PatchList(QGraphicsScene* scene, const Util::ImageUtils& imageUtils);
    ~PatchList() override;

    // Shows the patch; false when the budget was spent (the list is now empty and the patch not shown).
    // A patch without a frame is logged and ignored (true).
    bool addPixmap(const DovizIded::IDovizIdedDrawerPainter::PaintPatch& patch);

    std::size_t GetItemCount() const { return m_items.size(); }
    const std::vector<std::shared_ptr<PatchItemBase>>& GetItems() const { return m_items; }
    std::uint64_t GetAreaTotal() const { return m_areaTotal; }
    void SetAreaTotal(std::uint64_t total) { m_areaTotal = total; }

public slots:
    // Takes every patch off the scene, last first; the budget count stays.
    void Clear();

private:
    QGraphicsScene* m_scene;
    const Util::ImageUtils& m_imageUtils;
    std::vector<std::shared_ptr<PatchItemBase>> m_items;
    std::uint64_t m_areaTotal = 0;
};

}  // namespace TirvaneDrawingTools
}  // namespace Tirvane
}  // namespace Zelbor
