#!/usr/bin/env python3
"""Writes the traffic's cars and bikes (content/templates/vehicles/car_*.json, bike_*.json) and
their sounds (content/sounds/car_engine.json, bike_engine.json, door_open.json, door_close.json).

A vehicle's root is tagged "Vehicle" on the "Vehicle" layer and carries its body (Rigidbody and
box colliders), the engine's RaycastVehicle with its wheels, the kit's traffic agent
(AIVehicle), its controller (VehicleControl or BikeControl) and its fixtures (CarComponents or
BikeComponents): the seat the driver sits on (SitPoint), a car's door (a hinge at the door's
front edge), and where a character stands to board, a trigger tagged "HandleTrigger". The
wheels are children whose meshes the RaycastVehicle turns; the engine hums on the root's
AudioSource while the vehicle is not parked, the doors sound on two more.

Every template is parked as written: status EmptyOff, not driven. The district places them
as parked cars; traffic sets the status to AI and `driving` when it sends one off.

    python3 tools/content/make_vehicles.py            # rewrites them under content/
    python3 tools/content/make_vehicles.py --out DIR  # writes them under DIR (the regeneration test)
"""
import os
import sys

import generated
import wrecks
from scenery import mat, visual

TOOL = "make_vehicles.py"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

# The layers a wheel stands on and the traffic looks out for.
GROUND = ["Default", "Ground", "Impact", "Vehicle"]
OBSTACLES = ["Vehicle", "NPC", "Player"]  # what moves: street furniture is off the road

# A seated character's hips stand this far above its root (content/animators/humanoid_skeleton.json),
# and a car's cushion top is this high: low enough that a seated driver's head stays under the
# lowest roof (the sedan's, 1.67 m), high enough that the feet stay up in the footwell.
HIPS = 1.0
SEAT_TOP = 0.84

# Cars: (template, body, paint). Body: (width, body height, length, cabin height, cabin length,
# cabin offset back, wheel radius, wheel base half, track half, mass kg).
SEDAN = {"width": 1.8, "height": 0.7, "length": 4.2, "cabin": 0.55, "cabin_length": 2.2, "cabin_back": 0.2,
         "wheel": 0.33, "base": 1.35, "track": 0.85, "mass": 1200, "motor": 3200, "speed": 10}
VAN = {"width": 2.0, "height": 1.1, "length": 4.8, "cabin": 0.9, "cabin_length": 3.4, "cabin_back": 0.5,
       "wheel": 0.36, "base": 1.6, "track": 0.92, "mass": 1900, "motor": 4500, "speed": 8.5}
CARS = [("car_sedan_red", SEDAN, "car_red"), ("car_sedan_blue", SEDAN, "car_blue"),
        ("car_sedan_white", SEDAN, "car_white"), ("car_van_yellow", VAN, "car_yellow")]
BIKES = [("bike_sport_teal", "teal"), ("bike_sport_black", "hero_black"), ("bike_sport_red", "car_red")]

SPRING_REST = 0.3
SPRING_STIFFNESS = 30.0
# The springs give g / (wheels × stiffness) under the body's weight. A wheel's centre at rest
# length sits that much less than its radius above the origin, so that once the body has sunk
# onto its springs the origin is on the ground.
G = 9.81


def r3(v):
    return [round(x, 4) for x in v]


def wheel(name, pos, radius, width):
    return {"id": name, **visual(name, "cylinder", "tyre", r3(pos), r3([radius * 2, width, radius * 2]), rot=[0, 0, 90])}


def sound(name, clip, loop=False, play=False, volume=1.0):
    return {"id": name, "name": name,
            "components": [{"type": "AudioSource", "fields": {"clip": clip, "loop": loop, "playOnAwake": play,
                                                              "volume": volume, "spatialBlend": 1}}]}


def handle_trigger(pos, size):
    return {"id": "handle", "name": "HandleTrigger", "tag": "HandleTrigger", "layer": "Trigger", "position": r3(pos),
            "components": [{"type": "BoxCollider", "fields": {"size": r3(size), "isTrigger": True}}]}


