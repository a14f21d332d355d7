#!/usr/bin/env python3
"""Writes the City: the open-world play scene (content/scenes/City.json), laid out from a seed.

Six by six blocks between avenues (running north, along z) and streets (running east, along x),
with pavements, crossings at every junction, a park, a plaza, towers to swing from and roofs to
glide from, street furniture, the road graph the traffic and the police drive on, and the rig
every play scene carries (the heroes, the camera, the managers, the HUD and its menus), and the
chain of missions (city_missions.py).

An optional developer tool: its output is committed, and nothing in the build runs it.
Run it from the repository root after changing the layout here:

    python3 tools/content/make_city.py                    # rewrites the files under content/
    python3 tools/content/make_city.py --out DIR          # writes them under DIR instead
    python3 tools/content/make_city.py --seed N [--out DIR]   # another city from another seed

The same seed gives the same files. Every file it writes says so in its first lines; a test
writes them into a scratch folder and compares them with content/.

It writes content/scenes/City.json, the merged scenery meshes content/meshes/city/*.json (one
per block and material, so that a block is a handful of draws and is left out as a whole when
out of view) and content/materials/city_*.json. The street layout also goes into the HUD's
minimap (the "minimap" object of ui/gameplay_hud.json), as rectangles in metres.
"""
import json
import math
import os
import random
import sys

import ads_object
import arsenal
import city_missions
import city_intro
import city_props
import generated
import make_heli
import make_police
import make_police_car
import make_vehicles
import population
import scenery
from scenery import mat, tree, visual

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
OUT = CONTENT
SEED = 1905



def write(rel, doc):
    generated.write(OUT, rel, doc, "make_city.py")


def write_mesh(rel, name, vertices, normals, triangles):
    """A mesh file, compact: a few vertices and a row of triangles to a line."""
    def rows(items, per, fmt):
        return ",\n    ".join(", ".join(fmt(x) for x in items[k:k + per]) for k in range(0, len(items), per))

    def vec(v):
        return "[" + ", ".join(generated.fmt_num(c) for c in v) + "]"

    text = ("{\n  \"comment\": %s,\n  \"name\": \"%s\",\n  \"vertices\": [\n    %s\n  ],\n"
            "  \"normals\": [\n    %s\n  ],\n  \"triangles\": [\n    %s\n  ]\n}\n") % (
        json.dumps(generated.note("make_city.py")), name, rows(vertices, 6, vec), rows(normals, 8, vec),
        rows(triangles, 24, str))
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


# ----------------------------------------------------------------------------- the plan

BLOCKS = 6            # blocks along each axis
AVENUE_W = 14         # avenues run north (along z): two lanes and a parking lane each way
STREET_W = 10         # streets run east (along x): one lane each way
PITCH_X = 66          # avenue to avenue, centre to centre
PITCH_Z = 58          # street to street
PAVEMENT = 4          # pavement round every block, 0.15 m above the road
KERB = 0.15
CROSSING = 4          # depth of a zebra crossing on each road leaving a junction
OUTER = 8             # pavement outside the outer roads, up to the fence

