// libFuzzer target: arbitrary text handed to the workspace scene's paste as a copy of scene items. Every
// input must end in a list of shape records (possibly empty); an exception leaving the parse, a crash or
// a sanitizer report is a fault.
//
// Built with clang when GLIMMORA_BUILD_FUZZERS is on (CXX=clang++ cmake -DGLIMMORA_BUILD_FUZZERS=ON …);
// run it with fuzz/corpus/ScenePasteFuzz as the seed folder.

#include <TirvaneUtil/UI/WorkspaceScene.h>

#include <glog/logging.h>

#include <QPointF>

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Refused texts are logged as errors; the fuzzer's own output is what matters.
    FLAGS_minloglevel = google::GLOG_FATAL;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::vector<Zelbor::DovizIded::ShapeInfo> shapes =
        Zelbor::Tirvane::WorkspaceScene::ParsePastedShapes(text, QPointF(0.5, 0.5));
    for (const Zelbor::DovizIded::ShapeInfo& shape : shapes) {
        if (shape.IsEmpty() || shape->id != Zelbor::DovizIded::ShapeInfoBase::NEW_ID)
            __builtin_trap();
    }
    return 0;
}
