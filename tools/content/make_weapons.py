#!/usr/bin/env python3
"""Writes the guns and what they throw: content/templates/weapons/{pistol,rifle,rocket_launcher,
agent_pistol}.json (a Gun each, named as its weaponName), the projectiles bullet.json and
rocket.json (a WarheadRPG), the ejected case.json, and the effects muzzle_flash.json,
bullet_impact.json and explosion.json, with the materials they are made of
(content/materials/weapon_*.json).

    python3 tools/content/make_weapons.py            # rewrites the files under content/
    python3 tools/content/make_weapons.py --out DIR  # writes them under DIR instead

A gun's origin is its grip, where the hand holds it; its barrel points along +Z and its top
along +Y. The shoot point sits a little ahead of the muzzle so that a shot starts clear of the
shooter's own body (a rocket goes off on its first contact); the flash is moved back onto the
muzzle. The hero's guns aim at a CameraAimPoint child (the point the camera looks at); the
agents' pistol aims at a plain child that the gun itself keeps on the hero.

It also holds the sandbox district's shooting range (targets that take damage, a backstop, a
stack of crates), which make_sandbox.py places with one call: after changing it, run that too.

The weapon holder that carries these (under the right hand of the hero and of the officers) and
the pickups come from tools/content/arsenal.py and make_pickups.py. Change the tables below,
then run it; a test regenerates the files and compares.
"""
import sys

import generated
import scenery

TOOL = "make_weapons.py"
OUT = None

MATERIALS = {
    "weapon_steel": [0.13, 0.13, 0.15, 1],
    "weapon_grip": [0.22, 0.16, 0.11, 1],
    "weapon_olive": [0.3, 0.35, 0.22, 1],
    "weapon_brass": [0.8, 0.62, 0.26, 1],
    "weapon_warhead": [0.55, 0.12, 0.08, 1],
    "weapon_tracer": {"color": [1, 0.86, 0.45, 1], "unlit": True},
    "weapon_flash": {"color": [1, 0.78, 0.3, 1], "unlit": True},
    "range_board": [0.93, 0.92, 0.88, 1],
    "range_ring": [0.78, 0.1, 0.08, 1],
    "range_line": {"color": [0.95, 0.8, 0.15, 1], "unlit": True},
    # Sandbag green: plainly not one of the climbable walls.
    "range_backstop": [0.38, 0.4, 0.3, 1],
}
scenery.know_materials(MATERIALS)

# What the hero's aim ray may strike: everything solid, not the hero itself, its projectiles,
# pickups, triggers or road nodes.
AIM_LAYERS = ["Default", "Water", "Impact", "Ground", "Vehicle", "NPC", "Ragdoll"]
PROJECTILE_LAYER = "Bullet"

SHOT = "sounds/shot.json"
LAUNCH = "sounds/rocket_launch.json"
DRY = "sounds/click.json"
T = "templates/weapons/"


def write(rel, doc):
    generated.write(OUT, rel, doc, TOOL)


def part(name, mesh, material, pos, scale, rot=None):
    return scenery.visual(name, mesh, material, pos, scale, rot, shadows=False)


def particles(**fields):
    base = {"looping": False, "playOnAwake": True, "emissionRate": 0, "gravityModifier": 0, "fadeOut": True}
    base.update(fields)
    return {"type": "ParticleSystem", "fields": base}


# ----------------------------------------------------------------------------- guns