def raycast_vehicle(wheels, radius, extra=None):
    fields = {"wheels": [{"wheel": {"ref": wid, "component": "Transform"}, "position": r3(pos), "radius": radius,
                          "suspensionRestLength": SPRING_REST, "suspensionStiffness": SPRING_STIFFNESS,
                          "frictionSlip": fs, "rollInfluence": roll, "steered": steered, "powered": powered}
                         for wid, pos, steered, powered, fs, roll in wheels],
              "groundLayers": GROUND}
    fields.update(extra or {})
    return {"type": "RaycastVehicle", "fields": fields}


def agent(speed):
    return {"type": "AIVehicle", "fields": {"vehicleStatus": "EmptyOff", "maxSpeed": speed, "laneOffset": 0,
                                            "nodeReachDistance": 3.5, "lookAhead": 14, "followGap": 3.5,
                                            "obstacleLayers": OBSTACLES}}


def camera_view(distance, height, angle):
    return {"cameraViews": [{"ref": "view", "component": "Transform"}], "distance": distance, "height": height,
            "Angle": angle}


def car(name, b, paint):
    w, h, length, r = b["width"], b["height"], b["length"], b["wheel"]
    sag = G / (4 * SPRING_STIFFNESS)
    wy = r - sag
    bottom = 0.42
    top = bottom + h
    cabin_z = -b["cabin_back"]
    wheels = [("wheelFL", [-b["track"], wy, b["base"]], True, False), ("wheelFR", [b["track"], wy, b["base"]], True, False),
              ("wheelRL", [-b["track"], wy, -b["base"]], False, True), ("wheelRR", [b["track"], wy, -b["base"]], False, True)]
    door_front = cabin_z + b["cabin_length"] / 2 - 0.1
    door = {"id": "door", "name": "Door", "position": r3([-w / 2, bottom + h / 2, door_front]),
            "children": [visual("Panel", "box", paint, r3([-0.03, 0.25, -0.55]), r3([0.06, h + 0.5, 1.1]))]}
    children = [
        visual("Body", "box", paint, r3([0, bottom + h / 2, 0]), r3([w, h, length])),
        visual("Cabin", "box", paint, r3([0, top + b["cabin"] / 2, cabin_z]), r3([w - 0.2, b["cabin"], b["cabin_length"]])),
        visual("Glass", "box", "glass", r3([0, top + b["cabin"] / 2, cabin_z]),
               r3([w - 0.16, b["cabin"] * 0.72, b["cabin_length"] - 0.2]), shadows=False),
        visual("Bumper", "box", "metal", r3([0, bottom + 0.12, length / 2]), r3([w + 0.04, 0.18, 0.12])),
        visual("BumperRear", "box", "metal", r3([0, bottom + 0.12, -length / 2]), r3([w + 0.04, 0.18, 0.12])),
        door,
        {"id": "seat", "name": "Seat", "position": r3([-w / 4, SEAT_TOP - 0.06, cabin_z]),
         "children": [visual("Cushion", "box", "hero_black", [0, 0, 0], [0.5, 0.12, 0.5])]},
        # The driver's root goes to the sit point: its hips (HIPS above the root) on the cushion.
        {"id": "sit", "name": "SitPoint", "position": r3([-w / 4, SEAT_TOP - HIPS, cabin_z + 0.1])},
        handle_trigger([-w / 2 - 0.6, 0.9, door_front - 0.6], [1.0, 1.8, 1.4]),
        {"id": "view", "name": "CameraView", "position": r3([0, top + 1.8, -length / 2 - 4.5]), "rotation": [12, 0, 0]},
        sound("DoorOpenSound", "sounds/door_open.json"),
        sound("DoorCloseSound", "sounds/door_close.json"),
    ] + [wheel(wid, pos, r, 0.24) for wid, pos, _s, _p in wheels]
    root = {
        "id": "car", "name": name, "tag": "Vehicle", "layer": "Vehicle",
        "components": [
            {"type": "BoxCollider", "fields": {"size": r3([w, h, length]), "center": r3([0, bottom + h / 2, 0])}},
            {"type": "BoxCollider", "fields": {"size": r3([w - 0.2, b["cabin"], b["cabin_length"]]),
                                               "center": r3([0, top + b["cabin"] / 2, cabin_z])}},
            {"type": "Rigidbody", "fields": {"mass": b["mass"], "drag": 0.05, "angularDrag": 0.5}},
            raycast_vehicle([(wid, pos, s, p, 2.2, 0.1) for wid, pos, s, p in wheels], r),
            {"type": "AudioSource", "fields": {"clip": "sounds/car_engine.json", "loop": True, "playOnAwake": False,
                                               "volume": 0.5, "spatialBlend": 1}},
            agent(b["speed"]),
            {"type": "VehicleControl", "fields": {
                "maxSteerAngle": 32, "motorForce": b["motor"], "brakeForce": b["mass"] * 6, "topSpeed": 25,
                "engineSound": {"ref": "car", "component": "AudioSource"},
                "carSounds": {"openDoor": {"ref": "DoorOpenSound", "component": "AudioSource"},
                              "closeDoor": {"ref": "DoorCloseSound", "component": "AudioSource"}}}},
            {"type": "CarComponents", "fields": {
                "handleTrigger": {"ref": "handle", "component": "Transform"},
                "door": {"ref": "door", "component": "Transform"},
                "sitPoint": {"ref": "sit", "component": "Transform"},
                "driver": None, "cameraViewSetting": camera_view(6.5, 2.2, 10), "driving": False}},
        ],
        "children": children,
    }
    wrecks.burnable(root, ["Body", "Cabin", "Panel"], 100, r3([0, top + 0.1, length / 2 - 0.8]))
    return {"comment": "A car for the streets: parked as written (EmptyOff, not driven).", "objects": [root]}


