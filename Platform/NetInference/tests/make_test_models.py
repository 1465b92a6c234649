"""Writes the tiny ONNX models (opset 11) the NetInference tests run, into the folder given.

Every model takes one float input named "input" and has dynamic sizes where the tests vary them:
  identity_1.dat    [1, 1, H, W] -> the same values
  identity_3.dat    [1, 3, H, W] -> the same values
  mix_3to1.dat      [1, 3, H, W] -> [1, 1, H, W], 1x1 convolution weighting the channels 1, 2 and 4
  constants.dat     [1, 1, H, W] -> "low" of 0.25 and "high" of 0.75 everywhere, in this order
  flat.dat          [1, N]       -> the same values
  fixed_3.dat       [1, 3, 64, 64] -> the same values (a file that fixes its input size)

Run with Debian's interpreter, which has python3-onnx: /usr/bin/python3 make_test_models.py FOLDER
"""

import os
import sys

import onnx
from onnx import TensorProto, helper

OPSET = 11


def save(folder, name, nodes, inputs, outputs, initializers=()):
    graph = helper.make_graph(nodes, name, inputs, outputs, initializer=list(initializers))
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", OPSET)])
    model.ir_version = 6
    onnx.checker.check_model(model)
    onnx.save(model, os.path.join(folder, name + ".dat"))


def image(name, channels):
    return helper.make_tensor_value_info(name, TensorProto.FLOAT, [1, channels, "height", "width"])


def scalar(name, value):
    return helper.make_tensor(name, TensorProto.FLOAT, [], [value])


def main(folder):
    os.makedirs(folder, exist_ok=True)
    for channels in (1, 3):
        save(folder, "identity_%d" % channels,
             [helper.make_node("Mul", ["input", "one"], ["output"])],
             [image("input", channels)], [image("output", channels)], [scalar("one", 1.0)])

    weights = helper.make_tensor("weights", TensorProto.FLOAT, [1, 3, 1, 1], [1.0, 2.0, 4.0])
    save(folder, "mix_3to1",
         [helper.make_node("Conv", ["input", "weights"], ["output"], kernel_shape=[1, 1])],
         [image("input", 3)], [image("output", 1)], [weights])

    save(folder, "constants",
         [helper.make_node("Mul", ["input", "zero"], ["nothing"]),
          helper.make_node("Add", ["nothing", "quarter"], ["low"]),
          helper.make_node("Add", ["nothing", "three_quarters"], ["high"])],
         [image("input", 1)], [image("low", 1), image("high", 1)],
         [scalar("zero", 0.0), scalar("quarter", 0.25), scalar("three_quarters", 0.75)])

    fixed = helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, 64, 64])
    fixed_out = helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, 3, 64, 64])
    save(folder, "fixed_3", [helper.make_node("Mul", ["input", "one"], ["output"])], [fixed], [fixed_out],
         [scalar("one", 1.0)])

    flat = helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, "length"])
    flat_out = helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, "length"])
    save(folder, "flat", [helper.make_node("Mul", ["input", "one"], ["output"])], [flat], [flat_out],
         [scalar("one", 1.0)])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_test_models.py FOLDER")
    main(sys.argv[1])
