"""Vehicles that burn and explode: what the vehicle templates (make_vehicles.py) add to a car's
or bike's root so that it takes harm through VehicleHealthManager.

    burnable(root, parts, max_health, fire_at)

adds to the root's components VehicleHealthManager (the hit sparks, the explosion effect and
sound, the burnt look for the body parts named in `parts`) and to its children the fire it
shows once below a quarter of its health ("Fire", flames with smoke above them, at `fire_at`:
inactive until then). The parts get ids of their own ("wreck<Name>") where they have none.
"""

from scenery import find_named

HIT_EFFECT = "templates/weapons/bullet_impact.json"  # make_weapons.py
EXPLOSION = "templates/weapons/explosion.json"  # make_weapons.py
EXPLOSION_SOUND = "sounds/explosion.json"
BURNT = {"color": [0.09, 0.08, 0.075, 1]}


def fire(position):
    """Flames licking up from the engine, and smoke rising above them."""
    flames = {"type": "ParticleSystem", "fields": {
        "playOnAwake": True, "looping": True, "duration": 1, "emissionRate": 40, "startSpeed": 1.6,
        "startSize": 0.55, "startLifetime": 0.6, "startColor": [1, 0.5, 0.12, 1], "gravityModifier": -0.2,
        "coneAngle": 18, "maxParticles": 60, "endSizeMultiplier": 0.3, "fadeOut": True, "additive": True}}
    smoke = {"type": "ParticleSystem", "fields": {
        "playOnAwake": True, "looping": True, "duration": 1, "emissionRate": 14, "startSpeed": 1.4,
        "startSize": 0.8, "startLifetime": 2.2, "startColor": [0.16, 0.15, 0.15, 0.7], "gravityModifier": -0.05,
        "coneAngle": 12, "maxParticles": 40, "endSizeMultiplier": 2.5, "fadeOut": True}}
    # Particles leave along the object's +z: turned to rise.
    return {"id": "fire", "name": "Fire", "position": position, "rotation": [-90, 0, 0], "components": [flames],
            "children": [{"name": "Smoke", "position": [0, 0, 0.6], "components": [smoke]}]}


def burnable(root, parts, max_health, fire_at):
    renderers = []
    for name in parts:
        node = find_named(root, name)
        if node is None:
            raise SystemExit("wrecks.py: the vehicle %s has no part %s" % (root.get("name"), name))
        node.setdefault("id", "wreck" + name)
        renderers.append({"ref": node["id"], "component": "MeshRenderer"})
    root["components"].append({"type": "VehicleHealthManager", "fields": {
        "hitImpact": HIT_EFFECT, "maxHealth": max_health, "fireEffect": {"ref": "fire"},
        "explosionEffect": EXPLOSION, "explosionSound": EXPLOSION_SOUND, "bodyParts": renderers,
        "destroyedMaterial": BURNT}})
    root["children"].append(fire(fire_at))
    return root
