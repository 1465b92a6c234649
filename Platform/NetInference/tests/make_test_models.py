"""Writes the tiny ONNX models (opset 11) the NetInference tests run, into the folder given.

Every model takes one float input named "input" and has dynamic sizes where the tests vary them:
  identity_1.dat    [1, 1, H, W] -> the same values
  identity_3.dat    [1, 3, H, W] -> the same values
  mix_3to1.dat      [1, 3, H, W] -> [1, 1, H, W], 1x1 convolution weighting the channels 1, 2 and 4
  constants.dat     [1, 1, H, W] -> "low" of 0.25 and "high" of 0.75 everywhere, in this order
  flat.dat          [1, N]       -> the same values
  fixed_3.dat       [1, 3, 64, 64] -> the same values (a file that fixes its input size)

With --bench it also writes the benchmarks' model, a small encoder-decoder of realistic shape (3x3
convolutions, pooling, resizing, concatenation, sigmoid) with fixed random weights, 3 channels in, one out:
  bench_net_512.dat [1, 3, 512, 512] -> [1, 1, 512, 512]
  bench_net.dat     [1, 3, H, W] -> [1, 3, H, W]   (H and W multiples of 4; the same layers, three out)

Run with Debian's interpreter, which has python3-onnx: /usr/bin/python3 make_test_models.py FOLDER [--bench]
"""

import os
import random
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


def bench_net(folder, name, height, width, out_channels):
    rng = random.Random(7)
    weights = []

    def conv(source, target, inputs, outputs, activation=True):
        w = target + "_w"
        b = target + "_b"
        scale = (2.0 / (9 * inputs)) ** 0.5
        weights.append(helper.make_tensor(w, TensorProto.FLOAT, [outputs, inputs, 3, 3],
                                          [rng.gauss(0.0, scale) for _ in range(outputs * inputs * 9)]))
        weights.append(helper.make_tensor(b, TensorProto.FLOAT, [outputs], [0.01] * outputs))
        nodes = [helper.make_node("Conv", [source, w, b], [target + ("_c" if activation else "")],
                                  kernel_shape=[3, 3], pads=[1, 1, 1, 1])]
        if activation:
            nodes.append(helper.make_node("Relu", [target + "_c"], [target]))
        return nodes

    def pool(source, target):
        return [helper.make_node("MaxPool", [source], [target], kernel_shape=[2, 2], strides=[2, 2])]

    def upsample(source, target):
        return [helper.make_node("Resize", [source, "roi", "scales"], [target], mode="nearest")]

    weights.append(helper.make_tensor("roi", TensorProto.FLOAT, [0], []))
    weights.append(helper.make_tensor("scales", TensorProto.FLOAT, [4], [1.0, 1.0, 2.0, 2.0]))
    nodes = (conv("input", "e1", 3, 8) + pool("e1", "p1") + conv("p1", "e2", 8, 16) + pool("e2", "p2") +
             conv("p2", "m", 16, 16) + upsample("m", "u2") +
             [helper.make_node("Concat", ["u2", "e2"], ["c2"], axis=1)] + conv("c2", "d2", 32, 8) +
             upsample("d2", "u1") + [helper.make_node("Concat", ["u1", "e1"], ["c1"], axis=1)] +
             conv("c1", "logits", 16, out_channels, activation=False) +
             [helper.make_node("Sigmoid", ["logits"], ["output"])])
    inputs = [helper.make_tensor_value_info("input", TensorProto.FLOAT, [1, 3, height, width])]
    outputs = [helper.make_tensor_value_info("output", TensorProto.FLOAT, [1, out_channels, height, width])]
    save(folder, name, nodes, inputs, outputs, weights)


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] != "--bench"):
        sys.exit("usage: make_test_models.py FOLDER [--bench]")
    main(sys.argv[1])
    if len(sys.argv) == 3:
        bench_net(sys.argv[1], "bench_net", "height", "width", 3)
        bench_net(sys.argv[1], "bench_net_512", 512, 512, 1)
