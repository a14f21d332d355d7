#!/usr/bin/env python3
"""Writes the police car the wanted level sends after the hero (content/templates/vehicles/
police_car.json) and the paint and lamps it wears (content/materials/police_*.json).

The police car is a sedan of make_vehicles.py in the police's paint, with a light bar whose red
and blue lamps flash in turn (SirenLights), the siren looping on the traffic agent's horn, the
CopVehicleAI that places it on the road graph at the far end of a path from the hero and stops
it near the hero, and its officer: a patrol officer of make_police.py standing in the car's
handle trigger, whose DriveVehicle boards at once (its `drive` is set when it starts) and gets
out when the car has stopped. The car counts among the police (DistanceCleanup, `cop`).

For the tools that lay out scenes (one call each in make_city.py and make_sandbox.py):

    add_police_cars(objects, from_star=1)  # the dispatch lists the police car, every star from the
                                           # first keeping one at least; the path finder
    add_police_cars(objects, ring=True)    # the table as it is, and a ring road round the district's block
                                           # (ring_road: one lane, clear of its parked cars)

    python3 tools/content/make_police_car.py            # rewrites the files under content/
    python3 tools/content/make_police_car.py --out DIR  # writes them under DIR instead
"""
import copy
import os
import sys

import generated
import make_vehicles
import scenery
from scenery import find_named, visual

TOOL = "make_police_car.py"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

TEMPLATE = "templates/vehicles/police_car.json"
SIREN = "sounds/siren.json"
OFFICER = "templates/people/officer_patrol.json"

MATERIALS = {
    "police_navy": {"color": [0.08, 0.11, 0.24, 1]},
    "police_lightbar": {"color": [0.12, 0.12, 0.13, 1]},
    # The lamps shine whatever the light: unlit.
    "police_lamp_red": {"color": [1.0, 0.08, 0.06, 1], "unlit": True},
    "police_lamp_blue": {"color": [0.1, 0.3, 1.0, 1], "unlit": True},
}

# Faster than the traffic, and it does not wait for it as long.
TOP_SPEED = 13
# Metres from the view beyond which the car and its officer are cleaned up: a path reaches some
# 180 m out, and the car is made at its far end.
CLEAR_DISTANCE = 250
FLASH = 0.25  # seconds each pair of lamps is lit

# The path finder of a scene: the first search's radius, steps of a walk (a road's three nodes
# and a junction are four), what it searches.
NODE_SEARCH_RADIUS = 20
PATH_LENGTH = 12


def police_car():
    """The police car template: a sedan in police paint with the lamps, the siren, its route and
    its officer at the handle trigger."""
    scenery.know_materials(MATERIALS)
    doc = make_vehicles.car("PoliceCar", make_vehicles.SEDAN, "police_navy")
    root = copy.deepcopy(doc["objects"][0])
    b = make_vehicles.SEDAN
    roof = 0.42 + b["height"] + b["cabin"]
    cabin_z = -b["cabin_back"]
    lamps = [("LampRedLeft", "police_lamp_red", -0.45), ("LampBlueRight", "police_lamp_blue", 0.45),
             ("LampRedRight", "police_lamp_red", 0.15), ("LampBlueLeft", "police_lamp_blue", -0.15)]
    bar = {"name": "LightBar", "position": [0, roof + 0.06, cabin_z + 0.2],
           "children": [visual("Bar", "box", "police_lightbar", [0, 0, 0], [1.3, 0.1, 0.28])] +
           [dict(visual(name, "box", material, [x, 0.09, 0], [0.28, 0.1, 0.24], shadows=False),
                 id="lamp" + name) for name, material, x in lamps]}
    siren = {"id": "siren", "name": "Siren", "position": [0, roof, 0], "components": [
        {"type": "AudioSource", "fields": {"clip": SIREN, "loop": True, "playOnAwake": False, "volume": 0.6,
                                           "spatialBlend": 1}}]}
    handle = find_named(root, "HandleTrigger")
    officer = {"id": "officer", "template": OFFICER, "name": "Officer",
               "position": [handle["position"][0], 0.02, handle["position"][2]], "rotation": [0, 90, 0],
               "overrides": [{"component": "DistanceCleanup", "fields": {"clearDistance": CLEAR_DISTANCE}}]}
    root["children"] += [bar, siren, officer]
    for c in root["components"]:
        if c["type"] == "AIVehicle":
            c["fields"]["maxSpeed"] = TOP_SPEED
            c["fields"]["horn"] = {"ref": "siren", "component": "AudioSource"}
    root["components"] += [
        {"type": "CopVehicleAI", "fields": {"driver": {"ref": "officer", "component": "Transform"}}},
        {"type": "SirenLights", "fields": {"lamps": [{"ref": "lamp" + name} for name, _m, _x in lamps],
                                           "interval": FLASH}},
        {"type": "DistanceCleanup", "fields": {"clearDistance": CLEAR_DISTANCE, "myRoot": {"ref": "car"},
                                               "myBody": {"ref": "wreckBody", "component": "MeshRenderer"},
                                               "vehicle": True, "cop": True}},
    ]
    return {"comment": "A police car: placed on the road graph near the hero when it is made, its officer "
                       "boarding at once.", "objects": [root]}


