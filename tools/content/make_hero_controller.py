#!/usr/bin/env python3
"""Writes the hero's animator controller (content/animators/hero.json) from the locomotion
controller every human character plays (content/animators/locomotion.json): all of its
parameters, clips and layers, and on top what the hero's abilities need: the glide pose, the
grapple pull, wall crawling from Any State, and a three-blow punch combo in place of the single
punch.

    python3 tools/content/make_hero_controller.py            # rewrites content/animators/hero.json
    python3 tools/content/make_hero_controller.py --out DIR  # writes DIR/animators/hero.json

Change locomotion.json or this file, then run it; a test regenerates it and compares.
"""
import copy
import json
import os
import sys

import generated

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
SOURCE = "animators/locomotion.json"

COMMENT = ("The hero's controller: locomotion plus the abilities. Grapple pose and wall crawling from Any "
           "State, the glide from the air, a three-blow punch combo whose events deal each blow's damage, "
           "and layers 1 (one-handed weapon) and 2 (two-handed and reload, whose reload clip sounds "
           "the gun's reload and refills it).")


def trigger(name):
    return [{"parameter": name, "mode": "Trigger"}]


# The hero's own clips. Bone keys are Euler degrees on top of the bind pose (see
# content/animators/README.md): positive x on the hips or spine leans forward, z rolls the arms out.
HERO_CLIPS = {
    "Glide": {
        "comment": "Gliding: the body leans far forward along the flight, arms spread wide as wings, legs "
                   "trailing together, head raised to look ahead.",
        "length": 1.6, "loop": True,
        "bones": {
            "Hips": [[0, [68, 0, 0]], [0.5, [70, 0, 0]], [1, [68, 0, 0]]],
            "Spine": [[0, [4, 0, 0]]],
            "Chest": [[0, [-4, 0, 0]]],
            "Neck": [[0, [-25, 0, 0]]],
            "Head": [[0, [-30, 0, 0]]],
            "LeftUpperArm": [[0, [-10, 0, -88]], [0.5, [-10, 0, -84]], [1, [-10, 0, -88]]],
            "RightUpperArm": [[0, [-10, 0, 88]], [0.5, [-10, 0, 84]], [1, [-10, 0, 88]]],
            "LeftLowerArm": [[0, [-4, 0, 0]]],
            "RightLowerArm": [[0, [-4, 0, 0]]],
            "LeftUpperLeg": [[0, [6, 0, -5]]],
            "RightUpperLeg": [[0, [6, 0, 5]]],
            "LeftLowerLeg": [[0, [12, 0, 0]]],
            "RightLowerLeg": [[0, [12, 0, 0]]],
            "LeftFoot": [[0, [30, 0, 0]]],
            "RightFoot": [[0, [30, 0, 0]]],
        },
    },
    "GrapplePull": {
        "comment": "Hanging on the line: the right hand reaches up the rope, the legs trail.",
        "length": 0.6, "loop": True,
        "bones": {
            "Spine": [[0, [-8, 0, 0]]], "Chest": [[0, [-5, 0, 0]]], "Head": [[0, [-10, 0, 0]]],
            "RightUpperArm": [[0, [-170, 0, 5]], [0.5, [-165, 0, 8]], [1, [-170, 0, 5]]],
            "RightLowerArm": [[0, [-5, 0, 0]]],
            "LeftUpperArm": [[0, [20, 0, -35]]], "LeftLowerArm": [[0, [-30, 0, 0]]],
            "LeftUpperLeg": [[0, [10, 0, -4]], [0.5, [18, 0, -4]], [1, [10, 0, -4]]],
            "RightUpperLeg": [[0, [18, 0, 4]], [0.5, [10, 0, 4]], [1, [18, 0, 4]]],
            "LeftLowerLeg": [[0, [25, 0, 0]]], "RightLowerLeg": [[0, [35, 0, 0]]],
        },
    },
    "CrawlIdle": {
        "comment": "Clinging to a wall: hands high, knees tucked.",
        "length": 2.0, "loop": True,
        "bones": {
            "Spine": [[0, [12, 0, 0]], [0.5, [14, 0, 0]], [1, [12, 0, 0]]], "Head": [[0, [-25, 0, 0]]],
            "LeftUpperArm": [[0, [-150, 0, -20]]], "RightUpperArm": [[0, [-150, 0, 20]]],
            "LeftLowerArm": [[0, [-40, 0, 0]]], "RightLowerArm": [[0, [-40, 0, 0]]],
            "LeftUpperLeg": [[0, [-45, 0, -15]]], "RightUpperLeg": [[0, [-45, 0, 15]]],
            "LeftLowerLeg": [[0, [70, 0, 0]]], "RightLowerLeg": [[0, [70, 0, 0]]],
        },
    },
    "CrawlMove": {
        "comment": "Crawling: opposite hand and foot reach together; the body is moved by the crawl, not by the clip.",
        "length": 0.8, "loop": True,
        "bones": {
            "Spine": [[0, [12, 0, -4]], [0.5, [12, 0, 4]], [1, [12, 0, -4]]], "Head": [[0, [-25, 0, 0]]],
            "LeftUpperArm": [[0, [-170, 0, -20]], [0.5, [-120, 0, -20]], [1, [-170, 0, -20]]],
            "RightUpperArm": [[0, [-120, 0, 20]], [0.5, [-170, 0, 20]], [1, [-120, 0, 20]]],
            "LeftLowerArm": [[0, [-20, 0, 0]], [0.5, [-60, 0, 0]], [1, [-20, 0, 0]]],
            "RightLowerArm": [[0, [-60, 0, 0]], [0.5, [-20, 0, 0]], [1, [-60, 0, 0]]],
            "LeftUpperLeg": [[0, [-25, 0, -15]], [0.5, [-60, 0, -15]], [1, [-25, 0, -15]]],
            "RightUpperLeg": [[0, [-60, 0, 15]], [0.5, [-25, 0, 15]], [1, [-60, 0, 15]]],
            "LeftLowerLeg": [[0, [40, 0, 0]], [0.5, [90, 0, 0]], [1, [40, 0, 0]]],
            "RightLowerLeg": [[0, [90, 0, 0]], [0.5, [40, 0, 0]], [1, [90, 0, 0]]],
        },
    },
    "Punch1": {
        "comment": "Right jab.",
        "length": 0.5, "loop": False,
        "bones": {
            "Spine": [[0, [0, 0, 0]], [0.4, [5, -20, 0]], [1, [0, 0, 0]]],
            "RightUpperArm": [[0, [-30, 0, 10]], [0.4, [-90, 0, 0]], [1, [-30, 0, 10]]],
            "RightLowerArm": [[0, [-100, 0, 0]], [0.4, [-5, 0, 0]], [1, [-100, 0, 0]]],
            "LeftUpperArm": [[0, [-40, 0, -10]]], "LeftLowerArm": [[0, [-110, 0, 0]]],
        },
        "events": [{"time": 0.4, "function": "ApplyDamageToTarget", "argument": 10}],
    },
    "Punch2": {
        "comment": "Left cross.",
        "length": 0.55, "loop": False,
        "bones": {
            "Spine": [[0, [5, -20, 0]], [0.4, [8, 25, 0]], [1, [0, 0, 0]]],
            "LeftUpperArm": [[0, [-40, 0, -10]], [0.4, [-90, 0, 0]], [1, [-40, 0, -10]]],
            "LeftLowerArm": [[0, [-110, 0, 0]], [0.4, [-5, 0, 0]], [1, [-110, 0, 0]]],
            "RightUpperArm": [[0, [-30, 0, 10]]], "RightLowerArm": [[0, [-100, 0, 0]]],
        },
        "events": [{"time": 0.4, "function": "ApplyDamageToTarget", "argument": 15}],
    },
    "Punch3": {
        "comment": "Rising right uppercut, the heavy finish.",
        "length": 0.8, "loop": False,
        "bones": {
            "Spine": [[0, [8, 25, 0]], [0.3, [15, 20, 0]], [0.45, [-10, -30, 0]], [1, [0, 0, 0]]],
            "RightUpperArm": [[0, [-20, 0, 15]], [0.3, [-10, 0, 20]], [0.45, [-150, 0, 0]], [1, [-30, 0, 10]]],
            "RightLowerArm": [[0, [-110, 0, 0]], [0.3, [-120, 0, 0]], [0.45, [-30, 0, 0]], [1, [-100, 0, 0]]],
            "LeftUpperArm": [[0, [-40, 0, -10]]], "LeftLowerArm": [[0, [-110, 0, 0]]],
            "LeftUpperLeg": [[0, [0, 0, 0]], [0.3, [-10, 0, 0]], [0.45, [5, 0, 0]], [1, [0, 0, 0]]],
            "RightLowerLeg": [[0, [0, 0, 0]], [0.3, [30, 0, 0]], [0.45, [0, 0, 0]]],
        },
        "events": [{"time": 0.45, "function": "ApplyDamageToTarget", "argument": 25}],
    },
    "VehicleStep": {
        "comment": "Stepping to or from a vehicle's seat: a knee lifts over the sill, a hand reaches for the frame.",
        "length": 1.0, "loop": False,
        "bones": {
            "Spine": [[0, [0, 0, 0]], [0.5, [15, 0, 0]], [1, [5, 0, 0]]],
            "LeftUpperArm": [[0, [0, 0, -10]], [0.5, [-70, 0, -15]], [1, [-50, 0, -10]]],
            "LeftLowerArm": [[0, [0, 0, 0]], [0.5, [-30, 0, 0]], [1, [-30, 0, 0]]],
            "RightUpperLeg": [[0, [0, 0, 0]], [0.5, [-60, 0, 5]], [1, [-80, 0, 0]]],
            "RightLowerLeg": [[0, [0, 0, 0]], [0.5, [70, 0, 0]], [1, [85, 0, 0]]],
            "LeftUpperLeg": [[0, [0, 0, 0]], [1, [-40, 0, 0]]],
            "LeftLowerLeg": [[0, [0, 0, 0]], [1, [45, 0, 0]]],
        },
    },
    "SitDrive": {
        "comment": "Seated at the wheel or the handlebars: thighs level, shins down, both hands forward.",
        "length": 1.0, "loop": True,
        "bones": {
            "Spine": [[0, [5, 0, 0]]], "Head": [[0, [-5, 0, 0]]],
            "LeftUpperLeg": [[0, [-85, 0, -4]]], "RightUpperLeg": [[0, [-85, 0, 4]]],
            "LeftLowerLeg": [[0, [85, 0, 0]]], "RightLowerLeg": [[0, [85, 0, 0]]],
            "LeftUpperArm": [[0, [-55, 0, -12]]], "RightUpperArm": [[0, [-55, 0, 12]]],
            "LeftLowerArm": [[0, [-35, 0, 0]]], "RightLowerArm": [[0, [-35, 0, 0]]],
        },
    },
}

