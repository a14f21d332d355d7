"""Props that dress the City's roofs: turbine ventilators and vent fans that turn (the Fan
component), on the towers round where the hero starts; and the AddIds object holding the
game's advertising and application identifiers as settings of the scene.

A library for make_city.py: `add(objects, buildings, near, seed)` adds them under one object
"RoofProps". It draws from a generator of its own, so the rest of the city stays as it is.
"""
import math
import random

from scenery import visual

COUNT = 8  # towers that get props, the nearest to `near`


def turbine(name, pos, speed, clock_wise):
    """A turbine ventilator: a drum on the roof, its cap of vanes spinning about the vertical."""
    vanes = [visual("Vane%d" % k, "box", "metal",
                    [round(0.32 * math.sin(math.radians(45 * k)), 3), 0, round(0.32 * math.cos(math.radians(45 * k)), 3)],
                    [0.05, 0.42, 0.22], rot=[0, 45 * k + 30, 0], shadows=False) for k in range(8)]
    cap = {"name": "Cap", "position": [0, 0.75, 0],
           "components": [{"type": "Fan", "fields": {"speed": speed, "y": True, "Clock_Wise": clock_wise}}],
           "children": [visual("Dome", "sphere", "metal", [0, 0.22, 0], [0.7, 0.3, 0.7], shadows=False)] + vanes}
    return {"name": name, "position": pos,
            "children": [visual("Drum", "cylinder", "metal", [0, 0.27, 0], [0.5, 0.27, 0.5]), cap]}


def vent(name, pos, speed, clock_wise):
    """A vent fan: a square housing open at the top with a three-bladed rotor turning inside."""
    blades = [visual("Blade%d" % k, "box", "hero_black", [0, 0, 0], [1.5, 0.04, 0.22], rot=[12, 60 * k, 0],
                     shadows=False) for k in range(3)]
    rotor = {"name": "Rotor", "position": [0, 0.62, 0],
             "components": [{"type": "Fan", "fields": {"speed": speed, "y": True, "Clock_Wise": clock_wise}}],
             "children": [visual("Hub", "cylinder", "metal", [0, 0, 0], [0.25, 0.06, 0.25], shadows=False)] + blades}
    walls = [visual("Wall%d" % k, "box", "metal", p, s) for k, (p, s) in enumerate([
        ([0, 0.35, 0.85], [1.8, 0.7, 0.1]), ([0, 0.35, -0.85], [1.8, 0.7, 0.1]),
        ([0.85, 0.35, 0], [0.1, 0.7, 1.6]), ([-0.85, 0.35, 0], [0.1, 0.7, 1.6])])]
    return {"name": name, "position": pos,
            "children": walls + [visual("Floor", "box", "hero_black", [0, 0.05, 0], [1.6, 0.1, 1.6]), rotor]}


def roofs(buildings, near):
    """(x, top, z, w, d) of the building objects (their first component a BoxCollider spanning
    the building), nearest to `near` first."""
    out = []
    for b in buildings:
        box = b["components"][0]["fields"]
        size, centre = box["size"], box.get("center", [0, 0, 0])
        x, z = b["position"][0] + centre[0], b["position"][2] + centre[2]
        top = b["position"][1] + centre[1] + size[1] / 2
        if min(size[0], size[2]) < 8:
            continue
        out.append(((x - near[0]) ** 2 + (z - near[1]) ** 2, x, top, z, size[0], size[2]))
    out.sort()
    return [r[1:] for r in out]


def add(objects, buildings, near, seed):
    rng = random.Random(seed * 7 + 3)
    props = []
    for k, (x, top, z, w, d) in enumerate(roofs(buildings, near)[:COUNT]):
        r = lambda v: round(v, 3)  # noqa: E731
        # The east corners: the west of a roof may hold the helicopter, its middle a rooftop unit.
        props.append(turbine("Turbine%d" % k, [r(x + w * 0.35), r(top), r(z + d * 0.36)],
                             rng.randrange(160, 320, 10), rng.random() < 0.5))
        props.append(vent("VentFan%d" % k, [r(x + w * 0.3), r(top), r(z - d * 0.36)],
                          rng.randrange(200, 420, 10), rng.random() < 0.5))
    objects.append({"name": "RoofProps", "children": props})
    objects.append({"name": "Ids", "components": [{"type": "AddIds", "fields": IDS}]})


# Placeholders until the store listing and the networks' accounts give the real ones.
IDS = {"appId": "com.skyhook.city", "admobAppId": "Test App Id", "admobBannerId": "ENTER_BANNER_AD_UNIT_ID_HERE",
       "admobInterstitialId": "ENTER_INTERSTITIAL_AD_UNIT_ID_HERE", "admobRewardedId": "ENTER_REWARD_AD_UNIT_ID_HERE",
       "applovinSdkKey": "ENTER_SDK_KEY_HERE"}