# name, file, looks (parts), muzzle (local position), shell exit or None, the Gun's own fields.
GUNS = [
    {
        "file": "pistol", "weaponName": "Pistol",
        "parts": [
            part("Slide", "box", "weapon_steel", [0, 0.065, 0.06], [0.036, 0.042, 0.2]),
            part("Frame", "box", "weapon_steel", [0, 0.036, 0.045], [0.032, 0.024, 0.16]),
            part("Grip", "box", "weapon_grip", [0, -0.015, -0.01], [0.03, 0.11, 0.05], [-12, 0, 0]),
            part("Barrel", "cylinder", "weapon_steel", [0, 0.065, 0.165], [0.018, 0.012, 0.018], [90, 0, 0]),
        ],
        "muzzle": [0, 0.065, 0.17], "shell": [0.022, 0.08, 0.04],
        "gun": {"gunType": "Pistol", "shootingMode": "Semi", "damage": 20, "force": 3, "fireRate": 0.25,
                "magLimit": 12, "totalBullets": 36, "bulletsInCurrentMag": 12, "bulletSpeed": 2.5,
                "bulletDestroyTime": 2, "fireClip": SHOT, "dryFireClip": DRY},
    },
    {
        "file": "rifle", "weaponName": "Rifle",
        "parts": [
            part("Receiver", "box", "weapon_steel", [0, 0.06, 0.1], [0.05, 0.07, 0.36]),
            part("Barrel", "cylinder", "weapon_steel", [0, 0.07, 0.42], [0.022, 0.16, 0.022], [90, 0, 0]),
            part("Stock", "box", "weapon_grip", [0, 0.04, -0.2], [0.045, 0.09, 0.26]),
            part("Grip", "box", "weapon_grip", [0, -0.02, 0], [0.035, 0.1, 0.045], [-15, 0, 0]),
            part("Magazine", "box", "weapon_steel", [0, -0.03, 0.15], [0.035, 0.13, 0.06], [10, 0, 0]),
            part("Sight", "box", "weapon_steel", [0, 0.11, 0.08], [0.02, 0.03, 0.08]),
        ],
        "muzzle": [0, 0.07, 0.58], "shell": [0.03, 0.08, 0.1],
        "gun": {"gunType": "Rifle", "shootingMode": "Auto", "damage": 15, "force": 4, "fireRate": 0.1,
                "magLimit": 30, "totalBullets": 90, "bulletsInCurrentMag": 30, "bulletSpeed": 3.5,
                "bulletDestroyTime": 2, "fireClip": SHOT, "dryFireClip": DRY},
    },
    {
        "file": "rocket_launcher", "weaponName": "Rocket Launcher",
        "parts": [
            part("Tube", "cylinder", "weapon_olive", [0, 0.1, 0.15], [0.11, 0.5, 0.11], [90, 0, 0]),
            part("Muzzle", "cylinder", "weapon_steel", [0, 0.1, 0.64], [0.13, 0.03, 0.13], [90, 0, 0]),
            part("Breech", "cylinder", "weapon_steel", [0, 0.1, -0.34], [0.13, 0.03, 0.13], [90, 0, 0]),
            part("Grip", "box", "weapon_grip", [0, -0.01, 0], [0.035, 0.12, 0.05], [-12, 0, 0]),
            part("Sight", "box", "weapon_steel", [-0.07, 0.15, 0.2], [0.03, 0.06, 0.08]),
        ],
        "muzzle": [0, 0.1, 0.68], "shell": None,
        # Held with both hands, as a rifle is.
        "gun": {"gunType": "Rifle", "shootingMode": "Semi", "damage": 100, "force": 10, "fireRate": 1.2,
                "magLimit": 1, "totalBullets": 4, "bulletsInCurrentMag": 1, "bulletSpeed": 50,
                "bulletDestroyTime": 4, "fireClip": LAUNCH, "dryFireClip": DRY},
        "projectile": "rocket",
    },
    {
        # The officers' automatic pistol: it fires on its own at the hero.
        "file": "agent_pistol", "weaponName": "Pistol", "agent": True,
        "parts": [
            part("Slide", "box", "weapon_steel", [0, 0.065, 0.06], [0.036, 0.042, 0.2]),
            part("Frame", "box", "weapon_steel", [0, 0.036, 0.045], [0.032, 0.024, 0.16]),
            part("Grip", "box", "weapon_grip", [0, -0.015, -0.01], [0.03, 0.11, 0.05], [-12, 0, 0]),
        ],
        "muzzle": [0, 0.065, 0.17], "shell": [0.022, 0.08, 0.04],
        "gun": {"autoFire": True, "aimTowardsPlayer": True, "gunType": "Pistol", "shootingMode": "Auto",
                "damage": 4, "force": 2, "fireRate": 0.9, "magLimit": 12, "totalBullets": 240,
                "bulletsInCurrentMag": 12, "bulletSpeed": 2.5, "bulletDestroyTime": 2, "fireClip": SHOT},
    },
]

