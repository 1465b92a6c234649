"""Writes the tiny ONNX models (opset 11) the detector tests run, into the folder given.

  const_<name>.dat   [1, C, H, W] -> constant values: every output is [1, N, 1, 1] whatever the picture
  proposal.dat       [1, 3, H, W] -> [1, 5, (W-2)//2-4, ...]: the face proposal network's geometry (3x3
                     convolution, 2x2 max pooling, two 3x3 convolutions, five planes); the score plane is
                     the local mean of the samples (so it rises with brightness), the offsets are 0

Run with Debian's interpreter, which has python3-onnx: /usr/bin/python3 make_detector_models.py FOLDER
"""

import os
import sys

import onnx
from onnx import TensorProto, helper

OPSET = 11

# name: (input channels, [values of each output])
CONSTANTS = {
    "adjuster": (3, [[0.1, 0.2, 0.3, 0.4, 0.5, 0.6]]),
    "aligner_0": (1, [[0.0]]),
    "aligner_half": (1, [[0.5]]),
    "aligner_1": (1, [[1.0]]),
    "colours": (1, [[-0.3, 0.0, 0.5, 0.9999, 1.0, 2.0]]),
    "haze_049": (3, [[0.49]]),
    "haze_05": (3, [[0.5]]),
    "haze_m05": (3, [[-0.5]]),
    "haze_m049": (3, [[-0.49]]),
    "horizon_rising": (1, [[0.3, 0.7]]),
    "horizon_falling": (1, [[0.7, 0.3]]),
    "horizon_level": (1, [[0.5, 0.5]]),
    "horizon_single": (1, [[0.4]]),
    "quality": (3, [[3.5, 1.0]]),
    "tagger": (3, [[0.9, 0.707, 0.71], [0.25, 0.5]]),
    "tagger_long": (3, [[0.9, 0.1, 0.1, 0.8]]),
    "segmentation": (3, [[0.0, 1.0, 0.25]]),
    "face_stage": (3, [[0.9, 0.0, 0.0, 0.0, 0.0]]),
    "face_stage_short": (3, [[0.9, 0.0, 0.0, 0.0]]),
}


def save(folder, name, nodes, inputs, outputs, initializers=()):
    graph = helper.make_graph(nodes, name, inputs, outputs, initializer=list(initializers))
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 6
    onnx.checker.check_model(model)
    onnx.save(model, os.path.join(folder, name + ".dat"))


def image(name, channels):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, channels, "height", "width"])


def constant(folder, name, channels, outputs):
    nodes = [helper.make_node("GlobalAveragePool", ["input"], ["pooled"])]
    weights = []
    infos = []
    for k, values in enumerate(outputs):
        w, b, out = "w%d" % k, "b%d" % k, "output%d" % k
        weights.append(helper.make_tensor(w, TensorProto.FLOAT, [len(values), channels, 1, 1],
                                          [0.0] * (len(values) * channels)))
        weights.append(helper.make_tensor(b, TensorProto.FLOAT, [len(values)], values))
        nodes.append(helper.make_node("Conv", ["pooled", w, b], [out], kernel_shape=[1, 1]))
        infos.append(helper.make_tensor_value_info(out, TensorProto.FLOAT, [1, len(values), 1, 1]))
    save(folder, "const_" + name, nodes, [image("input", channels)], infos, weights)


def proposal(folder):
    def kernel(name, outputs, inputs, planes):
        values = []
        for o in range(outputs):
            for _ in range(inputs * 9):
                values.append(1.0 / (inputs * 9) if o in planes else 0.0)
        return helper.make_tensor(name, TensorProto.FLOAT, [outputs, inputs, 3, 3], values)

    weights = [kernel("k1", 1, 3, [0]), kernel("k2", 1, 1, [0]), kernel("k3", 5, 1, [0])]
    nodes = [helper.make_node("Conv", ["input", "k1"], ["c1"], kernel_shape=[3, 3]),
             helper.make_node("MaxPool", ["c1"], ["p1"], kernel_shape=[2, 2], strides=[2, 2]),
             helper.make_node("Conv", ["p1", "k2"], ["c2"], kernel_shape=[3, 3]),
             helper.make_node("Conv", ["c2", "k3"], ["output"], kernel_shape=[3, 3])]
    save(folder, "proposal", nodes, [image("input", 3)], [image("output", 5)], weights)


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_detector_models.py FOLDER")
    os.makedirs(sys.argv[1], exist_ok=True)
    for model, (count, values) in CONSTANTS.items():
        constant(sys.argv[1], model, count, values)
    proposal(sys.argv[1])
