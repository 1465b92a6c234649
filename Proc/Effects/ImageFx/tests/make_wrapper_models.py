"""Writes the tiny ONNX models (opset 11) the neural wrapper tests run, into the folder given.

  half_1.dat, half_3.dat     [1, C, H, W] -> x * 0.5
  plus_quarter_3.dat         [1, 3, H, W] -> x + 0.25
  invert_3.dat               [1, 3, H, W] -> 1 - x
  haze_yes.dat, haze_no.dat  [1, 3, H, W] -> [1, 1, 1, 1] holding 0.9 or 0.1
  adjust_<p>.dat             [1, 3, H, W] -> six values p (0, half, one)
  quality.dat                [1, 3, H, W] -> 3.5
  horizon_yes.dat, horizon_no.dat  [1, 1, H, W] -> (0.3, 0.7) or (0.7, 0.3)
  tilt_2_5.dat               [1, 1, H, W] -> the aligner's p for a tilt of 2.5 degrees on a square
  tilt_0.dat, tilt_2.dat, tilt_6.dat  the same for tilts of 0, 2 and 6 degrees on a square
  segment_halves.dat         [1, 3, H, W] -> 512 x 512 values: 0.95 in the map's left half, 0.9 in the right
  colour_planes.dat          [1, 1, H, W] -> [1, 2, H, W]: the planes 0.6 and 0.4 (a constant colouring)

Run with Debian's interpreter, which has python3-onnx: /usr/bin/python3 make_wrapper_models.py FOLDER
"""

import os
import sys

import onnx
from onnx import TensorProto, helper


def save(folder, name, nodes, inputs, outputs, initializers=()):
    graph = helper.make_graph(nodes, name, inputs, outputs, initializer=list(initializers))
    model = helper.make_model(graph, opset_imports=[helper.make_opsetid("", 11)])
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
        save(folder, "half_%d" % channels, [helper.make_node("Mul", ["input", "k"], ["output"])],
             [image("input", channels)], [image("output", channels)], [scalar("k", 0.5)])
    save(folder, "plus_quarter_3", [helper.make_node("Add", ["input", "k"], ["output"])],
         [image("input", 3)], [image("output", 3)], [scalar("k", 0.25)])
    save(folder, "invert_3", [helper.make_node("Sub", ["k", "input"], ["output"])],
         [image("input", 3)], [image("output", 3)], [scalar("k", 1.0)])
    constants = [("haze_yes", 3, [0.9]), ("haze_no", 3, [0.1]), ("adjust_zero", 3, [0.0] * 6),
                 ("adjust_half", 3, [0.5] * 6), ("adjust_one", 3, [1.0] * 6), ("quality", 3, [3.5]),
                 ("horizon_yes", 1, [0.3, 0.7]), ("horizon_no", 1, [0.7, 0.3]),
                 ("tilt_2_5", 1, [(2.5 + 13.2463) / 26.4926]), ("tilt_0", 1, [0.5]),
                 ("tilt_2", 1, [(2.0 + 13.2463) / 26.4926]), ("tilt_6", 1, [(6.0 + 13.2463) / 26.4926])]
    for name, channels, values in constants:
        n = len(values)
        save(folder, name,
             [helper.make_node("GlobalAveragePool", ["input"], ["pooled"]),
              helper.make_node("Conv", ["pooled", "w", "b"], ["output"], kernel_shape=[1, 1])],
             [image("input", channels)], [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, n, 1, 1])],
             [helper.make_tensor("w", TensorProto.FLOAT, [n, channels, 1, 1], [0.0] * (n * channels)),
              helper.make_tensor("b", TensorProto.FLOAT, [n], values)])

    # The segmentation map as 512 * 512 constant channels, row by row, as the runner reads it.
    halves = [0.95 if x < 256 else 0.9 for y in range(512) for x in range(512)]
    n = len(halves)
    save(folder, "segment_halves",
         [helper.make_node("GlobalAveragePool", ["input"], ["pooled"]),
          helper.make_node("Conv", ["pooled", "w", "b"], ["output"], kernel_shape=[1, 1])],
         [image("input", 3)], [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, n, 1, 1])],
         [helper.make_tensor("w", TensorProto.FLOAT, [n, 3, 1, 1], [0.0] * (n * 3)),
          helper.make_tensor("b", TensorProto.FLOAT, [n], halves)])

    # A colouring: two constant chroma planes of the input's size.
    save(folder, "colour_planes", [helper.make_node("Conv", ["input", "w", "b"], ["output"], kernel_shape=[1, 1])],
         [image("input", 1)], [image("output", 2)],
         [helper.make_tensor("w", TensorProto.FLOAT, [2, 1, 1, 1], [0.0, 0.0]),
          helper.make_tensor("b", TensorProto.FLOAT, [2], [0.6, 0.4])])


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: make_wrapper_models.py FOLDER")
    main(sys.argv[1])