# How far ahead of the muzzle a shot starts, metres: clear of the shooter's capsule and arm.
SHOT_LEAD = 0.35


def gun_template(g):
    agent = g.get("agent", False)
    muzzle = g["muzzle"]
    point = [muzzle[0], muzzle[1], muzzle[2] + SHOT_LEAD]
    children = [{"name": "Model", "children": g["parts"]},
                {"id": "shootPoint", "name": "ShootPoint", "position": point}]
    if agent:
        children.append({"id": "aim", "name": "AimPoint"})
    else:
        children.append({"id": "aim", "name": "AimPoint", "position": [0, 0, 30], "components": [
            {"type": "CameraAimPoint", "fields": {"range": 200, "detectableLayers": AIM_LAYERS}}]})
    fields = {"autoFire": True, "aimTowardsPlayer": True} if agent else {}
    fields.update({"fireButton": "Fire3", "weaponName": g["weaponName"]})
    gun = {k: v for k, v in g["gun"].items() if k not in ("autoFire", "aimTowardsPlayer")}
    fields.update({
        "gunType": gun.pop("gunType"), "shootingMode": gun.pop("shootingMode"),
        **{k: gun[k] for k in ("damage", "force", "fireRate", "magLimit", "totalBullets", "bulletsInCurrentMag")},
        "bulletPrefab": T + g.get("projectile", "bullet") + ".json",
        "shootPoints": [{"ref": "shootPoint", "component": "Transform"}],
        "aimCorrector": {"ref": "aim", "component": "Transform"},
        "bulletSpeed": gun["bulletSpeed"], "bulletDestroyTime": gun["bulletDestroyTime"],
        "fireClip": gun["fireClip"],
    })
    if "dryFireClip" in gun:
        fields["dryFireClip"] = gun["dryFireClip"]
    fields.update({"muzzleFlash": T + "muzzle_flash.json", "flashPositionCorrector": [0, 0, -SHOT_LEAD],
                   "flashDestroyTime": 0.08})
    if g["shell"]:
        children.append({"id": "shellExit", "name": "ShellExit", "position": g["shell"]})
        fields.update({"shellPrefab": T + "case.json",
                       "shellExitPoints": [{"ref": "shellExit", "component": "Transform"}],
                       "shellRotationCorrector": [0, 90, 0], "shellDestroyTime": 3})
    root = {"name": g["weaponName"], "components": [
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 0.6 if agent else 0.2,
                                           "minDistance": 3, "maxDistance": 120}},
        {"type": "Gun", "fields": fields}], "children": children}
    comment = ("The officers' automatic pistol: it fires on its own at the hero's chest." if agent else
               "The hero's %s; fires on \"Fire3\" where the camera looks." % g["weaponName"].lower())
    write(T + g["file"] + ".json", {"comment": comment, "objects": [root]})


# ----------------------------------------------------------------------------- projectiles

