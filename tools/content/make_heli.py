#!/usr/bin/env python3
"""Writes the helicopter (content/templates/vehicles/helicopter.json).

The root is the flying body: box colliders for the cabin, the tail boom and the skids, a
Rigidbody, the rotor sound (an AudioSource looping sounds/rotor_loop.json, driven by
HeliAudioManager), the rotor spinner (Rotator, with the main and the tail rotor as its fans),
the mover (Movement) and the pilot's input (HeliControls, engine off as written). The visible
body is the child "HeliBody", which Movement tilts with the stick; the rotors sit on it and
tilt with it. Like a car it carries the kit's fixtures (CarComponents): a door on a hinge at
its front edge, the seat (SitPoint), where a character stands to board (a trigger tagged
"HandleTrigger") and the view the vehicle camera takes.

    python3 tools/content/make_heli.py            # rewrites it under content/
    python3 tools/content/make_heli.py --out DIR  # writes it under DIR (the regeneration test)
"""
import os
import sys

import generated
from scenery import mat, roof_of, visual

TOOL = "make_heli.py"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
TEMPLATE = "templates/vehicles/helicopter.json"

PAINT = "steel_blue"
SKID_Y = 0.1       # the skids' centre above the origin: the origin is on the ground when parked
CABIN = [2.0, 1.7, 3.6]  # width, height, length
CABIN_Y = 1.35
MAST_Y = 2.55      # where the main rotor turns, above the origin
TAIL_Z = -5.6      # the tail rotor's hub


def ref(oid, component="Transform"):
    return {"ref": oid, "component": component}


def blades(prefix, count, length, width, material):
    """Rotor blades about a hub, in the hub's XZ plane."""
    out = [visual(prefix + "Hub", "cylinder", "metal", [0, 0, 0], [0.3, 0.2, 0.3])]
    for k in range(count):
        out.append({"name": "%sBlade%d" % (prefix, k), "rotation": [0, 360.0 * k / count, 0],
                    "children": [visual("Blade", "box", material, [0, 0, length / 2], [width, 0.05, length],
                                        shadows=False)]})
    return out