def bike(name, paint):
    r, base, mass = 0.33, 0.72, 220
    sag = G / (2 * 40.0)
    wy = r - sag
    wheels = [("wheelF", [0, wy, base], True, False), ("wheelR", [0, wy, -base], False, True)]
    children = [
        visual("Frame", "box", paint, [0, 0.75, 0], [0.3, 0.35, 1.3]),
        visual("Tank", "box", paint, [0, 0.98, 0.25], [0.34, 0.2, 0.5]),
        visual("Fork", "box", "metal", [0, 0.78, base - 0.05], [0.08, 0.7, 0.08], rot=[-20, 0, 0]),
        visual("Handlebar", "box", "metal", [0, 1.12, base - 0.2], [0.7, 0.05, 0.05]),
        {"id": "seat", "name": "Seat", "position": [0, 1.0, -0.25],
         "children": [visual("Cushion", "box", "hero_black", [0, 0, 0], [0.3, 0.08, 0.6])]},
        {"id": "sit", "name": "SitPoint", "position": [0, 1.04 - HIPS, -0.2]},  # hips on the cushion's top
        handle_trigger([-0.8, 0.9, 0], [1.0, 1.8, 1.4]),
        {"id": "view", "name": "CameraView", "position": [0, 2.6, -5], "rotation": [12, 0, 0]},
    ] + [wheel(wid, pos, r, 0.14) for wid, pos, _s, _p in wheels]
    root = {
        "id": "bike", "name": name, "tag": "Vehicle", "layer": "Vehicle",
        "components": [
            {"type": "BoxCollider", "fields": {"size": [0.35, 0.6, 1.7], "center": [0, 0.8, 0]}},
            {"type": "Rigidbody", "fields": {"mass": mass, "drag": 0.05, "angularDrag": 0.5}},
            raycast_vehicle([(wid, pos, s, p, 2.5, 0.05) for wid, pos, s, p in wheels], r,
                            {"uprightStrength": 200, "uprightDamping": 30, "maxLean": 30}),
            {"type": "AudioSource", "fields": {"clip": "sounds/bike_engine.json", "loop": True, "playOnAwake": False,
                                               "volume": 0.45, "spatialBlend": 1}},
            agent(9),
            {"type": "BikeControl", "fields": {
                "maxSteerAngle": 20, "motorForce": 900, "brakeForce": mass * 6, "topSpeed": 22,
                "engineSound": {"ref": "bike", "component": "AudioSource"}}},
            {"type": "BikeComponents", "fields": {
                "handleTrigger": {"ref": "handle", "component": "Transform"},
                "sitPoint": {"ref": "sit", "component": "Transform"},
                "driver": None, "cameraViewSetting": camera_view(5, 2, 10), "driving": False}},
        ],
        "children": children,
    }
    # The wheels' radius and springs differ from the car's: stiffer, two of them carry it all.
    for w in root["components"][2]["fields"]["wheels"]:
        w["suspensionStiffness"] = 40
    wrecks.burnable(root, ["Frame", "Tank"], 60, [0, 1.0, 0.3])
    return {"comment": "A bike for the streets: parked as written (EmptyOff, not ridden).", "objects": [root]}