def write_projectiles():
    bullet = {"name": "Bullet", "layer": PROJECTILE_LAYER, "components": [
        {"type": "SphereCollider", "fields": {"radius": 0.03}},
        {"type": "Rigidbody", "fields": {"mass": 0.01, "useGravity": False, "drag": 0, "angularDrag": 0,
                                         "collisionDetectionMode": "Continuous"}},
        {"type": "Bullet", "fields": {"hitImpact": T + "bullet_impact.json"}}],
        "children": [part("Tracer", "box", "weapon_tracer", [0, 0, -0.15], [0.025, 0.025, 0.35])]}
    write(T + "bullet.json", {"comment": "A gun's bullet: the gun sets its damage and push.", "objects": [bullet]})

    rocket = {"name": "Rocket", "layer": PROJECTILE_LAYER, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.06, "height": 0.5, "direction": 2}},
        {"type": "Rigidbody", "fields": {"mass": 2, "useGravity": False, "drag": 0, "angularDrag": 0,
                                         "collisionDetectionMode": "Continuous"}},
        {"type": "WarheadRPG", "fields": {"explosionEffect": T + "explosion.json", "explosionRadius": 5,
                                          "explosionForce": 120, "explosionAudio": "sounds/explosion.json"}}],
        "children": [
            part("Body", "cylinder", "weapon_olive", [0, 0, 0], [0.09, 0.2, 0.09], [90, 0, 0]),
            part("Warhead", "sphere", "weapon_warhead", [0, 0, 0.22], [0.1, 0.1, 0.16]),
            part("Flame", "sphere", "weapon_flash", [0, 0, -0.24], [0.07, 0.07, 0.12]),
            {"name": "Trail", "position": [0, 0, -0.28], "rotation": [0, 180, 0], "components": [particles(
                looping=True, duration=1, emissionRate=60, startSpeed=1.5, startSize=0.25, startLifetime=0.6,
                startColor=[0.75, 0.75, 0.72, 0.6], coneAngle=12, maxParticles=80, endSizeMultiplier=3)]}]}
    write(T + "rocket.json", {"comment": "A launcher's rocket: it explodes on its first contact or when its time "
                                         "is up.", "objects": [rocket]})

    case = {"name": "Case", "layer": PROJECTILE_LAYER, "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.006, "height": 0.022, "direction": 2}},
        {"type": "Rigidbody", "fields": {"mass": 1, "drag": 0.2, "angularDrag": 0.1}}],
        "children": [part("Brass", "cylinder", "weapon_brass", [0, 0, 0], [0.012, 0.011, 0.012], [90, 0, 0])]}
    write(T + "case.json", {"comment": "An ejected case.", "objects": [case]})


# ----------------------------------------------------------------------------- effects

def write_effects():
    flash = {"name": "MuzzleFlash", "children": [
        part("Glow", "sphere", "weapon_flash", [0, 0, 0.04], [0.09, 0.09, 0.16]),
        {"name": "Sparks", "components": [particles(
            duration=0.1, burstCount=12, startSpeed=4, startSize=0.07, startLifetime=0.07,
            startColor=[1, 0.8, 0.35, 1], coneAngle=18, maxParticles=20, endSizeMultiplier=0.3, additive=True)]}]}
    write(T + "muzzle_flash.json", {"comment": "The flash at a gun's muzzle, under its shoot point.",
                                    "objects": [flash]})

    impact = {"name": "BulletImpact", "components": [particles(
        duration=0.3, burstCount=10, startSpeed=2.5, startSize=0.06, startLifetime=0.35,
        startColor=[0.85, 0.8, 0.7, 1], gravityModifier=0.6, coneAngle=40, maxParticles=20, endSizeMultiplier=1.5)],
        "children": [{"name": "Dust", "components": [particles(
            duration=0.3, burstCount=4, startSpeed=0.4, startSize=0.18, startLifetime=0.8,
            startColor=[0.6, 0.58, 0.55, 0.5], coneAngle=50, maxParticles=8, endSizeMultiplier=2.5)]}]}
    write(T + "bullet_impact.json", {"comment": "Where a bullet strikes something without a hit effect of its own; "
                                                "it faces out of the surface.", "objects": [impact]})

    # Pointing up: particles leave along the object's forward.
    explosion = {"name": "Explosion", "rotation": [-90, 0, 0], "components": [particles(
        duration=1, burstCount=70, startSpeed=7, startSize=0.9, startLifetime=0.7,
        startColor=[1, 0.55, 0.18, 1], gravityModifier=-0.1, coneAngle=180, maxParticles=120,
        endSizeMultiplier=2.2, additive=True)],
        "children": [
            {"name": "Smoke", "components": [particles(
                duration=1, burstCount=30, startSpeed=2.5, startSize=1.4, startLifetime=2.6,
                startColor=[0.24, 0.23, 0.22, 0.75], gravityModifier=-0.08, coneAngle=70, maxParticles=40,
                endSizeMultiplier=2.8)]},
            {"name": "Debris", "components": [particles(
                duration=1, burstCount=24, startSpeed=11, startSize=0.12, startLifetime=1.2,
                startColor=[0.2, 0.18, 0.16, 1], gravityModifier=1, coneAngle=75, maxParticles=30,
                endSizeMultiplier=1, fadeOut=False)]}]}
    write(T + "explosion.json", {"comment": "A rocket's explosion: fire, smoke and debris; removed 5 s after its "
                                            "duration.", "objects": [explosion]})


