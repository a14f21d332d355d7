#!/usr/bin/env python3
"""Writes the pickups that lie in the streets: one per gun the hero can pick up
(content/templates/pickups/{pistol,rifle,rocket_launcher}_pickup.json) and the cash pickup
(content/templates/pickups/cash_pickup.json, tagged "CashPickup"), with their materials
(content/materials/pickup_*.json).

A weapon pickup is a trigger ball on the "Pickup" layer carrying an IdentifiableGun (the
weapon's name and the rounds that come with it) and, above it, a marker spun by a
PickupUIRotator: a model of the gun over a glowing ring. The cash pickup is the same with a
bundle of notes. Where they lie is the scenes' business (arsenal.sandbox_pickups()).

An optional developer tool: its output is committed, and nothing in the build runs it.
Run it from the repository root after changing the pickups here:

    python3 tools/content/make_pickups.py            # rewrites the files under content/
    python3 tools/content/make_pickups.py --out DIR  # writes them under DIR instead

Every file it writes says so in its first lines; a test writes them into a scratch folder and
compares them with content/.
"""
import os
import sys

import arsenal
import generated
import scenery

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
OUT = CONTENT
TOOL = "make_pickups.py"

MATERIALS = {
    "pickup_gun_metal": [0.14, 0.15, 0.17, 1],
    "pickup_gun_steel": [0.42, 0.44, 0.47, 1],
    "pickup_gun_grip": [0.32, 0.22, 0.14, 1],
    "pickup_launcher": [0.3, 0.36, 0.22, 1],
    "pickup_ring": {"color": [1, 0.78, 0.2, 1], "unlit": True},
    "pickup_ring_cash": {"color": [0.45, 1, 0.5, 1], "unlit": True},
    "pickup_note": [0.36, 0.6, 0.36, 1],
    "pickup_band": [0.95, 0.9, 0.72, 1],
}

# Gun template name -> (rounds in the magazine, spare rounds, model parts). Model parts are
# (name, mesh, material, position, scale[, rotation]) in metres, the muzzle along +Z; they are
# drawn larger than the gun (DRAW_SCALE) so that they read from a few metres away.
WEAPONS = {
    "pistol": (12, 36, [
        ("Slide", "box", "pickup_gun_metal", [0, 0.035, 0.03], [0.035, 0.045, 0.2]),
        ("Barrel", "cylinder", "pickup_gun_steel", [0, 0.035, 0.14], [0.018, 0.02, 0.018], [90, 0, 0]),
        ("Grip", "box", "pickup_gun_grip", [0, -0.04, -0.04], [0.032, 0.11, 0.05], [-15, 0, 0]),
        ("Guard", "box", "pickup_gun_metal", [0, -0.01, 0.02], [0.01, 0.03, 0.06]),
    ]),
    "rifle": (30, 90, [
        ("Body", "box", "pickup_gun_metal", [0, 0.03, 0.05], [0.05, 0.07, 0.42]),
        ("Barrel", "cylinder", "pickup_gun_steel", [0, 0.045, 0.36], [0.02, 0.1, 0.02], [90, 0, 0]),
        ("Stock", "box", "pickup_gun_grip", [0, 0.0, -0.28], [0.045, 0.09, 0.24]),
        ("Grip", "box", "pickup_gun_grip", [0, -0.05, -0.08], [0.035, 0.1, 0.05], [-15, 0, 0]),
        ("Magazine", "box", "pickup_gun_metal", [0, -0.07, 0.07], [0.03, 0.13, 0.06], [10, 0, 0]),
        ("Sight", "box", "pickup_gun_steel", [0, 0.085, 0.02], [0.02, 0.035, 0.1]),
    ]),
    "rocket_launcher": (1, 4, [
        ("Tube", "cylinder", "pickup_launcher", [0, 0.04, 0], [0.11, 0.26, 0.11], [90, 0, 0]),
        ("Muzzle", "cylinder", "pickup_gun_metal", [0, 0.04, 0.25], [0.13, 0.03, 0.13], [90, 0, 0]),
        ("Warhead", "sphere", "pickup_gun_steel", [0, 0.04, 0.3], [0.09, 0.09, 0.12]),
        ("Grip", "box", "pickup_gun_grip", [0, -0.06, 0.05], [0.03, 0.1, 0.05]),
        ("Sight", "box", "pickup_gun_metal", [-0.07, 0.1, 0.08], [0.03, 0.05, 0.09]),
    ]),
}