def helicopter():
    w, h, length = CABIN
    door_front = 0.6
    body = [
        visual("Cabin", "box", PAINT, [0, CABIN_Y, 0], [w, h, length]),
        visual("Nose", "box", PAINT, [0, CABIN_Y - 0.2, length / 2 + 0.35], [w - 0.4, h - 0.6, 0.7]),
        visual("Windscreen", "box", "glass", [0, CABIN_Y + 0.25, length / 2 + 0.05], [w - 0.2, 0.8, 0.3], shadows=False),
        visual("SideWindowR", "box", "glass", [w / 2 + 0.01, CABIN_Y + 0.3, 0.4], [0.04, 0.6, 1.6], shadows=False),
        visual("TailBoom", "box", PAINT, [0, CABIN_Y + 0.35, -3.4], [0.45, 0.45, 3.6]),
        visual("Fin", "box", PAINT, [0, CABIN_Y + 0.95, TAIL_Z + 0.2], [0.12, 1.2, 0.8]),
        visual("Mast", "cylinder", "metal", [0, MAST_Y - 0.3, 0.1], [0.25, 0.5, 0.25]),
        visual("SkidL", "box", "metal", [-0.85, SKID_Y, 0], [0.12, 0.12, 3.4]),
        visual("SkidR", "box", "metal", [0.85, SKID_Y, 0], [0.12, 0.12, 3.4]),
        visual("StrutFL", "box", "metal", [-0.75, 0.35, 0.9], [0.08, 0.5, 0.08]),
        visual("StrutFR", "box", "metal", [0.75, 0.35, 0.9], [0.08, 0.5, 0.08]),
        visual("StrutRL", "box", "metal", [-0.75, 0.35, -0.9], [0.08, 0.5, 0.08]),
        visual("StrutRR", "box", "metal", [0.75, 0.35, -0.9], [0.08, 0.5, 0.08]),
        {"id": "mainRotor", "name": "MainRotor", "position": [0, MAST_Y, 0.1],
         "children": blades("Main", 4, 4.6, 0.32, "hero_black")},
        {"id": "tailRotor", "name": "TailRotor", "position": [0.3, CABIN_Y + 0.95, TAIL_Z], "rotation": [0, 0, 90],
         "children": blades("Tail", 2, 0.75, 0.14, "hero_black")},
        {"id": "door", "name": "Door", "position": [-w / 2, CABIN_Y, door_front],
         "children": [visual("Panel", "box", PAINT, [-0.03, 0, -0.6], [0.06, h - 0.2, 1.2]),
                      visual("DoorWindow", "box", "glass", [-0.05, 0.3, -0.6], [0.04, 0.6, 0.9], shadows=False)]},
        {"id": "seat", "name": "Seat", "position": [-0.45, CABIN_Y - 0.45, 0.2],
         "children": [visual("Cushion", "box", "hero_black", [0, 0, 0], [0.55, 0.12, 0.55])]},
    ]
    children = [
        {"id": "heliBody", "name": "HeliBody", "children": body},
        {"id": "sit", "name": "SitPoint", "position": [-0.45, CABIN_Y - 0.55, 0.3]},
        {"id": "handle", "name": "HandleTrigger", "tag": "HandleTrigger", "layer": "Trigger",
         "position": [-w / 2 - 0.7, 0.9, door_front - 0.6],
         "components": [{"type": "BoxCollider", "fields": {"size": [1.2, 1.8, 1.6], "isTrigger": True}}]},
        {"id": "view", "name": "CameraView", "position": [0, 4.5, -11], "rotation": [15, 0, 0]},
    ]
    root = {
        "id": "heli", "name": "Helicopter", "tag": "Vehicle", "layer": "Vehicle",
        "components": [
            {"type": "BoxCollider", "fields": {"size": [w, h, length + 0.6], "center": [0, CABIN_Y, 0.3]}},
            {"type": "BoxCollider", "fields": {"size": [0.5, 0.5, 3.6], "center": [0, CABIN_Y + 0.35, -3.4]}},
            {"type": "BoxCollider", "fields": {"size": [1.9, 0.2, 3.4], "center": [0, SKID_Y, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 1500, "drag": 0.1, "angularDrag": 0.5}},
            {"type": "AudioSource", "fields": {"loop": True, "playOnAwake": False, "volume": 0.7, "spatialBlend": 1,
                                               "minDistance": 4, "maxDistance": 120}},
            {"type": "HeliAudioManager", "fields": {"onPitch": 1, "movingPitch": 1.25, "offPitch": 0,
                                                    "pitchSmoothness": 0.5, "audioClip": "sounds/rotor_loop.json"}},
            {"type": "Rotator", "fields": {"fans": [{"fan": ref("mainRotor"), "rotationDirection": [0, 1, 0]},
                                                    {"fan": ref("tailRotor"), "rotationDirection": [0, 2, 0]}],
                                           "isTimeLine": False}},
            {"type": "Movement", "fields": {"movementSpeed": 14, "movementSmoothness": 0.9, "movementAngle": 30,
                                            "yRotationSpeed": 50, "moveOnPercentage": 0.6, "upDownSpeed": 7,
                                            "upDownSmoothness": 0.7, "fanRotationSpeed": 30,
                                            "bodyTransform": ref("heliBody")}},
            {"type": "HeliControls", "fields": {"engineEnabled": False}},
            {"type": "CarComponents", "fields": {
                "handleTrigger": ref("handle"), "door": ref("door"), "sitPoint": ref("sit"), "driver": None,
                "cameraViewSetting": {"cameraViews": [ref("view")], "distance": 11, "height": 4.5, "Angle": 15},
                "driving": False}},
        ],
        "children": children,
    }
    return {"comment": "The helicopter: parked as written (engine off, rotor still).", "objects": [root]}


def placed(name, position, yaw=0):
    """For the tools that lay out scenes: a parked helicopter standing at `position`."""
    return {"template": TEMPLATE, "name": name, "position": position, "rotation": [0, yaw, 0]}


def on_a_roof(name, buildings, near, clear=14, highest=30):
    """For the tools that lay out scenes: a parked helicopter on the flat roof nearest `near`
    (x, z) of the building objects in `buildings` (their first component a BoxCollider that
    spans the whole building) that is at least `clear` metres across both ways and at most
    `highest` metres up. It stands west of the roof's centre, clear of a rooftop unit, nose north."""
    best = None
    for b in buildings:
        (x, top, z), size = roof_of(b)
        if min(size[0], size[2]) < clear or top > highest:
            continue
        d2 = (x - near[0]) ** 2 + (z - near[1]) ** 2
        if best is None or d2 < best[0]:
            best = (d2, [round(x - size[0] * 0.2, 3), round(top, 3), round(z, 3)])
    if best is None:
        raise ValueError("no roof %g m across and at most %g m up for the helicopter" % (clear, highest))
    return placed(name, best[1])


def main(argv):
    out = generated.output_folder(argv, CONTENT, "make_heli.py [--out DIR]")
    for m in (PAINT, "glass", "metal", "hero_black"):
        mat(m)
    generated.write(out, TEMPLATE, helicopter(), TOOL)


if __name__ == "__main__":
    main(sys.argv[1:])