# ----------------------------------------------------------------------------- the range

# The district's shooting range, behind where the hero starts (turn round to face it): three
# targets in a row before a backstop, a stack of crates beside them, and the firing line.
RANGE_Z = -11
RANGE_TARGETS = [("RangeTargetA", -6), ("RangeTargetB", -3.5), ("RangeTargetC", -1)]
CRATE_STACK = (3.5, RANGE_Z)  # centre of the stack's bottom row
CRATE = 1.0


def range_target(name, x):
    """A round board on a post, facing the firing line. Its origin is its foot: it leans back
    from each hit and falls over when its health runs out (TrainingDummy), and stands again."""
    return {"name": name, "layer": "NPC", "position": [x, 0, RANGE_Z], "components": [
        {"type": "BoxCollider", "fields": {"size": [0.9, 1.9, 0.12], "center": [0, 0.95, 0]}},
        {"type": "TrainingDummy", "fields": {"maxHealth": 60, "standUpAfter": 4, "flinchPerDamage": 0.6}}],
        "children": [
            scenery.visual("Base", "box", "metal", [0, 0.03, 0], [0.7, 0.06, 0.5]),
            scenery.visual("Post", "box", "bark", [0, 0.55, -0.03], [0.08, 1.1, 0.05]),
            scenery.visual("Board", "cylinder", "range_board", [0, 1.4, 0], [0.9, 0.03, 0.9], [90, 0, 0]),
            scenery.visual("Ring", "cylinder", "range_ring", [0, 1.4, 0.035], [0.6, 0.005, 0.6], [90, 0, 0]),
            scenery.visual("Inner", "cylinder", "range_board", [0, 1.4, 0.042], [0.38, 0.005, 0.38], [90, 0, 0]),
            scenery.visual("Bull", "cylinder", "range_ring", [0, 1.4, 0.05], [0.15, 0.005, 0.15], [90, 0, 0])]}


def crate(name, pos):
    return {"name": name, "position": pos, "components": [
        {"type": "BoxCollider", "fields": {"size": [CRATE, CRATE, CRATE]}},
        {"type": "Rigidbody", "fields": {"mass": 25, "drag": 0.1, "angularDrag": 0.5}}],
        "children": [scenery.visual("Visual", "box", "crate_wood", [0, 0, 0], [CRATE, CRATE, CRATE]),
                     scenery.visual("BandTop", "box", "bark", [0, 0.3, 0], [1.02, 0.1, 1.02]),
                     scenery.visual("BandBottom", "box", "bark", [0, -0.3, 0], [1.02, 0.1, 1.02])]}


def crate_stack():
    """Three crates, two on them, one on top, each resting on the ones below (1 cm apart)."""
    x0, z = CRATE_STACK
    out = []
    for row, count in enumerate([3, 2, 1]):
        for i in range(count):
            x = x0 + (i - (count - 1) / 2) * (CRATE + 0.01)
            out.append(crate("Crate%d%d" % (row, i), [x, CRATE / 2 + row * CRATE, z]))
    return out


def shooting_range():
    """The range's objects for the sandbox district (make_sandbox.py places them)."""
    children = [range_target(n, x) for n, x in RANGE_TARGETS]
    children.append(scenery.solid("Backstop", "Default", [-3.5, 1.25, RANGE_Z - 2.5], [9, 2.5, 0.4], "range_backstop"))
    children.append(scenery.visual("FiringLine", "box", "range_line", [-3.5, 0.005, RANGE_Z + 7],
                                   [8, 0.01, 0.12], shadows=False))
    children.append({"name": "CrateStack", "children": crate_stack()})
    return [{"name": "ShootingRange", "children": children}]


def write_materials():
    for name, m in MATERIALS.items():
        write("materials/" + name + ".json", m if isinstance(m, dict) else {"color": m})


def main():
    global OUT
    OUT = generated.output_folder(sys.argv[1:], scenery.CONTENT, TOOL + " [--out DIR]")
    write_materials()
    for g in GUNS:
        gun_template(g)
    write_projectiles()
    write_effects()


if __name__ == "__main__":
    main()