HERO_STATES = [
    {"name": "Punch1", "motion": "Punch1", "transitions": [
        {"to": "Punch2", "conditions": trigger("meleeAttack"), "exitTime": 0.55, "duration": 0.1},
        {"to": "Grounded", "exitTime": 0.9, "duration": 0.1}]},
    {"name": "Punch2", "motion": "Punch2", "transitions": [
        {"to": "Punch3", "conditions": trigger("meleeAttack"), "exitTime": 0.55, "duration": 0.1},
        {"to": "Grounded", "exitTime": 0.9, "duration": 0.1}]},
    {"name": "Punch3", "motion": "Punch3", "transitions": [{"to": "Grounded", "exitTime": 0.9, "duration": 0.15}]},
    {"name": "Grapple", "comment": "Pulled along the grapple line.", "motion": "GrapplePull",
     "transitions": [{"to": "Airborne", "conditions": [{"parameter": "grapple", "mode": "IfNot"}], "duration": 0.15}]},
    {"name": "Crawling", "comment": "On a wall; Forward is 0 (hanging) or 1 (crawling).",
     "motion": {"blend": "1D", "parameter": "Forward", "children": [
         {"threshold": 0, "motion": "CrawlIdle"}, {"threshold": 1, "motion": "CrawlMove"}]},
     "transitions": [
         {"to": "Airborne", "conditions": [{"parameter": "isCrawling", "mode": "IfNot"},
                                           {"parameter": "OnGround", "mode": "IfNot"}], "duration": 0.15},
         {"to": "Grounded", "conditions": [{"parameter": "isCrawling", "mode": "IfNot"}], "duration": 0.15}]},
    # Boarding a vehicle (DriveVehicle): each step sets "CarStatus" (1 open the door, 2 get in,
    # 3 pull the door to, 4 sit, 5 get out, 6 shut the door) or "BikeStatus" (1 get on, 2 ride,
    # 3 get off), restarts the state and waits for its normalised time; the flag going down ends it.
    {"name": "Drive Car", "motion": {"blend": "1D", "parameter": "CarStatus", "children": [
        {"threshold": 1, "motion": "VehicleStep"}, {"threshold": 2, "motion": "VehicleStep"},
        {"threshold": 3, "motion": "SitDrive"}, {"threshold": 4, "motion": "SitDrive"},
        {"threshold": 5, "motion": "VehicleStep"}, {"threshold": 6, "motion": "VehicleStep"}]},
     "transitions": [{"to": "Grounded", "conditions": [{"parameter": "DriveCar", "mode": "IfNot"}], "duration": 0.2}]},
    {"name": "Drive Bike", "motion": {"blend": "1D", "parameter": "BikeStatus", "children": [
        {"threshold": 1, "motion": "VehicleStep"}, {"threshold": 2, "motion": "SitDrive"},
        {"threshold": 3, "motion": "VehicleStep"}]},
     "transitions": [{"to": "Grounded", "conditions": [{"parameter": "DriveBike", "mode": "IfNot"}], "duration": 0.2}]},
]

