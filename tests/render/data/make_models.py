#!/usr/bin/env python3
"""Writes the model fixtures of tests/render/data/assets/models: a small rig with a node
hierarchy, two meshes, two materials, a texture in a data URI and one in a buffer view, and one
animation with a LINEAR, a STEP and a CUBICSPLINE channel; damaged copies of it; and "hands", two
closed blocks, red at the model's left (+X) and green at its right. Run it from this folder."""
import base64, copy, json, math, struct, zlib


def png(pixels, width):
    rows = [pixels[i:i + width] for i in range(0, len(pixels), width)]
    raw = b"".join(b"\0" + b"".join(bytes(p) for p in row) for row in rows)
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", width, len(rows), 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


data = bytearray()
views, accessors = [], []


def add(values, fmt, kind, count, component=5126):
    while len(data) % 4:
        data.append(0)
    start = len(data)
    data.extend(struct.pack("<" + fmt * len(values), *values))
    views.append({"buffer": 0, "byteOffset": start, "byteLength": len(data) - start})
    accessors.append({"bufferView": len(views) - 1, "componentType": component, "count": count, "type": kind})
    return len(accessors) - 1


tri = [0, 0, 0, 1, 0, 0, 0, 1, 0]
pos = add(tri, "f", "VEC3", 3)
accessors[pos].update({"min": [0, 0, 0], "max": [1, 1, 0]})
uv = add([0, 0, 1, 0, 0, 1], "f", "VEC2", 3)
idx = add([0, 1, 2], "H", "SCALAR", 3, 5123)
s = math.sqrt(0.5)
times = add([0, 1], "f", "SCALAR", 2)
turn = add([0, 0, 0, 1, 0, 0, s, s], "f", "VEC4", 2)
step_times = add([0, 0.5], "f", "SCALAR", 2)
steps = add([1, 2, 3, 4, 5, 6], "f", "VEC3", 2)
# in-tangent, value, out-tangent per key: 1 to 2 with flat ends.
cubic = add([0, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 2, 2, 2, 0, 0, 0], "f", "VEC3", 6)
blue = png([(0, 0, 255, 255)], 1)
while len(data) % 4:
    data.append(0)
views.append({"buffer": 0, "byteOffset": len(data), "byteLength": len(blue)})
data.extend(blue)
blue_view = len(views) - 1
red_green = png([(255, 0, 0, 255), (0, 255, 0, 255)], 2)

rig = {
    "asset": {"version": "2.0"},
    "scene": 0,
    "scenes": [{"nodes": [0, 4]}],
    "nodes": [
        {"name": "body", "translation": [1, 2, 3], "rotation": [0, s, 0, s], "children": [1, 3]},
        {"name": "arm_r", "translation": [0.5, 0, 0], "scale": [2, 2, 2], "mesh": 0, "children": [2]},
        {"name": "hand_r", "translation": [0, 1, 0]},
        {"name": "head", "mesh": 1,
         "matrix": [3, 0, 0, 0, 0, 3, 0, 0, 0, 0, 3, 0, 0.25, 1.5, 0, 1]},
        {"name": "muzzle", "translation": [0, 0, 2]},
    ],
    "meshes": [
        {"name": "arm", "primitives": [{"attributes": {"POSITION": pos, "TEXCOORD_0": uv}, "indices": idx, "material": 0}]},
        {"name": "head", "primitives": [
            {"attributes": {"POSITION": pos}, "indices": idx, "material": 1},
            {"attributes": {"POSITION": pos}, "indices": idx, "material": 0}]},
    ],
    "materials": [
        {"name": "Skin", "pbrMetallicRoughness": {"baseColorFactor": [1, 0.5, 0.25, 1], "baseColorTexture": {"index": 0}}},
        {"name": "Visor", "doubleSided": True, "alphaMode": "BLEND",
         "pbrMetallicRoughness": {"baseColorFactor": [0, 0, 1, 0.5], "baseColorTexture": {"index": 1}}},
    ],
    "samplers": [{"magFilter": 9728, "minFilter": 9728, "wrapS": 33071, "wrapT": 33071}],
    "textures": [{"sampler": 0, "source": 0}, {"source": 1}],
    "images": [
        {"name": "RedGreen", "uri": "data:image/png;base64," + base64.b64encode(red_green).decode()},
        {"name": "Blue", "bufferView": blue_view, "mimeType": "image/png"},
    ],
    "animations": [{
        "name": "wave",
        "samplers": [
            {"input": times, "output": turn, "interpolation": "LINEAR"},
            {"input": step_times, "output": steps, "interpolation": "STEP"},
            {"input": times, "output": cubic, "interpolation": "CUBICSPLINE"},
        ],
        "channels": [
            {"sampler": 0, "target": {"node": 1, "path": "rotation"}},
            {"sampler": 1, "target": {"node": 0, "path": "translation"}},
            {"sampler": 2, "target": {"node": 2, "path": "scale"}},
        ],
    }],
    "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
    "bufferViews": views,
    "accessors": accessors,
}


def write(name, model):
    with open("assets/models/" + name + ".gltf", "w") as f:
        json.dump(model, f, separators=(",", ":"))
        f.write("\n")


write("rig", rig)