# Centre lines: x of the avenues, z of the streets.
AVENUES = [(i - BLOCKS // 2) * PITCH_X for i in range(BLOCKS + 1)]
STREETS = [(j - BLOCKS // 2) * PITCH_Z for j in range(BLOCKS + 1)]
CITY_MIN = (AVENUES[0] - AVENUE_W / 2 - OUTER, STREETS[0] - STREET_W / 2 - OUTER)
CITY_MAX = (AVENUES[-1] + AVENUE_W / 2 + OUTER, STREETS[-1] + STREET_W / 2 + OUTER)

PARK = (4, 3)         # block (column, row) of the park
PLAZA = (2, 2)        # and of the plaza, where the hero starts

MATERIALS = {
    "city_water": [0.22, 0.45, 0.58, 1],
    "city_bench": [0.45, 0.3, 0.18, 1],
    "city_path": [0.72, 0.66, 0.55, 1],
    "city_crossing": [0.95, 0.95, 0.92, 1],
    "city_statue": [0.5, 0.55, 0.5, 1],
}
scenery.know_materials(MATERIALS)
FACADES = ["concrete", "brick", "sandstone", "steel_blue", "teal", "white_render"]


def block_rect(bi, bj):
    """The block between avenues bi, bi + 1 and streets bj, bj + 1: (x0, z0, x1, z1), kerb included."""
    return (AVENUES[bi] + AVENUE_W / 2, STREETS[bj] + STREET_W / 2,
            AVENUES[bi + 1] - AVENUE_W / 2, STREETS[bj + 1] - STREET_W / 2)


def r3(v):
    return [round(c, 3) for c in v]


# ----------------------------------------------------------------------------- merged meshes

class MeshBuilder:
    """Boxes merged into one static mesh in the coordinates of the object that draws it."""

    def __init__(self, origin=(0, 0, 0)):
        self.origin = origin
        self.vertices, self.normals, self.triangles = [], [], []

    def box(self, center, size, bottom=False, top=True):
        cx, cy, cz = (center[i] - self.origin[i] for i in range(3))
        h = [size[0] / 2, size[1] / 2, size[2] / 2]
        c = [cx, cy, cz]
        # (normal axis, u axis, v axis) with u x v along +normal
        for n, u, v in ((0, 1, 2), (1, 2, 0), (2, 0, 1)):
            for s in (1, -1):
                if n == 1 and s < 0 and not bottom:
                    continue
                if n == 1 and s > 0 and not top:
                    continue
                base = len(self.vertices)
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = list(c)
                    p[n] += s * h[n]
                    p[u] += du * h[u]
                    p[v] += dv * h[v] * s  # a flipped v keeps the winding outward
                    self.vertices.append(r3(p))
                    nn = [0, 0, 0]
                    nn[n] = s
                    self.normals.append(nn)
                self.triangles += [base, base + 1, base + 2, base, base + 2, base + 3]

    def quad_up(self, center, size_x, size_z):
        """A flat face looking up (paint on a road)."""
        cx, cy, cz = (center[i] - self.origin[i] for i in range(3))
        base = len(self.vertices)
        hx, hz = size_x / 2, size_z / 2
        # u = +z, v = +x: z x x = +y
        for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
            self.vertices.append(r3([cx + dv * hx, cy, cz + du * hz]))
            self.normals.append([0, 1, 0])
        self.triangles += [base, base + 1, base + 2, base, base + 2, base + 3]

    def empty(self):
        return not self.triangles


class Meshes:
    """Merged meshes by name and material; each becomes a file and one drawn object."""

    def __init__(self):
        self.groups = {}  # (name, material) -> MeshBuilder

    def get(self, name, material, origin=(0, 0, 0)):
        key = (name, material)
        if key not in self.groups:
            self.groups[key] = MeshBuilder(origin)
        return self.groups[key]

    def objects(self, shadows_for=()):
        out = []
        for (name, material), m in self.groups.items():
            if m.empty():
                continue
            rel = "meshes/city/%s_%s.json" % (name, material)
            write_mesh(rel, name + " " + material, m.vertices, m.normals, m.triangles)
            fields = {"mesh": rel, "sharedMaterial": mat(material)}
            if material not in shadows_for:
                fields["castShadows"] = False
            out.append({"name": "%s_%s" % (name, material), "position": list(m.origin),
                        "components": [{"type": "MeshRenderer", "fields": fields}]})
        return out


# ----------------------------------------------------------------------------- roads

def nav_road(components):
    """Roads and crossings are the navigation area "Road" (1): walkers keep to the pavements
    where the way round is short."""
    components.append({"type": "NavMeshModifier", "fields": {"area": 1}})
    return components


def road_piece(name, x0, z0, x1, z1, meshes):
    """A slab of road whose top is the street level (y 0), walkable as "Road"."""
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    meshes.get("roads", "asphalt").quad_up([cx, 0, cz], sx, sz)
    return {"name": name, "layer": "Ground", "position": r3([cx, -0.25, cz]),
            "components": nav_road([{"type": "BoxCollider", "fields": {"size": r3([sx, 0.5, sz])}}])}


def zebra(meshes, x0, z0, x1, z1, along_x):
    """White stripes across a crossing; `along_x`: the road runs along x (stripes lie along it)."""
    paint = meshes.get("markings", "city_crossing")
    if along_x:
        width = z1 - z0
        k = 0
        z = z0 + 0.8
        while z + 0.5 <= z1 - 0.5:
            paint.quad_up([(x0 + x1) / 2, 0.012, z + 0.25], (x1 - x0) - 0.8, 0.5)
            z += 1.0
            k += 1
    else:
        x = x0 + 0.8
        while x + 0.5 <= x1 - 0.5:
            paint.quad_up([x + 0.25, 0.012, (z0 + z1) / 2], 0.5, (z1 - z0) - 0.8)
            x += 1.0


def dashes(meshes, a, b, fixed, along_x):
    """A dashed centre line from a to b along one axis."""
    paint = meshes.get("markings", "lane_paint")
    t = a + 1.5
    while t + 3 <= b - 1.5:
        if along_x:
            paint.quad_up([t + 1.5, 0.011, fixed], 3, 0.15)
        else:
            paint.quad_up([fixed, 0.011, t + 1.5], 0.15, 3)
        t += 6


def roads(meshes):
    """Junction squares, a crossing on each road leaving a junction and the road between."""
    out = []
    for i, x in enumerate(AVENUES):
        for j, z in enumerate(STREETS):
            out.append(road_piece("Junction%d_%d" % (i, j), x - AVENUE_W / 2, z - STREET_W / 2,
                                  x + AVENUE_W / 2, z + STREET_W / 2, meshes))
    # Avenue stretches between streets j and j + 1.
    for i, x in enumerate(AVENUES):
        for j in range(BLOCKS):
            z0, z1 = STREETS[j] + STREET_W / 2, STREETS[j + 1] - STREET_W / 2
            x0, x1 = x - AVENUE_W / 2, x + AVENUE_W / 2
            out.append(road_piece("CrossingA%d_%dS" % (i, j), x0, z0, x1, z0 + CROSSING, meshes))
            out.append(road_piece("Avenue%d_%d" % (i, j), x0, z0 + CROSSING, x1, z1 - CROSSING, meshes))
            out.append(road_piece("CrossingA%d_%dN" % (i, j), x0, z1 - CROSSING, x1, z1, meshes))
            zebra(meshes, x0, z0, x1, z0 + CROSSING, along_x=True)
            zebra(meshes, x0, z1 - CROSSING, x1, z1, along_x=True)
            dashes(meshes, z0 + CROSSING, z1 - CROSSING, x, along_x=False)
            for side in (-1, 1):  # lane lines between the driving and the parking lanes
                meshes.get("markings", "lane_paint").quad_up([x + side * 3.5, 0.011, (z0 + z1) / 2], 0.12,
                                                             z1 - z0 - 2 * CROSSING - 2)
    # Street stretches between avenues i and i + 1.
    for j, z in enumerate(STREETS):
        for i in range(BLOCKS):
            x0, x1 = AVENUES[i] + AVENUE_W / 2, AVENUES[i + 1] - AVENUE_W / 2
            z0, z1 = z - STREET_W / 2, z + STREET_W / 2
            out.append(road_piece("CrossingS%d_%dW" % (j, i), x0, z0, x0 + CROSSING, z1, meshes))
            out.append(road_piece("Street%d_%d" % (j, i), x0 + CROSSING, z0, x1 - CROSSING, z1, meshes))
            out.append(road_piece("CrossingS%d_%dE" % (j, i), x1 - CROSSING, z0, x1, z1, meshes))
            zebra(meshes, x0, z0, x0 + CROSSING, z1, along_x=False)
            zebra(meshes, x1 - CROSSING, z0, x1, z1, along_x=False)
            dashes(meshes, x0 + CROSSING, x1 - CROSSING, z, along_x=True)
    return out


# ----------------------------------------------------------------------------- the road graph

NODES_PER_LANE = 3
LANE_OFFSET = {"avenue": 1.75, "street": 2.5}  # lane centre from the road's centre line


def road_graph():
    """Traffic keeps right. Each road between two junctions has a lane each way; a lane's nodes
    run from the junction it leaves (the first node's previousNode) to the one it enters (the
    last node's nextNode). A junction's exits are the first nodes of the lanes leaving it."""
    nodes, exits = [], {}

    def jid(i, j):
        return "junction%d_%d" % (i, j)

    def lane(a, b, pa, pb, offset, clearance, name):
        dx, dz = pb[0] - pa[0], pb[1] - pa[1]
        length = (dx * dx + dz * dz) ** 0.5
        ux, uz = dx / length, dz / length
        rx, rz = uz, -ux  # right of the direction of travel
        ids = ["%s_%d" % (name, k) for k in range(NODES_PER_LANE)]
        span = length - 2 * clearance
        for k, nid in enumerate(ids):
            t = clearance + span * k / (NODES_PER_LANE - 1)
            pos = [pa[0] + ux * t + rx * offset, 0.5, pa[1] + uz * t + rz * offset]
            prev = {"ref": ids[k - 1]} if k > 0 else {"ref": jid(*a)}
            nxt = {"ref": ids[k + 1]} if k + 1 < len(ids) else {"ref": jid(*b)}
            nodes.append({"id": nid, "name": "Node_" + nid[5:], "layer": "Node", "position": r3(pos),
                          "components": [{"type": "SphereCollider", "fields": {"radius": 0.75, "isTrigger": True}},
                                         {"type": "Node", "fields": {"previousNode": prev, "nextNode": nxt}}]})
        exits.setdefault(a, []).append(ids[0])

    for i in range(BLOCKS + 1):
        for j in range(BLOCKS + 1):
            here = (AVENUES[i], STREETS[j])
            if j < BLOCKS:  # north along avenue i, and back
                there = (AVENUES[i], STREETS[j + 1])
                clear = STREET_W / 2 + CROSSING + 3
                lane((i, j), (i, j + 1), here, there, LANE_OFFSET["avenue"], clear, "laneA%d_%dN" % (i, j))
                lane((i, j + 1), (i, j), there, here, LANE_OFFSET["avenue"], clear, "laneA%d_%dS" % (i, j))
            if i < BLOCKS:  # east along street j, and back
                there = (AVENUES[i + 1], STREETS[j])
                clear = AVENUE_W / 2 + CROSSING + 3
                lane((i, j), (i + 1, j), here, there, LANE_OFFSET["street"], clear, "laneS%d_%dE" % (j, i))
                lane((i + 1, j), (i, j), there, here, LANE_OFFSET["street"], clear, "laneS%d_%dW" % (j, i))
    junctions = []
    for i in range(BLOCKS + 1):
        for j in range(BLOCKS + 1):
            ways = exits[(i, j)]
            fields = {"ways": len(ways)}
            for k, w in enumerate(ways):
                fields["way%d" % (k + 1)] = {"ref": w, "component": "Transform"}
            junctions.append({"id": jid(i, j), "name": "Junction_%d_%d" % (i, j),
                              "position": [AVENUES[i], 0.5, STREETS[j]],
                              "components": [{"type": "WaysControl", "fields": fields}]})
    # Links name transforms.
    for n in nodes:
        f = n["components"][1]["fields"]
        for k in ("previousNode", "nextNode"):
            f[k]["component"] = "Transform"
    return [{"name": "RoadGraph", "children": junctions + nodes}]


# ----------------------------------------------------------------------------- blocks

def kerb(name, x0, z0, x1, z1, meshes, material="pavement"):
    cx, cz, sx, sz = (x0 + x1) / 2, (z0 + z1) / 2, x1 - x0, z1 - z0
    meshes.get("pavements", material).box([cx, KERB / 2, cz], [sx, KERB, sz])
    return {"name": name, "layer": "Ground", "position": r3([cx, KERB / 2, cz]),
            "components": [{"type": "BoxCollider", "fields": {"size": r3([sx, KERB, sz])}}]}


# What walkers never walk on: the buildings and the ground they stand on. Leaving them out of
# the navigation mesh keeps people on the pavements, and spares the bake the towers' walls.
NAV_IGNORE = {"type": "NavMeshModifier", "fields": {"ignore": True}}


def built_block_ground(name, x0, z0, x1, z1, meshes):
    """A block's kerb seen as one slab; as colliders the pavement round it (walkable) and the
    ground of its lots inside (left out of the navigation mesh)."""
    meshes.get("pavements", "pavement").box([(x0 + x1) / 2, KERB / 2, (z0 + z1) / 2], [x1 - x0, KERB, z1 - z0])
    p = PAVEMENT
    strips = [("S", x0, z0, x1, z0 + p), ("N", x0, z1 - p, x1, z1), ("W", x0, z0 + p, x0 + p, z1 - p),
              ("E", x1 - p, z0 + p, x1, z1 - p)]
    out = [collider_box("%sPavement%s" % (name, side), "Ground", [(a + c) / 2, KERB / 2, (b + d) / 2],
                        [c - a, KERB, d - b]) for side, a, b, c, d in strips]
    lots_ground = collider_box(name + "Lots", "Ground", [(x0 + x1) / 2, KERB / 2, (z0 + z1) / 2],
                               [x1 - x0 - 2 * p, KERB, z1 - z0 - 2 * p])
    lots_ground["components"].append(dict(NAV_IGNORE))
    return out + [lots_ground]


def collider_box(name, layer, center, size):
    return {"name": name, "layer": layer, "position": r3(center),
            "components": [{"type": "BoxCollider", "fields": {"size": r3(size)}}]}


def tower(name, rng, x, z, w, d, h, facade, mesh):
    """A building on "Impact" (the grapple hands over to its walls, the hero climbs them) with a
    flat roof to glide from. Its look is merged into the block's meshes."""
    g = KERB
    style = rng.choice(["glass", "ribbon"]) if h > 24 else "ribbon"
    body = mesh(facade)
    glass = mesh("glass")

    def walls(y0, y1):  # the facade between two heights; the roof slab and the glass cover the rest
        if y1 - y0 > 0.01:
            body.box([x, g + (y0 + y1) / 2, z], [w, y1 - y0, d], top=False)

    # Only what shows is drawn: a software rasteriser pays for every covered wall too.
    if style == "glass":
        # A curtain wall round the core, banded in the facade every third floor.
        walls(0, 2.4)
        walls(h - 1.2, h)
        glass.box([x, g + (2.4 + h - 1.2) / 2, z], [w + 0.08, h - 3.6, d + 0.08], top=False)
        y = 4.0
        while y < h - 2:
            body.box([x, g + y, z], [w + 0.3, 0.5, d + 0.3], top=False)
            y += 9.6
    else:
        # A ribbon of windows round every floor.
        y, below = 1.9, 0.0
        while y + 1.6 < h - 0.8:
            walls(below, y - 0.75)
            glass.box([x, g + y, z], [w + 0.06, 1.5, d + 0.06], top=False)
            below = y + 0.75
            y += 3.2
        walls(below, h)
    mesh("roof").box([x, g + h + 0.15, z], [w + 0.3, 0.3, d + 0.3])
    if h > 14 and rng.random() < 0.6:
        bw, bd, bh = rng.choice([(2, 2, 1.5), (3, 2, 1.2), (3, 3, 2)])
        mesh("metal").box([x + w * 0.15, g + h + 0.3 + bh / 2, z - d * 0.1], [bw, bh, bd])
    top = h + 0.3  # the roof slab is solid too: the hero stands on the roof it sees
    collider = collider_box(name, "Impact", [x, g + top / 2, z], [w, top, d])
    collider["components"].append(dict(NAV_IGNORE))
    return collider, (x - w / 2, z - d / 2, x + w / 2, z + d / 2)


def height_for(rng, bi, bj):
    """Downtown (the middle blocks) grows tall; the edges stay low."""
    centre = (BLOCKS - 1) / 2
    ring = max(abs(bi - centre), abs(bj - centre))  # 0.5 in the middle .. 2.5 at the edge
    base = {0.5: 55, 1.5: 32, 2.5: 16}[ring]
    return round(base * rng.uniform(0.6, 1.5) / 0.8) * 0.8 + 6


def lots(rng, x0, z0, x1, z1):
    """Splits a block's building area into one, two or four lots."""
    kind = rng.choice(["one", "two_x", "two_z", "four", "four"])
    mx, mz = (x0 + x1) / 2 + rng.uniform(-4, 4), (z0 + z1) / 2 + rng.uniform(-4, 4)
    if kind == "one":
        return [(x0, z0, x1, z1)]
    if kind == "two_x":
        return [(x0, z0, mx, z1), (mx, z0, x1, z1)]
    if kind == "two_z":
        return [(x0, z0, x1, mz), (x0, mz, x1, z1)]
    return [(x0, z0, mx, mz), (mx, z0, x1, mz), (x0, mz, mx, z1), (mx, mz, x1, z1)]


def lamp_posts(name, x0, z0, x1, z1, mesh):
    """Lamps along the kerb of a block, facing the road; colliders of their own, looks merged."""
    out = []
    k = 0
    edges = [("S", (x0, z0 + 0.6), (x1, z0 + 0.6), (0, -1)), ("N", (x0, z1 - 0.6), (x1, z1 - 0.6), (0, 1)),
             ("W", (x0 + 0.6, z0), (x0 + 0.6, z1), (-1, 0)), ("E", (x1 - 0.6, z0), (x1 - 0.6, z1), (1, 0))]
    for _side, a, b, (fx, fz) in edges:
        for t in (0.25, 0.75):
            x, z = a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t
            mesh("metal").box([x, KERB + 2.25, z], [0.16, 4.5, 0.16])
            mesh("metal").box([x + fx * 0.35, KERB + 4.45, z + fz * 0.35], [0.1 + abs(fx) * 0.6, 0.08, 0.1 + abs(fz) * 0.6])
            mesh("lamp").box([x + fx * 0.7, KERB + 4.35, z + fz * 0.7], [0.4 if fx else 0.25, 0.12, 0.25 if fx else 0.4])
            out.append(collider_box("%sLamp%d" % (name, k), "Default", [x, KERB + 2.25, z], [0.2, 4.5, 0.2]))
            k += 1
    return out


def bench(name, x, z, along_x, mesh):
    sx, sz = (1.8, 0.5) if along_x else (0.5, 1.8)
    mesh("city_bench").box([x, KERB + 0.45, z], [sx, 0.08, sz])
    mesh("metal").box([x, KERB + 0.2, z], [sx * 0.9 if along_x else 0.4, 0.4, 0.4 if along_x else sz * 0.9])
    return collider_box(name, "Default", [x, KERB + 0.25, z], [sx, 0.5, sz])


def city_blocks(rng, meshes):
    out, footprints = [], []
    for bi in range(BLOCKS):
        for bj in range(BLOCKS):
            x0, z0, x1, z1 = block_rect(bi, bj)
            name = "Block%d_%d" % (bi, bj)
            cx, cz = (x0 + x1) / 2, (z0 + z1) / 2

            def mesh(material, _n=name, _o=(cx, 0, cz)):
                return meshes.get(_n, material, _o)

            children = []
            if (bi, bj) == PARK:
                children += park(name, rng, x0, z0, x1, z1, mesh, meshes)
            elif (bi, bj) == PLAZA:
                children += plaza(name, x0, z0, x1, z1, mesh, meshes)
            else:
                children += built_block_ground(name, x0, z0, x1, z1, meshes)
                ix0, iz0, ix1, iz1 = x0 + PAVEMENT, z0 + PAVEMENT, x1 - PAVEMENT, z1 - PAVEMENT
                for k, (lx0, lz0, lx1, lz1) in enumerate(lots(rng, ix0, iz0, ix1, iz1)):
                    inset = 0.8
                    w, d = lx1 - lx0 - 2 * inset, lz1 - lz0 - 2 * inset
                    h = height_for(rng, bi, bj)
                    collider, fp = tower("%sBuilding%d" % (name, k), rng, (lx0 + lx1) / 2, (lz0 + lz1) / 2,
                                         w, d, h, rng.choice(FACADES), mesh)
                    children.append(collider)
                    footprints.append(fp)
            children += lamp_posts(name, x0, z0, x1, z1, mesh)
            out.append({"name": name, "children": children})
    return out, footprints


def park(name, rng, x0, z0, x1, z1, mesh, meshes):
    """Lawns crossed by two paths, trees, a pond and benches."""
    out = [kerb(name + "Kerb", x0, z0, x1, z1, meshes)]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    ix0, iz0, ix1, iz1 = x0 + PAVEMENT, z0 + PAVEMENT, x1 - PAVEMENT, z1 - PAVEMENT
    top = KERB + 0.01
    mesh("grass").quad_up([cx, top, cz], ix1 - ix0, iz1 - iz0)
    mesh("city_path").quad_up([cx, top + 0.005, cz], 3, iz1 - iz0)
    mesh("city_path").quad_up([cx, top + 0.006, cz], ix1 - ix0, 3)
    pond = (cx + (ix1 - cx) / 2, cz + (iz1 - cz) / 2)
    mesh("city_water").quad_up([pond[0], top + 0.004, pond[1]], 12, 9)
    mesh("city_path").box([pond[0], KERB + 0.15, pond[1]], [13, 0.3, 10], top=False)
    k = 0
    for qx in (-1, 1):
        for qz in (-1, 1):
            if (qx, qz) == (1, 1):
                continue  # the pond's quarter
            for _ in range(5):
                tx = cx + qx * rng.uniform(4, (ix1 - ix0) / 2 - 2)
                tz = cz + qz * rng.uniform(4, (iz1 - iz0) / 2 - 2)
                t = tree("%sTree%d" % (name, k), round(tx, 2), round(tz, 2), round(rng.uniform(0.85, 1.25), 2))
                t["position"][1] = KERB
                out.append(t)
                k += 1
    for k, (bx, bz, ax) in enumerate([(cx - 6, cz - 2.2, True), (cx + 6, cz + 2.2, True),
                                      (cx - 2.2, cz - 8, False), (cx + 2.2, cz + 8, False)]):
        out.append(bench("%sBench%d" % (name, k), bx, bz, ax, mesh))
    return out


def plaza(name, x0, z0, x1, z1, mesh, meshes):
    """A paved square with a fountain, a statue, planters and benches."""
    out = [kerb(name + "Kerb", x0, z0, x1, z1, meshes)]
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    top = KERB + 0.01
    mesh("plaza").quad_up([cx, top, cz], x1 - x0 - 2 * PAVEMENT, z1 - z0 - 2 * PAVEMENT)
    # The fountain: a low basin of stone round the water, a column in the middle.
    basin = [("N", [cx, 0, cz + 4.6], [9.6, 0, 0.6]), ("S", [cx, 0, cz - 4.6], [9.6, 0, 0.6]),
             ("E", [cx + 4.5, 0, cz], [0.6, 0, 8.6]), ("W", [cx - 4.5, 0, cz], [0.6, 0, 8.6])]
    for side, c, s in basin:
        mesh("concrete").box([c[0], KERB + 0.3, c[2]], [s[0], 0.6, s[2]])
        out.append(collider_box("%sBasin%s" % (name, side), "Default", [c[0], KERB + 0.3, c[2]], [s[0], 0.6, s[2]]))
    mesh("city_water").quad_up([cx, KERB + 0.45, cz], 8.4, 8.6)
    mesh("concrete").box([cx, KERB + 1.5, cz], [1, 3, 1])
    out.append(collider_box(name + "FountainColumn", "Default", [cx, KERB + 1.5, cz], [1, 3, 1]))
    # A statue on a plinth at the north end: climbable, like the buildings.
    sx, sz = cx, z1 - PAVEMENT - 6
    mesh("sandstone").box([sx, KERB + 1, sz], [3, 2, 3])
    mesh("city_statue").box([sx, KERB + 3.2, sz], [1.2, 2.4, 0.8])
    mesh("city_statue").box([sx, KERB + 4.8, sz], [0.6, 0.8, 0.6])
    out.append(collider_box(name + "Statue", "Impact", [sx, KERB + 2.6, sz], [3, 5.2, 3]))
    for k, (px, pz) in enumerate([(x0 + 10, z0 + 10), (x1 - 10, z0 + 10), (x0 + 10, z1 - 10), (x1 - 10, z1 - 10)]):
        mesh("concrete").box([px, KERB + 0.35, pz], [2.4, 0.7, 2.4])
        mesh("grass").box([px, KERB + 0.72, pz], [2.1, 0.04, 2.1], top=True)
        out.append(collider_box("%sPlanter%d" % (name, k), "Default", [px, KERB + 0.35, pz], [2.4, 0.7, 2.4]))
        t = tree("%sTree%d" % (name, k), px, pz, 0.8)
        t["position"][1] = KERB + 0.7
        t["components"] = []  # the planter is its collider
        out.append(t)
    for k, (bx, bz, ax) in enumerate([(cx - 9, cz, False), (cx + 9, cz, False), (cx, cz - 9, True), (cx, cz + 9, True)]):
        out.append(bench("%sBench%d" % (name, k), bx, bz, ax, mesh))
    return out


def outskirts(meshes):
    """The pavement outside the outer roads, the fence round the city, the walls no swing gets
    past, the far skyline and the ground out to the horizon."""
    ax0, ax1 = AVENUES[0] - AVENUE_W / 2, AVENUES[-1] + AVENUE_W / 2
    sz0, sz1 = STREETS[0] - STREET_W / 2, STREETS[-1] + STREET_W / 2
    (mx, mz), (Mx, Mz) = CITY_MIN, CITY_MAX
    out = [kerb("OuterKerbW", mx, mz, ax0, Mz, meshes), kerb("OuterKerbE", ax1, mz, Mx, Mz, meshes),
           kerb("OuterKerbS", ax0, mz, ax1, sz0, meshes), kerb("OuterKerbN", ax0, sz1, ax1, Mz, meshes)]
    w, d = Mx - mx, Mz - mz
    cx, cz = (mx + Mx) / 2, (mz + Mz) / 2
    for name, pos, size in [("FenceEast", [Mx - 0.15, KERB + 1, cz], [0.3, 2, d]),
                            ("FenceWest", [mx + 0.15, KERB + 1, cz], [0.3, 2, d]),
                            ("FenceNorth", [cx, KERB + 1, Mz - 0.15], [w, 2, 0.3]),
                            ("FenceSouth", [cx, KERB + 1, mz + 0.15], [w, 2, 0.3])]:
        out.append(scenery.railing(name, pos, size, post_every=6.0))
    height, thick = 250, 2
    for name, pos, size in [("BoundaryEast", [Mx + thick / 2, height / 2 - 1, cz], [thick, height, d + 2 * thick]),
                            ("BoundaryWest", [mx - thick / 2, height / 2 - 1, cz], [thick, height, d + 2 * thick]),
                            ("BoundaryNorth", [cx, height / 2 - 1, Mz + thick / 2], [w + 2 * thick, height, thick]),
                            ("BoundarySouth", [cx, height / 2 - 1, mz - thick / 2], [w + 2 * thick, height, thick])]:
        out.append({"name": name, "layer": "Ignore Raycast", "position": pos,
                    "components": [{"type": "BoxCollider", "fields": {"size": size}}]})
    # The ground out to the horizon lies round the city, not under it: under the streets it
    # would only be drawn over again.
    far = 300
    for side, pos, size in [("South", [cx, -0.03, mz - far / 2], [w + 2 * far, far]),
                            ("North", [cx, -0.03, Mz + far / 2], [w + 2 * far, far]),
                            ("West", [mx - far / 2, -0.03, cz], [far, d]),
                            ("East", [Mx + far / 2, -0.03, cz], [far, d])]:
        out.append(visual("FarGround" + side, "plane", "far_ground", pos, [size[0] / 10, 1, size[1] / 10],
                          shadows=False))
    sky = meshes.get("skyline", "skyline")
    rng = random.Random(7)  # the far towers do not change with the city's seed
    for side in range(4):
        for k in range(16):
            t = (k + 0.5) / 16
            h = rng.choice([30, 45, 60, 80, 100])
            off = 40 + rng.uniform(0, 40)
            if side == 0:
                p = [mx + w * t, mz - off]
            elif side == 1:
                p = [mx + w * t, Mz + off]
            elif side == 2:
                p = [mx - off, mz + d * t]
            else:
                p = [Mx + off, mz + d * t]
            sky.box([p[0], h / 2, p[1]], [rng.uniform(14, 24), h, rng.uniform(14, 24)])
    return out


# ----------------------------------------------------------------------------- vehicles and pickups

PARKING = AVENUE_W / 2 - 1.75  # the parking lanes' centre lines, from an avenue's centre
CAR_PAINTS = sorted(make_vehicles.LOOK_OF_PAINT)
BIKES = ["bike_sport_black", "bike_sport_teal"]


def parked_vehicles(rng):
    """Cars in the avenues' parking lanes, facing the way their side drives (north on the east
    side), clear of the crossings; and a few bikes at the kerb of the streets."""
    cars = []
    for i, x in enumerate(AVENUES):
        for j in range(BLOCKS):
            z0, z1 = STREETS[j] + STREET_W / 2 + CROSSING + 3, STREETS[j + 1] - STREET_W / 2 - CROSSING - 3
            for side in (-1, 1):
                if rng.random() < 0.75:
                    continue
                z = round(rng.uniform(z0, z1), 1)
                cars.append((x + side * PARKING, z, 0 if side > 0 else 180, rng.choice(CAR_PAINTS)))
    # The first stands across the avenue from the hero, at the kerb of the tower it swings to.
    hx, _hy, hz = HERO_START
    cars.insert(0, (AVENUES[3] + PARKING, hz + 8, 0, "car_red"))
    out = make_vehicles.parked_cars(cars)
    for k in range(4):
        j = rng.randrange(1, BLOCKS)
        i = rng.randrange(BLOCKS)
        x = round(rng.uniform(AVENUES[i] + AVENUE_W / 2 + CROSSING + 4, AVENUES[i + 1] - AVENUE_W / 2 - CROSSING - 4), 1)
        out.append({"template": "templates/vehicles/%s.json" % BIKES[k % 2], "name": "ParkedBike%d" % k,
                    "position": [x, 0, STREETS[j] - STREET_W / 2 + 1.2], "rotation": [0, 90, 0]})
    # One on the avenue beside the plaza, for the hero to try first.
    out.append({"template": "templates/vehicles/bike_sport_teal.json", "name": "ParkedBike%d" % 4,
                "position": [AVENUES[3] - PARKING, 0, hz + 6], "rotation": [0, 180, 0]})
    return [{"name": "ParkedVehicles", "children": out}]


def pickups(rng):
    """The three guns in a row on the plaza beside where the hero starts, cash beside them, and
    cash on pavements round the city."""
    hx, hy, hz = HERO_START
    x = hx - PAVEMENT
    out = [arsenal.placed("templates/pickups/pistol_pickup.json", "PistolPickup", [x, hy, hz + 4]),
           arsenal.placed("templates/pickups/rifle_pickup.json", "RiflePickup", [x, hy, hz + 6.5]),
           arsenal.placed("templates/pickups/rocket_launcher_pickup.json", "RocketLauncherPickup", [x, hy, hz + 9]),
           arsenal.placed(arsenal.CASH_TEMPLATE, "CashPickup", [x - 1.3, hy, hz + 4])]
    for k in range(8):
        bi, bj = rng.randrange(BLOCKS), rng.randrange(BLOCKS)
        x0, z0, x1, z1 = block_rect(bi, bj)
        p = [round(rng.uniform(x0 + 1, x1 - 1), 1), KERB, round(z0 + PAVEMENT / 2, 1)]
        out.append(arsenal.placed(arsenal.CASH_TEMPLATE, "CashPickup%d" % (k + 2), p))
    return [{"name": "Pickups", "children": out}]


# ----------------------------------------------------------------------------- people

LOOKS = ["casual", "office", "jogger", "elder"]
MAX_PEOPLE, MAX_CARS = 20, 12  # the population manager's caps while the hero is not wanted
TRAFFIC = ["car_sedan_blue", "car_sedan_red", "car_sedan_white", "car_van_yellow"]  # the spawner's


def people(rng):
    """The population manager, and people standing about the plaza, the park and the pavement
    where the hero starts (the pedestrian templates of make_people.py)."""
    hx, _hy, hz = HERO_START
    spots = [(hx - 1.5, hz + 14), (hx - 1.5, hz + 22), (hx - 0.5, hz - 8)]  # clear of its way north
    qx0, qz0, qx1, qz1 = block_rect(*PLAZA)
    for _ in range(3):  # on the plaza, clear of the fountain in its middle
        a = rng.uniform(0, 6.283)
        r = rng.uniform(11, 18)
        spots.append(((qx0 + qx1) / 2 + r * math.cos(a), (qz0 + qz1) / 2 + r * math.sin(a)))
    px0, pz0, px1, pz1 = block_rect(*PARK)
    for _ in range(2):  # on the park's paths
        t = rng.uniform(-18, 18)
        spots.append(((px0 + px1) / 2 + 0.8, (pz0 + pz1) / 2 + t) if rng.random() < 0.5
                     else ((px0 + px1) / 2 + t, (pz0 + pz1) / 2 - 0.8))
    folks = [(LOOKS[k % len(LOOKS)], round(x, 2), round(z, 2), rng.randrange(0, 360, 15))
             for k, (x, z) in enumerate(spots)]
    objects = population.district("camera", folks, [], max_people=MAX_PEOPLE, max_cars=MAX_CARS)
    population.add_spawner(objects, LOOKS, TRAFFIC)
    make_police.add_wanted_level(objects)
    make_police_car.add_police_cars(objects, from_star=1)  # a police car from the first star
    for o in objects:  # on the kerb, not the road's level
        for child in o.get("children", []):
            child["position"][1] = KERB
    return [o for o in objects if o.get("children") != []]


# ----------------------------------------------------------------------------- the scene

HERO_START = [AVENUES[3] - AVENUE_W / 2 - PAVEMENT / 2, KERB, STREETS[2] + STREET_W / 2 + 12]


def minimap_layout(footprints):
    """The street layout the HUD's minimap draws, as [x0, z0, x1, z1] rectangles in metres."""
    def rect(x0, z0, x1, z1):
        return r3([x0, z0, x1, z1])

    roads_ = [rect(x - AVENUE_W / 2, STREETS[0] - STREET_W / 2, x + AVENUE_W / 2, STREETS[-1] + STREET_W / 2)
              for x in AVENUES]
    roads_ += [rect(AVENUES[0] - AVENUE_W / 2, z - STREET_W / 2, AVENUES[-1] + AVENUE_W / 2, z + STREET_W / 2)
               for z in STREETS]
    blocks = [rect(*block_rect(bi, bj)) for bi in range(BLOCKS) for bj in range(BLOCKS)]
    px0, pz0, px1, pz1 = block_rect(*PARK)
    parks = [rect(px0 + PAVEMENT, pz0 + PAVEMENT, px1 - PAVEMENT, pz1 - PAVEMENT)]
    qx0, qz0, qx1, qz1 = block_rect(*PLAZA)
    plazas = [rect(qx0 + PAVEMENT, qz0 + PAVEMENT, qx1 - PAVEMENT, qz1 - PAVEMENT)]
    return {"worldMin": r3(list(CITY_MIN)), "worldMax": r3(list(CITY_MAX)), "roads": roads_, "pavements": blocks,
            "parks": parks, "plazas": plazas, "buildings": [rect(*f) for f in footprints]}


def write_scene(seed):
    rng = random.Random(seed)
    meshes = Meshes()
    blocks, footprints = city_blocks(rng, meshes)
    road_objects = roads(meshes)
    edge = outskirts(meshes)
    hx, hy, hz = HERO_START
    # The fog closes the view some 300 m out, and nothing beyond it is drawn: along an avenue
    # the far end of the city fades rather than costing every frame.
    objects = [scenery.camera_rig([hx, hy + 2.8, hz - 4.5], far_clip=320)] + scenery.managers()
    objects += scenery.daylight(shadow_distance=60, fog_start=70, fog_end=300)
    objects += scenery.heroes([[hx, hy, hz], [hx - 2.5, hy, hz - 3], [hx + 2.5, hy, hz - 3]])
    objects.append({"name": "Roads", "children": road_objects})
    objects.append({"name": "Blocks", "children": blocks})
    objects.append({"name": "Outskirts", "children": edge})
    objects += road_graph()
    objects += parked_vehicles(rng)
    objects += pickups(rng)
    objects += people(rng)
    objects.append(make_heli.on_a_roof("Helicopter", [c for blk in blocks for c in blk["children"]
                                                      if "Building" in c["name"]], (hx, hz)))
    city_props.add(objects, [c for blk in blocks for c in blk["children"] if "Building" in c["name"]], (hx, hz), seed)
    objects.append({"name": "CityMeshes", "children": meshes.objects(
        shadows_for=set(FACADES) | {"glass", "roof", "metal", "sandstone", "city_statue", "concrete"})})
    (mx, mz), (Mx, Mz) = CITY_MIN, CITY_MAX
    objects.append({"id": "respawn", "name": "RespawnPoint", "position": r3(HERO_START)})
    objects.append({"name": "PlayArea", "components": [{"type": "PlayArea", "fields": {
        "min": r3([mx, -5, mz]), "max": r3([Mx, 600, Mz]),
        "respawnPoint": {"ref": "respawn", "component": "Transform"}}}]})
    objects += scenery.hud_and_menus(hud_overrides=[
        {"object": "minimap", "component": "Minimap", "fields": minimap_layout(footprints)}])
    objects.append(ads_object.timer_ads())
    city_missions.add(objects, [c for blk in blocks for c in blk["children"] if "Building" in c["name"]], HERO_START)
    city_intro.add(objects, write, HERO_START)
    write("scenes/City.json", {"comment": "Seed %d." % seed, "objects": objects})


def write_materials():
    for name, color in MATERIALS.items():
        write("materials/" + name + ".json", {"color": color})


def parse_args(argv):
    seed = SEED
    rest = []
    k = 0
    while k < len(argv):
        if argv[k] == "--seed" and k + 1 < len(argv):
            seed = int(argv[k + 1])
            k += 2
        else:
            rest.append(argv[k])
            k += 1
    return seed, generated.output_folder(rest, CONTENT, "make_city.py [--seed N] [--out DIR]")


def main():
    global OUT
    seed, OUT = parse_args(sys.argv[1:])
    write_materials()
    write_scene(seed)


if __name__ == "__main__":
    main()