HERO_ANY_STATE = [
    {"to": "Grapple", "conditions": [{"parameter": "grapple", "mode": "If"}], "canTransitionToSelf": False,
     "duration": 0.1},
    {"to": "Crawling", "conditions": [{"parameter": "isCrawling", "mode": "If"}, {"parameter": "grapple", "mode": "IfNot"}],
     "canTransitionToSelf": False, "duration": 0.15},
]

# The hero's reload (layer 2's "Reload", entered while "isReloading" holds): the gun in hand
# sounds its magazine going in early in the clip, and WeaponManager.Reload refills it at the
# clip's own "Reload" event, which then lowers "isReloading" and ends the state.
RELOAD_SOUND = {"time": 0.25, "function": "PlayReloadAudio",
                "argument": {"kind": "AudioClip", "path": "sounds/reload.json"}}

# The combo starts from standing or crouching, before any other way out of those states.
COMBO_FROM = ["Grounded", "Crouching"]


def hero_controller(locomotion):
    hero = copy.deepcopy(locomotion)
    hero["comment"] = COMMENT
    clips = {}
    for name, clip in hero["clips"].items():
        if name == "Punch":  # the single punch gives way to the combo
            continue
        clips[name] = HERO_CLIPS.get(name, clip)
    for name, clip in HERO_CLIPS.items():
        clips.setdefault(name, clip)
    hero["clips"] = clips
    reload = copy.deepcopy(clips["Reload"])
    if not any(e["function"] == "Reload" for e in reload.get("events", [])):
        raise SystemExit("make_hero_controller.py: the reload clip no longer calls Reload")
    reload["events"] = sorted(reload["events"] + [RELOAD_SOUND], key=lambda e: e["time"])
    clips["Reload"] = reload

    for name in ("CarStatus", "BikeStatus"):
        if not any(p["name"] == name for p in hero["parameters"]):
            hero["parameters"].append({"name": name, "type": "Float", "default": 0})
    base = hero["layers"][0]
    states = [s for s in base["states"] if s["name"] != "Punch"]
    for s in states:
        if s["name"] in COMBO_FROM:
            s["transitions"] = [{"to": "Punch1", "conditions": trigger("meleeAttack"), "duration": 0.1}] + \
                s["transitions"]
    base["states"] = states + copy.deepcopy(HERO_STATES)
    base["anyState"] = [t for t in base.get("anyState", []) if t["to"] != "Punch"] + copy.deepcopy(HERO_ANY_STATE)
    names = {s["name"] for s in base["states"]}
    for s in base["states"]:
        for t in s.get("transitions", []):
            if t["to"] not in names:
                raise SystemExit("make_hero_controller.py: state %s leads to unknown %s" % (s["name"], t["to"]))
    return hero


def main():
    out = generated.output_folder(sys.argv[1:], CONTENT, "make_hero_controller.py [--out DIR]")
    with open(os.path.join(CONTENT, SOURCE), encoding="utf-8") as f:
        locomotion = json.load(f)
    generated.write(out, "animators/hero.json", hero_controller(locomotion), "make_hero_controller.py",
                    ["content/" + SOURCE])


if __name__ == "__main__":
    main()
