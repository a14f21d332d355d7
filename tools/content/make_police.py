#!/usr/bin/env python3
"""Writes the police officers the wanted level sends after the hero:
content/templates/people/officer_*.json, one a look, each a person of people.py with fists, the
officers' automatic pistol (arsenal.py's holder), the behaviour that chooses between them and the
steering that brings the officer to the hero. Also the district's wanted level: the manager
with its table of five levels, one a star of the HUD, on the population manager's object
(add_wanted_level(), called by make_sandbox.py).

    python3 tools/content/make_police.py            # rewrites the files under content/
    python3 tools/content/make_police.py --out DIR  # writes them under DIR instead

Change the looks, the officers' fields or the table below, then run it (and make_sandbox.py for
the table); a test regenerates it and compares.
"""
import sys

import arsenal
import boarding
import generated
import people

TOOL = "make_police.py"

# name: look (uniform, skin, shoes; height as a scale of the 1.8 m body)
OFFICERS = {
    "patrol": people.look(top=(0.1, 0.14, 0.3), bottom=(0.08, 0.1, 0.2), skin=(0.86, 0.66, 0.52),
                          feet=(0.05, 0.05, 0.05), accent=(0.04, 0.04, 0.04), height=1.0),
    "sergeant": people.look(top=(0.55, 0.68, 0.85), bottom=(0.1, 0.12, 0.2), skin=(0.5, 0.34, 0.23),
                            feet=(0.05, 0.05, 0.05), accent=(0.85, 0.7, 0.2), sleeves=(0.1, 0.14, 0.3),
                            height=1.04),
    "traffic": people.look(top=(0.85, 0.9, 0.15), bottom=(0.1, 0.1, 0.14), skin=(0.93, 0.78, 0.66),
                           feet=(0.05, 0.05, 0.05), accent=(0.1, 0.12, 0.25), height=0.96),
}

OFFICER_TEMPLATES = ["templates/people/officer_%s.json" % name for name in OFFICERS]

MAX_HEALTH = 80
# Every officer is aggressive; six in ten carry the pistol, the others come to punch.
AGGRESSION = 10
ARMED = 6
WEAPON_DISTANCE = 12  # metres: shoots from here, and an armed officer stops here
MELEE_DISTANCE = 1.3  # metres: punches from here, and an unarmed officer stops here
# What the feelers see: walls, buildings and vehicles; not people, the hero or the ground.
FEELER_LAYERS = ["Default", "Impact", "Vehicle"]
# An officer's parts switched off while it sits in a car: body, mover, weapons, fists, steering.
SEATED_PARTS = [("myRigidbody", "Rigidbody"), ("myCollider", "CapsuleCollider"),
                ("myThirdPersonCharacter", "ThirdPersonCharacter"), ("weaponManager", "WeaponManager"),
                ("ik", "IK"), ("meleeCombat", "MeleeCombatSystem"), ("agent", "AIAgent")]


def officer(name, lk):
    """An officer: bare hands and the automatic pistol, fists that reach the hero, the behaviour
    (a calm officer until the dispatcher sends it in), the steering and getting in and out of cars."""
    holder = arsenal.weapon_holder(["agent_pistol"], rotation=arsenal.AIMING_HAND_ROTATION)
    components = [
        # The head follows the pistol's aim at the hero.
        {"type": "IK"},
        # Blows reach the hero only: an officer's own body is on "NPC".
        {"type": "MeleeCombatSystem", "fields": {
            "waitForNextCombo": 0.6, "detectionRadius": 0.7, "detectableLayers": ["Player"],
            "hitSounds": ["sounds/punch.json", "sounds/hit.json"], "airWooshSounds": ["sounds/whoosh.json"]}},
        arsenal.weapon_manager(holder["id"], can_switch=False),
        {"type": "AIBehaviour", "fields": {
            "aggressionProbability": AGGRESSION, "armedProbability": ARMED, "agentCurrentState": "Normal",
            "minDistanceForWeaponAttack": WEAPON_DISTANCE, "minDistanceForMeleeAttack": MELEE_DISTANCE}},
        {"type": "AIAgent", "fields": {
            "rayLength": 1.6, "maxAngle": 35, "detectableLayers": FEELER_LAYERS, "turnSpeed": 200}},
        # Drives a police car (make_police_car.py); the dispatcher switches it off on officers on foot.
        boarding.drive_vehicle("person", "NPC", SEATED_PARTS),
    ]
    return people.person(lk, name, cop=True, max_health=MAX_HEALTH, cash_pickup=arsenal.CASH_TEMPLATE,
                         components=components, children=[holder])


# The wanted table: row i is level i + 1 (kills at level i to reach it, officers and police cars
# kept in the scene, seconds without a kill before it drops).
WANTED_LEVELS = [
    # kills, cars, officers, cool-down
    (2, 0, 2, 20),
    (3, 1, 3, 25),
    (4, 1, 4, 30),
    (5, 2, 5, 35),
    (6, 2, 6, 40),
]


def wanted_level_manager():
    """The WantedLevelManager of the district: its table of five levels for the HUD's five stars,
    the caps, the pause between spawns and the officers; make_police_car.py lists the police cars."""
    rows = [{"level": i + 1, "killsRequiredToGainThisLevel": kills, "numberOfCopVehicles": cars,
             "numberOfCopNpcs": officers, "coolDownTime": cool}
            for i, (kills, cars, officers, cool) in enumerate(WANTED_LEVELS)]
    return {"type": "WantedLevelManager", "fields": {
        "wantedLevelData": rows, "maxWantedLevel": len(rows), "maxCopVehiclesInScene": 2, "maxCopNpcsInScene": 6,
        "copGenerationWaitTime": 2, "copVehicles": [], "copNpc": list(OFFICER_TEMPLATES)}}


def add_wanted_level(objects, manager_id="population"):
    """Adds the district's wanted level to `objects`: on the population manager's object (the id
    `manager_id`), where the population manager looks for it, or as an object of its own when
    the scene has no population manager."""
    for o in objects:
        if o.get("id") == manager_id:
            o["components"].insert(0, wanted_level_manager())
            return
    objects.append({"id": "wantedLevel", "name": "WantedLevelManager", "components": [wanted_level_manager()]})


def main():
    out = generated.output_folder(sys.argv[1:], people.CONTENT, TOOL + " [--out DIR]")
    for name, lk in OFFICERS.items():
        generated.write(out, "templates/people/officer_%s.json" % name, officer("Officer_" + name.capitalize(), lk), TOOL)


if __name__ == "__main__":
    main()
