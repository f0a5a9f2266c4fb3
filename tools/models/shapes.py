"""Low-poly shape builders in the engine's frame, each returning (positions, normals,
triangles) with outward, counter-clockwise faces seen from outside (glTF order).

Round shapes are smooth-shaded (normals averaged over the shared vertices); boxes are flat.
"""
import math


def _smooth_normals(pos, tris):
    acc = [[0.0, 0.0, 0.0] for _ in pos]
    for a, b, c in tris:
        u = [pos[b][i] - pos[a][i] for i in range(3)]
        v = [pos[c][i] - pos[a][i] for i in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        for k in (a, b, c):
            for i in range(3):
                acc[k][i] += n[i]
    out = []
    for n in acc:
        length = math.sqrt(sum(x * x for x in n)) or 1.0
        out.append([x / length for x in n])
    return out


def _weld_seam(pos, tris):
    """Merges vertices at the same place so averaged normals run smooth across seams."""
    index, remap, welded = {}, [], []
    for p in pos:
        key = tuple(round(x, 5) for x in p)
        if key not in index:
            index[key] = len(welded)
            welded.append(list(p))
        remap.append(index[key])
    out = [(remap[a], remap[b], remap[c]) for a, b, c in tris]
    return welded, [t for t in out if len(set(t)) == 3]


def lathe(profile, segments=16, center=(0, 0, 0)):
    """A surface of revolution about +Y: profile is (radius, height) from bottom to top."""
    pos, tris = [], []
    rings = len(profile)
    for r, h in profile:
        for s in range(segments):
            a = 2 * math.pi * s / segments
            p = [r * math.sin(a), h, r * math.cos(a)]
            pos.append([p[i] + center[i] for i in range(3)])
    for i in range(rings - 1):
        for s in range(segments):
            a, b = i * segments + s, i * segments + (s + 1) % segments
            c, d = a + segments, b + segments
            tris += [(a, b, d), (a, d, c)]
    pos, tris = _weld_seam(pos, tris)
    return pos, _smooth_normals(pos, tris), tris


def ellipsoid(radii, center=(0, 0, 0), segments=14, rings=8, axis="y", lower=0.0):
    """An ellipsoid (radii along x, y, z); lower > 0 cuts off that fraction of the bottom."""
    rx, ry, rz = radii
    profile = []
    start = -math.pi / 2 + lower * math.pi
    for i in range(rings + 1):
        t = start + (math.pi / 2 - start) * i / rings
        profile.append((math.cos(t), math.sin(t)))
    pos, _, tris = lathe(profile, segments)
    pos = [[p[0] * rx, p[1] * ry, p[2] * rz] for p in pos]
    return _orient(pos, tris, axis, center)


def capsule(radius, height, center=(0, 0, 0), segments=14, axis="y", squash=(1, 1)):
    """A capsule standing along the axis, height end to end; squash scales x and z."""
    cap = 4
    half = max(height / 2 - radius, 0)
    profile = []
    for i in range(cap + 1):
        t = -math.pi / 2 + math.pi / 2 * i / cap
        profile.append((radius * math.cos(t), -half + radius * math.sin(t)))
    for i in range(cap + 1):
        t = math.pi / 2 * i / cap
        profile.append((radius * math.cos(t), half + radius * math.sin(t)))
    pos, _, tris = lathe(profile, segments)
    pos = [[p[0] * squash[0], p[1], p[2] * squash[1]] for p in pos]
    return _orient(pos, tris, axis, center)


def cylinder(radius, height, center=(0, 0, 0), segments=16, axis="y", bevel=0.0):
    """A closed cylinder along the axis; a bevel rounds its rims."""
    h = height / 2
    b = min(bevel, radius * 0.5, h)
    profile = [(0.0, -h), (radius - b, -h), (radius, -h + b), (radius, h - b),
               (radius - b, h), (0.0, h)]
    pos, _, tris = lathe(profile, segments)
    return _orient(pos, tris, axis, center)


def torus(radius, tube, center=(0, 0, 0), segments=20, sides=8, axis="y"):
    pos, tris = [], []
    for i in range(segments):
        a = 2 * math.pi * i / segments
        for j in range(sides):
            b = 2 * math.pi * j / sides
            r = radius + tube * math.cos(b)
            pos.append([r * math.sin(a), tube * math.sin(b), r * math.cos(a)])
    for i in range(segments):
        for j in range(sides):
            a = i * sides + j
            b = ((i + 1) % segments) * sides + j
            c = i * sides + (j + 1) % sides
            d = ((i + 1) % segments) * sides + (j + 1) % sides
            tris += [(a, b, d), (a, d, c)]
    return _orient(pos, tris, axis, center)


def _orient(pos, tris, axis, center):
    if axis == "z":
        pos = [[p[0], p[2], p[1]] for p in pos]
        tris = [(a, c, b) for a, b, c in tris]
    elif axis == "x":
        pos = [[p[1], p[0], p[2]] for p in pos]
        tris = [(a, c, b) for a, b, c in tris]
    pos = [[p[i] + center[i] for i in range(3)] for p in pos]
    return pos, _smooth_normals(pos, tris), tris


def box(size, center=(0, 0, 0)):
    """A flat-shaded box."""
    sx, sy, sz = (s / 2 for s in size)
    pos, nor, tris = [], [], []
    faces = [([1, 0, 0], [0, 0, -1], [0, 1, 0]), ([-1, 0, 0], [0, 0, 1], [0, 1, 0]),
             ([0, 1, 0], [1, 0, 0], [0, 0, -1]), ([0, -1, 0], [1, 0, 0], [0, 0, 1]),
             ([0, 0, 1], [1, 0, 0], [0, 1, 0]), ([0, 0, -1], [-1, 0, 0], [0, 1, 0])]
    half = [sx, sy, sz]
    for n, u, v in faces:
        base = len(pos)
        for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            pos.append([center[i] + half[i] * (n[i] + du * u[i] + dv * v[i]) for i in range(3)])
            nor.append(list(n))
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return pos, nor, tris


def rounded_box(size, radius, center=(0, 0, 0), steps=2):
    """A box with rounded edges, smooth-shaded: a sphere grid pushed out to the box."""
    hx, hy, hz = (s / 2 - radius for s in size)
    pos, _, tris = ellipsoid((1, 1, 1), segments=4 * (steps + 1), rings=2 * (steps + 1))
    out = []
    for p in pos:
        length = math.sqrt(sum(x * x for x in p)) or 1
        d = [x / length for x in p]
        core = [math.copysign(h, x) if abs(x) > 1e-6 else 0 for h, x in zip((hx, hy, hz), d)]
        out.append([core[i] + d[i] * radius + center[i] for i in range(3)])
    return out, _smooth_normals(out, tris), tris


def extrude(outline, thickness, center=(0, 0, 0)):
    """A flat-shaded slab: outline is a convex polygon of (z, y) points, counter-clockwise
    with z to the right and y up, pushed out thickness along X."""
    t = thickness / 2
    pos, nor, tris = [], [], []
    n = len(outline)
    for side in (1, -1):
        base = len(pos)
        for z, y in outline:
            pos.append([center[0] + side * t, center[1] + y, center[2] + z])
            nor.append([side, 0, 0])
        for i in range(1, n - 1):
            tris.append((base, base + i + 1, base + i) if side > 0 else
                        (base, base + i, base + i + 1))
    for i in range(n):
        (z0, y0), (z1, y1) = outline[i], outline[(i + 1) % n]
        length = math.hypot(z1 - z0, y1 - y0) or 1
        normal = [0, -(z1 - z0) / length, (y1 - y0) / length]
        base = len(pos)
        for (z, y), x in (((z0, y0), t), ((z1, y1), t), ((z1, y1), -t), ((z0, y0), -t)):
            pos.append([center[0] + x, center[1] + y, center[2] + z])
            nor.append(normal)
        tris += [(base, base + 1, base + 2), (base, base + 2, base + 3)]
    return pos, nor, tris


def lay(shape):
    """Turns a shape a quarter about +Z (its +Y goes to +X): a side profile made with
    extrude then shows its broad face to a camera above."""
    pos, nor, tris = shape
    return [[p[1], -p[0], p[2]] for p in pos], [[n[1], -n[0], n[2]] for n in nor], tris


def merge(*shapes):
    pos, nor, tris = [], [], []
    for p, n, t in shapes:
        base = len(pos)
        pos += p
        nor += n
        tris += [(a + base, b + base, c + base) for a, b, c in t]
    return pos, nor, tris