DRAW_SCALE = {"pistol": 3.0, "rifle": 2.0, "rocket_launcher": 2.0}

# How long a dropped weapon waits for the hero: it goes once the hero is farther than this.
DROPPED_DESTROY_DISTANCE = 150
MARKER_HEIGHT = 0.65
SPIN = 2.5  # degrees per frame


def write(rel, doc):
    generated.write(OUT, rel, doc, TOOL)


def write_materials():
    scenery.know_materials(MATERIALS)
    for name, m in MATERIALS.items():
        write("materials/%s.json" % name, m if isinstance(m, dict) else {"color": m})


def part(p, scale):
    name, mesh, material, pos, size = p[:5]
    o = scenery.visual(name, mesh, material, [v * scale for v in pos], [v * scale for v in size], shadows=False)
    if len(p) > 5:
        o["rotation"] = p[5]
    return o


def ring(material):
    return scenery.visual("Ring", "cylinder", material, [0, -MARKER_HEIGHT + 0.03, 0], [0.8, 0.01, 0.8], shadows=False)


def pickup(name, tag, extra_components, marker_children):
    """A trigger ball on the pickup layer with a spinning marker above it."""
    return {"id": "pickup", "name": name, "tag": tag, "layer": arsenal.PICKUP_LAYER,
            "components": [{"type": "SphereCollider", "fields": {"isTrigger": True, "radius": 0.45,
                                                                  "center": [0, 0.5, 0]}}]
            + extra_components
            + [{"type": "PickupUIRotator", "fields": {"rotator": {"ref": "marker"}, "rotationSpeed": SPIN}}],
            "children": [{"id": "marker", "name": "Marker", "position": [0, MARKER_HEIGHT, 0],
                          "children": marker_children}]}


def write_weapon_pickups():
    for gun, (mag, spare, parts) in WEAPONS.items():
        weapon = arsenal.GUN_NAMES[gun]
        name = weapon.replace(" ", "") + "Pickup"
        identity = {"type": "IdentifiableGun", "fields": {
            "weaponName": weapon, "totalBullets": spare, "bulletsInCurrentMag": mag,
            "destroyDistance": DROPPED_DESTROY_DISTANCE}}
        model = {"name": "Model", "rotation": [0, 0, -20], "children": [part(p, DRAW_SCALE[gun]) for p in parts]}
        write("templates/pickups/%s_pickup.json" % gun,
              {"objects": [pickup(name, "Untagged", [identity], [model, ring("pickup_ring")])]})


def write_cash_pickup():
    notes = []
    for i in range(3):
        notes.append(scenery.visual("Notes%d" % i, "box", "pickup_note", [0.02 * (i - 1), 0.05 * i - 0.05, 0.01 * i],
                                    [0.32, 0.045, 0.16], rot=[0, 8 * (i - 1), 0], shadows=False))
    notes.append(scenery.visual("Band", "box", "pickup_band", [0, 0, 0], [0.06, 0.16, 0.17], shadows=False))
    write("templates/pickups/cash_pickup.json",
          {"objects": [pickup("CashPickup", "CashPickup", [], [{"name": "Model", "children": notes},
                                                                ring("pickup_ring_cash")])]})


def main():
    global OUT
    OUT = generated.output_folder(sys.argv[1:], CONTENT, TOOL + " [--out DIR]")
    write_materials()
    write_weapon_pickups()
    write_cash_pickup()


if __name__ == "__main__":
    main()
