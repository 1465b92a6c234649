#pragma once

// A tiny stand-in for the "DeepSegmentor512" model of the background-removal tool (512 x 512 x 3 in, one
// score plane out): the mean of the three channels above a threshold of the input's range scores near
// 1, the rest near 0, so that bright things are the object. Written by Debian's python3 (python3-onnx),
// the script fed on standard input. Test executables link Qt5::Core.

#include <QByteArray>
#include <QDir>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

namespace Zelbor {
namespace Testing {

// Writes folder/DeepSegmentor512.dat (the folder made as needed); the reason when it cannot, else empty.
inline std::string WriteSegmentationModel(const std::string& folder, double threshold = 0.3)
{
    static const char* const SCRIPT = R"(
import os, sys
import onnx
from onnx import TensorProto, helper
folder, threshold = sys.argv[1], float(sys.argv[2])
nodes = [
    helper.make_node("ReduceMean", ["input"], ["mean"], axes=[1], keepdims=1),
    helper.make_node("Sub", ["mean", "threshold"], ["centred"]),
    helper.make_node("Mul", ["centred", "gain"], ["scaled"]),
    helper.make_node("Sigmoid", ["scaled"], ["output"]),
]
graph = helper.make_graph(
    nodes, "DeepSegmentor512",
    [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, 512, 512])],
    [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 1, 512, 512])],
    initializer=[helper.make_tensor("threshold", TensorProto.FLOAT, [], [threshold]),
                 helper.make_tensor("gain", TensorProto.FLOAT, [], [40.0])])
model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)])
model.ir_version = 6
onnx.checker.check_model(model)
onnx.save(model, os.path.join(folder, "DeepSegmentor512.dat"))
)";
    const QString target = QString::fromStdString(folder);
    if (!QDir().mkpath(target))
        return "the folder " + folder + " cannot be made";
    QProcess script;
    script.start("/usr/bin/python3", QStringList{"-", target, QString::number(threshold)});
    script.write(SCRIPT);
    script.closeWriteChannel();
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit ||
        script.exitCode() != 0)
        return "the segmentation model cannot be written: " + script.readAllStandardError().toStdString();
    return std::string();
}

}  // namespace Testing
}  // namespace Zelbor
