/*
 * Builds one gallery preset from its configuration element, with fallbacks for whatever the
 * element leaves out. The records are read first; the control list then starts as a copy of the
 * gallery's common controls, has the element merged into it and is put in order last, so that the
 * order covers the merged list.
 */
#include <TirvaneUtil/UI/Gallery/GalleryPreset.h>

namespace Zelbor {
namespace Tirvane {

namespace {

DovizIded::ShapeInfo ReadRecord(const SP<const RudidUtil::ISerializer>& element, const std::string& key,
                                DovizIded::IToolsId::Value tool, const std::string& classId)
{
    DovizIded::ShapeInfo record;
    if (const SP<const RudidUtil::ISerializer> node = element ? element->GetChild(key) : nullptr)
        record.Deserialize(node);
    // A null element, a missing child and a record that reads as empty all end here, so the tool
    // below is set on a record made for classId.
    if (record.IsEmpty())
        record = DovizIded::ShapeInfo(DovizIded::ShapeInfo::CreateRecord(classId));
    record->SetCurrentTool(tool);
    return record;
}

}  // namespace

GalleryPreset::GalleryPreset(const SP<const RudidUtil::ISerializer>& element, const GalleryControls& common,
                             DovizIded::IToolsId::Value tool, const std::string& classId, bool readPreview)
    : info(ReadRecord(element, "Info", tool, classId)),
      previewInfo(readPreview ? ReadRecord(element, "PreviewInfo", tool, classId) : DovizIded::ShapeInfo()),
      controls(common)
{
    MergeGalleryControls(element, controls);
    if (const SP<const RudidUtil::ISerializer> settings = element ? element->GetChild("settings") : nullptr)
        OrderGalleryControls(settings->ReadString("priority", std::string()), controls);
}

}  // namespace Tirvane
}  // namespace Zelbor