def write_binary(name, model, payload):
    """The same model as a .glb: its JSON chunk and its first buffer as the BIN chunk."""
    model = copy.deepcopy(model)
    model["buffers"][0] = {"byteLength": len(payload)}
    text = json.dumps(model, separators=(",", ":")).encode()
    text += b" " * (-len(text) % 4)
    payload = bytes(payload) + b"\0" * (-len(payload) % 4)
    chunks = struct.pack("<I4s", len(text), b"JSON") + text + struct.pack("<I4s", len(payload), b"BIN\0") + payload
    with open("assets/models/" + name + ".glb", "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, 12 + len(chunks)) + chunks)


write_binary("rig_binary", rig, data)



def damaged(name, change):
    model = copy.deepcopy(rig)
    change(model)
    write(name, model)


damaged("past_buffer", lambda m: m["accessors"][0].update({"count": 300}))
damaged("missing_mesh", lambda m: m["nodes"][2].update({"mesh": 9}))
damaged("loop", lambda m: m["nodes"][2].update({"children": [0]}))
damaged("outside", lambda m: m["buffers"][0].update({"uri": "../../make_models.py"}))
damaged("standing", lambda m: m["accessors"][times].update({"bufferView": turn}))
damaged("skinned", lambda m: (m.update({"skins": [{"name": "rig", "joints": [0, 1]}]}),
                              m["nodes"][1].update({"skin": 0})))
# A picture header that claims 9000 × 9000 pixels, with nothing after it.
huge = png([(0, 0, 0, 255)], 1)[:33].replace(struct.pack(">II", 1, 1), struct.pack(">II", 9000, 9000))
damaged("huge_image", lambda m: m["images"][0].update({"uri": "data:image/png;base64," + base64.b64encode(huge).decode()}))
with open("assets/models/truncated.gltf", "w") as f:
    f.write(json.dumps(rig)[:200])


def cube():
    """A closed unit cube, faces wound counter-clockwise seen from outside."""
    points, indices = [], []
    for axis in range(3):
        for sign in (1, -1):
            n = [0, 0, 0]
            n[axis] = sign
            t1 = [0, 0, 0]
            t1[(axis + 1) % 3] = sign
            t2 = [0, 0, 0]
            t2[(axis + 2) % 3] = 1
            base = len(points) // 3
            for a, b in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                points += [0.5 * (n[i] + a * t1[i] + b * t2[i]) for i in range(3)]
            indices += [base, base + 1, base + 2, base, base + 2, base + 3]
    return points, indices


data, views, accessors = bytearray(), [], []
points, indices = cube()
block = add(points, "f", "VEC3", 24)
accessors[block].update({"min": [-0.5] * 3, "max": [0.5] * 3})
block_indices = add(indices, "H", "SCALAR", 36, 5123)
hands = {
    "asset": {"version": "2.0"},
    "scenes": [{"nodes": [0]}],
    "nodes": [
        {"name": "body", "children": [1, 2]},
        {"name": "hand_l", "translation": [0.6, 0, 0], "scale": [0.4, 0.4, 0.4], "mesh": 0},
        {"name": "hand_r", "translation": [-0.6, 0, 0], "scale": [0.4, 0.4, 0.4], "mesh": 1},
    ],
    "meshes": [
        {"primitives": [{"attributes": {"POSITION": block}, "indices": block_indices, "material": 0}]},
        {"primitives": [{"attributes": {"POSITION": block}, "indices": block_indices, "material": 1}]},
    ],
    "materials": [
        {"name": "Red", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}},
        {"name": "Green", "pbrMetallicRoughness": {"baseColorFactor": [0, 1, 0, 1]}},
    ],
    "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
    "bufferViews": views,
    "accessors": accessors,
}
write("hands", hands)

# "snake": a strip two units tall bound to two bones, hips at the foot and spine one unit up,
# the middle row weighed half to each.
data, views, accessors = bytearray(), [], []
rows = [0, 1, 2]
strip = [v for y in rows for v in (-0.25, y, 0, 0.25, y, 0)]
strip_pos = add(strip, "f", "VEC3", 6)
accessors[strip_pos].update({"min": [-0.25, 0, 0], "max": [0.25, 2, 0]})
strip_joints = add([0, 1, 0, 0] * 6, "B", "VEC4", 6, 5121)
strip_weights = add([1, 0, 0, 0] * 2 + [0.5, 0.5, 0, 0] * 2 + [0, 1, 0, 0] * 2, "f", "VEC4", 6)
# Facing −Z: the strip's front is what a camera on −Z sees.
strip_indices = add([0, 3, 1, 0, 2, 3, 2, 5, 3, 2, 4, 5], "H", "SCALAR", 12, 5123)
bind = add([1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
            1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1], "f", "MAT4", 2)
bend_times = add([0, 1], "f", "SCALAR", 2)
bend_turn = add([0, 0, 0, 1, 0, 0, s, s], "f", "VEC4", 2)  # a quarter turn about the file's Z
snake = {
    "asset": {"version": "2.0"},
    "scenes": [{"nodes": [0, 2]}],
    "nodes": [
        {"name": "hips", "children": [1]},
        {"name": "spine", "translation": [0, 1, 0]},
        {"name": "skin", "mesh": 0, "skin": 0},
    ],
    "skins": [{"name": "snake", "joints": [0, 1], "inverseBindMatrices": bind}],
    "animations": [{"name": "bend",
                    "samplers": [{"input": bend_times, "output": bend_turn}],
                    "channels": [{"sampler": 0, "target": {"node": 1, "path": "rotation"}}]}],
    "meshes": [{"primitives": [{"attributes": {"POSITION": strip_pos, "JOINTS_0": strip_joints,
                                               "WEIGHTS_0": strip_weights},
                                "indices": strip_indices, "material": 0}]}],
    "materials": [{"name": "Scales", "pbrMetallicRoughness": {"baseColorFactor": [1, 0, 0, 1]}}],
    "buffers": [{"byteLength": len(data), "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(data)).decode()}],
    "bufferViews": views,
    "accessors": accessors,
}
write("snake", snake)
too_many = copy.deepcopy(snake)
too_many["skins"][0]["joints"] = [0, 1] * 33
write("snake_many_bones", too_many)