# Engine hums and doors, as sound recipes.
SOUNDS = {
    "car_engine": {"name": "car engine", "length": 1.0, "gain": 0.9, "seed": 31,
                   "loop": {"start": 0, "end": 1.0, "crossfade": 0.05},
                   "layers": [{"wave": "saw", "frequency": 55, "gain": 0.35, "tremolo": {"rate": 24, "depth": 0.5},
                               "filters": [{"type": "lowpass", "cutoff": 320, "q": 0.8}]},
                              {"wave": "noise", "gain": 0.3, "filters": [{"type": "lowpass", "cutoff": 220}]}]},
    "bike_engine": {"name": "bike engine", "length": 1.0, "gain": 0.8, "seed": 37,
                    "loop": {"start": 0, "end": 1.0, "crossfade": 0.05},
                    "layers": [{"wave": "square", "frequency": 82, "gain": 0.2, "tremolo": {"rate": 36, "depth": 0.6},
                                "filters": [{"type": "lowpass", "cutoff": 600, "q": 0.9}]},
                               {"wave": "noise", "gain": 0.2, "filters": [{"type": "lowpass", "cutoff": 400}]}]},
    "door_open": {"name": "door open", "length": 0.25, "gain": 0.8,
                  "layers": [{"wave": "noise", "gain": 0.6, "envelope": {"attack": 0.002, "decay": 0.2, "sustain": 0,
                                                                         "curve": 2},
                              "filters": [{"type": "bandpass", "cutoff": 900, "q": 1.5}]},
                             {"wave": "square", "frequency": 320, "sweep": {"to": 180}, "gain": 0.15,
                              "envelope": {"decay": 0.08, "sustain": 0, "curve": 3}}]},
    "door_close": {"name": "door close", "length": 0.3, "gain": 1.0,
                   "layers": [{"wave": "noise", "gain": 0.8, "envelope": {"attack": 0.001, "decay": 0.12, "sustain": 0,
                                                                          "curve": 3},
                               "filters": [{"type": "lowpass", "cutoff": 500}]},
                              {"wave": "sine", "frequency": 70, "sweep": {"to": 45}, "gain": 0.5,
                               "envelope": {"decay": 0.2, "sustain": 0, "curve": 2}}]},
}


# The paint of a parked car in a layout, and the template that has it.
LOOK_OF_PAINT = {"car_red": "car_sedan_red", "car_blue": "car_sedan_blue", "car_white": "car_sedan_white",
                 "car_yellow": "car_van_yellow"}


def parked_cars(cars):
    """For the tools that lay out scenes: a parked car (status EmptyOff, not driven, as the
    templates are written) per (x, z, yaw degrees, paint) of `cars`, named ParkedCar0, 1, ..."""
    return [{"template": "templates/vehicles/%s.json" % LOOK_OF_PAINT[paint], "name": "ParkedCar%d" % k,
             "position": [x, 0, z], "rotation": [0, yaw, 0]}
            for k, (x, z, yaw, paint) in enumerate(cars)]


def main(argv):
    out = generated.output_folder(argv, CONTENT, "make_vehicles.py [--out DIR]")
    for key, recipe in SOUNDS.items():
        generated.write(out, "sounds/%s.json" % key, recipe, TOOL)
    for name, body, paint in CARS:
        mat(paint)
        generated.write(out, "templates/vehicles/%s.json" % name, car(name, body, paint), TOOL)
    for name, paint in BIKES:
        mat(paint)
        generated.write(out, "templates/vehicles/%s.json" % name, bike(name, paint), TOOL)


if __name__ == "__main__":
    main(sys.argv[1:])