def path_finding():
    return {"id": "pathFinding", "name": "PathFinding", "components": [{"type": "PathFinding", "fields": {
        "nodeDetectionRadius": NODE_SEARCH_RADIUS, "pathLength": PATH_LENGTH, "nodeLayer": ["Node"]}}]}


# The district's ring road: one lane round the block, along the outer side of its streets
# (make_sandbox.py's, 6 m wide at x = -12, 12 and z = -17, 53), clear of the cars parked on
# their inner side: its corners (x, z), a node every 10 m or so.
RING = [(-13, -18.5), (13, -18.5), (13, 51.5), (-13, 51.5)]
RING_SPACING = 10
RING_CHAMFER = 6  # metres of each side cut off at a corner, so that the car takes it at speed


def ring_road(corners=RING, spacing=RING_SPACING, chamfer=RING_CHAMFER):
    """A closed lane of nodes round `corners` (its corners cut), nextNode going round in their
    order; no junctions."""
    def lerp(a, b, t):
        return (a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t)

    points = []
    for k, a in enumerate(corners):
        b = corners[(k + 1) % len(corners)]
        length = ((b[0] - a[0]) ** 2 + (b[1] - a[1]) ** 2) ** 0.5
        start, end = lerp(a, b, chamfer / length), lerp(a, b, 1 - chamfer / length)
        steps = max(1, int(round((length - 2 * chamfer) / spacing)))
        for n in range(steps + 1):
            x, z = lerp(start, end, n / steps)
            points.append([round(x, 3), 0.5, round(z, 3)])
    ids = ["ring%d" % k for k in range(len(points))]
    nodes = [{"id": nid, "name": "Node_" + nid, "layer": "Node", "position": pos, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.75, "isTrigger": True}},
        {"type": "Node", "fields": {"previousNode": {"ref": ids[k - 1], "component": "Transform"},
                                    "nextNode": {"ref": ids[(k + 1) % len(ids)], "component": "Transform"}}}]}
             for k, (nid, pos) in enumerate(zip(ids, points))]
    return {"name": "RingRoad", "children": nodes}


def add_police_cars(objects, ring=False, from_star=None):
    """The wanted level among `objects` sends the police car (from the star `from_star` on, one at
    least); the scene gets its path finder (and, with `ring`, the district's ring road for the
    car to drive)."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "WantedLevelManager":
                c["fields"]["copVehicles"] = [TEMPLATE]
                if from_star:
                    for row in c["fields"]["wantedLevelData"][from_star - 1:]:
                        row["numberOfCopVehicles"] = max(row["numberOfCopVehicles"], 1)
                objects.append(path_finding())
                if ring:
                    objects.append(ring_road())
                return
    raise ValueError("no wanted level to send police cars")


def main(argv):
    out = generated.output_folder(argv, CONTENT, TOOL + " [--out DIR]")
    for name, doc in MATERIALS.items():
        generated.write(out, "materials/%s.json" % name, doc, TOOL)
    generated.write(out, TEMPLATE, police_car(), TOOL)


if __name__ == "__main__":
    main(sys.argv[1:])
