"""A small glTF 2.0 writer (.glb, one buffer): nodes, meshes, flat colour materials, vertex
colours and node animations.

Callers think in the engine's frame (right +X, up +Y, forward +Z); the writer mirrors X on the
way out, as the engine's reader mirrors it back, so that a model authored here stands in the
game exactly as written.
"""
import json
import math
import struct

FLOAT, USHORT, UINT = 5126, 5123, 5125
ARRAY_BUFFER, ELEMENT_ARRAY_BUFFER = 34962, 34963


def quat_from_euler(euler):
    """Engine Euler degrees (Z first, then X, then Y) to an engine quaternion (x, y, z, w)."""
    def axis(a, deg):
        h = math.radians(deg) / 2
        q = [0.0, 0.0, 0.0, math.cos(h)]
        q[a] = math.sin(h)
        return q

    def mul(a, b):
        ax, ay, az, aw = a
        bx, by, bz, bw = b
        return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
                aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]
    x, y, z = euler
    return mul(mul(axis(1, y), axis(0, x)), axis(2, z))


def mirror_quat(q):
    return [q[0], -q[1], -q[2], q[3]]


class Mesh:
    """Triangles in the engine's frame with smooth or flat normals; one primitive per part,
    with a colour per vertex (RGBA) where colours are given."""

    def __init__(self):
        self.parts = []  # (material name, positions, normals, triangles, colours or None)

    def add(self, material, positions, normals, triangles, colours=None):
        self.parts.append((material, positions, normals, triangles, colours))
        return self


class Model:
    def __init__(self):
        self.nodes = []
        self.meshes = []
        self.materials = {}
        self.animations = []

    def material(self, name, color):
        self.materials.setdefault(name, color)

    def node(self, name, parent=None, pos=None, euler=None, scale=None, mesh=None):
        """Adds a node; parent is the index of an earlier node. Returns the index."""
        n = {"name": name, "children": [], "parent": parent}
        if pos:
            n["translation"] = [-pos[0], pos[1], pos[2]]
        if euler and any(euler):
            n["rotation"] = mirror_quat(quat_from_euler(euler))
        if scale:
            n["scale"] = list(scale)
        if mesh is not None:
            self.meshes.append(mesh)
            n["mesh"] = len(self.meshes) - 1
        self.nodes.append(n)
        if parent is not None:
            self.nodes[parent]["children"].append(len(self.nodes) - 1)
        return len(self.nodes) - 1

    def materials_in_use(self):
        """Material names in the order the model's meshes first use them, walking the nodes
        depth first: the sub-mesh order of the model flattened into one mesh."""
        order = []

        def visit(i):
            n = self.nodes[i]
            if "mesh" in n:
                for material, *_ in self.meshes[n["mesh"]].parts:
                    if material not in order:
                        order.append(material)
            for c in n["children"]:
                visit(c)
        for i, n in enumerate(self.nodes):
            if n["parent"] is None:
                visit(i)
        return order

    def animation(self, name, channels):
        """channels: (node index, "translation"/"rotation"/"scale", times, values) with
        positions and Euler degrees in the engine's frame."""
        self.animations.append((name, channels))

    def write(self, path):
        with open(path, "wb") as f:
            f.write(_Packer(self).glb())


class _Packer:
    def __init__(self, model):
        self.m = model
        self.blob = bytearray()
        self.views = []
        self.accessors = []

    def _data(self, raw, target=None):
        while len(self.blob) % 4:
            self.blob.append(0)
        view = {"buffer": 0, "byteOffset": len(self.blob), "byteLength": len(raw)}
        if target:
            view["target"] = target
        self.blob += raw
        self.views.append(view)
        return len(self.views) - 1

    def _floats(self, rows, kind, target=None, bounds=False):
        width = len(rows[0])
        raw = struct.pack("<%df" % (len(rows) * width), *[v for r in rows for v in r])
        acc = {"bufferView": self._data(raw, target), "componentType": FLOAT,
               "count": len(rows), "type": kind}
        if bounds:
            acc["min"] = [min(r[i] for r in rows) for i in range(width)]
            acc["max"] = [max(r[i] for r in rows) for i in range(width)]
        self.accessors.append(acc)
        return len(self.accessors) - 1

    def _indices(self, flat):
        kind, code = ("H", USHORT) if max(flat) < 65536 else ("I", UINT)
        raw = struct.pack("<%d%s" % (len(flat), kind), *flat)
        self.accessors.append({"bufferView": self._data(raw, ELEMENT_ARRAY_BUFFER),
                               "componentType": code, "count": len(flat), "type": "SCALAR"})
        return len(self.accessors) - 1

    def glb(self):
        m = self.m
        names = list(m.materials)
        materials = [{"name": n, "pbrMetallicRoughness": {
            "baseColorFactor": list(m.materials[n]), "metallicFactor": 0,
            "roughnessFactor": 1}} for n in names]
        meshes = []
        for mesh in m.meshes:
            prims = []
            for material, pos, nor, tris, colours in mesh.parts:
                mirrored = [[-p[0], p[1], p[2]] for p in pos]
                normals = [[-n[0], n[1], n[2]] for n in nor]
                flat = [i for a, b, c in tris for i in (a, c, b)]  # mirroring flips winding
                attributes = {"POSITION": self._floats(mirrored, "VEC3", ARRAY_BUFFER, True),
                              "NORMAL": self._floats(normals, "VEC3", ARRAY_BUFFER)}
                if colours:
                    attributes["COLOR_0"] = self._floats(colours, "VEC4", ARRAY_BUFFER)
                prims.append({"attributes": attributes, "indices": self._indices(flat),
                              "material": names.index(material)})
            meshes.append({"primitives": prims})
        nodes = []
        for n in m.nodes:
            out = {k: v for k, v in n.items() if k not in ("parent", "children")}
            if n["children"]:
                out["children"] = n["children"]
            nodes.append(out)
        animations = []
        for name, channels in m.animations:
            samplers, chans = [], []
            for node, prop, times, values in channels:
                if prop == "translation":
                    rows = [[-v[0], v[1], v[2]] for v in values]
                    kind = "VEC3"
                elif prop == "rotation":
                    rows = [mirror_quat(quat_from_euler(v)) for v in values]
                    kind = "VEC4"
                else:
                    rows, kind = [list(v) for v in values], "VEC3"
                t = self._floats([[x] for x in times], "SCALAR", bounds=True)
                samplers.append({"input": t, "output": self._floats(rows, kind),
                                 "interpolation": "LINEAR"})
                chans.append({"sampler": len(samplers) - 1,
                              "target": {"node": node, "path": prop}})
            animations.append({"name": name, "samplers": samplers, "channels": chans})
        while len(self.blob) % 4:
            self.blob.append(0)
        doc = {"asset": {"version": "2.0", "generator": "tools/models"}, "scene": 0,
               "scenes": [{"nodes": [i for i, n in enumerate(m.nodes) if n["parent"] is None]}],
               "nodes": nodes, "meshes": meshes, "materials": materials,
               "accessors": self.accessors, "bufferViews": self.views,
               "buffers": [{"byteLength": len(self.blob)}]}
        if animations:
            doc["animations"] = animations
        if not meshes:
            for k in ("meshes", "materials"):
                del doc[k]
        text = json.dumps(doc, separators=(",", ":")).encode()
        text += b" " * (-len(text) % 4)
        body = struct.pack("<II", len(text), 0x4E4F534A) + text
        body += struct.pack("<II", len(self.blob), 0x004E4942) + bytes(self.blob)
        return struct.pack("<III", 0x46546C67, 2, 12 + len(body)) + body
