"""The weapons a character carries, shared by the content tools that make armed characters
(the hero in make_sandbox.py, the officers in make_police.py) and by the one that places
pickups (make_pickups.py): the weapon holder in the right hand, the weapon manager's and the
pickups' fields, and the district's pickups.

A library: nothing here writes a file.

Every weapon a character could ever hold is a child of its holder from the start: bare hands
first (an object named "Empty"), then the gun templates of content/templates/weapons/, each
named as its gun's `weaponName`. A pickup names its weapon the same way.
"""

# Gun template (content/templates/weapons/NAME.json) -> the holder child's name, which is the
# gun's weaponName and what pickups match.
GUN_NAMES = {
    "pistol": "Pistol",
    "rifle": "Rifle",
    "rocket_launcher": "Rocket Launcher",
    "agent_pistol": "Pistol",
}

# Where the holder sits on the right hand bone (which hangs along -Y from the wrist, palm
# forward): in the palm, the guns pointing along the hand's +Z.
HAND_POSITION = [0, -0.09, 0.03]
HAND_ROTATION = [0, 0, 0]
# The hero's hold: the guns' barrels (+Z) along the fingers (the hand's -Y) and their tops (+Y)
# out of the palm (the hand's +Z), so that with the arm raised to aim the gun points ahead,
# upright.
AIMING_HAND_ROTATION = [90, 0, 0]

# The physics layer pickups are on, and the only one the hero's pickup search looks at.
PICKUP_LAYER = "Pickup"


def weapon_holder(guns, id_="weaponHolder", bone="RightHand", position=None, rotation=None):
    """The holder for a character's right hand: bare hands, then the named gun templates in
    order (index 1, 2, ... of the manager's totalWeapons). The holder is written beside the
    body and moves onto `bone` when play starts (BoneAttachment)."""
    children = [{"id": id_ + "Empty", "name": "Empty"}]
    for g in guns:
        if g not in GUN_NAMES:
            raise KeyError("no gun template " + g)
        children.append({"id": id_ + "_" + g, "template": "templates/weapons/%s.json" % g, "name": GUN_NAMES[g]})
    return {"id": id_, "name": "WeaponHolder",
            "components": [{"type": "BoneAttachment", "fields": {
                "bone": bone, "localPosition": list(position or HAND_POSITION),
                "localEulerAngles": list(rotation or HAND_ROTATION)}}],
            "children": children}


def weapon_manager(holder_id="weaponHolder", start=(), random_start=False, can_switch=True, switch_rate=0.35):
    """The WeaponManager of a character whose holder has the id `holder_id`; `start` are indices
    into the holder's children (1 is its first gun)."""
    fields = {"weaponHolder": {"ref": holder_id}, "canSwitch": can_switch, "switchRate": switch_rate}
    if start:
        fields["startWeaponIndices"] = list(start)
    if random_start:
        fields["setectRandomWeaponOnStart"] = True
    return {"type": "WeaponManager", "fields": fields}


# The pickup template of each gun the hero can pick up (make_pickups.py writes them).
PICKUP_TEMPLATES = ["templates/pickups/pistol_pickup.json", "templates/pickups/rifle_pickup.json",
                    "templates/pickups/rocket_launcher_pickup.json"]
CASH_TEMPLATE = "templates/pickups/cash_pickup.json"


def hero_pickups(max_equipped=3):
    """The hero's EquippingAndUnequipping: picks weapons up on touch while it carries at most
    `max_equipped` entries (bare hands included), and drops weapons as the pickups of
    PICKUP_TEMPLATES. The search ball (0.5 m round a point 0.6 m up) reaches a pickup's own ball
    only when the hero stands on it, not a pickup dropped 1 m ahead."""
    return {"type": "EquippingAndUnequipping", "fields": {
        "autoEquip": True, "maxEquippedWeapon": max_equipped, "unequipableWeapons": list(PICKUP_TEMPLATES),
        "detectionRadius": 0.5, "detectionOffset": [0, 0.6, 0], "detectableLayers": [PICKUP_LAYER]}}


# Far enough that a pickup of the district stays however far the hero goes.
DISTRICT_DESTROY_DISTANCE = 5000


def placed(template, name, position, yaw=0, destroy_distance=DISTRICT_DESTROY_DISTANCE):
    """An instance of a pickup template in a scene; weapon pickups get `destroy_distance`."""
    o = {"template": template, "name": name, "position": list(position)}
    if yaw:
        o["rotation"] = [0, yaw, 0]
    if template != CASH_TEMPLATE:
        o["overrides"] = [{"component": "IdentifiableGun", "fields": {"destroyDistance": destroy_distance}}]
    return o


def sandbox_pickups():
    """The sandbox district's pickups, on the plaza to the hero's left: cash and a pistol on the
    line the hero faces across at the start, the rifle and the rocket launcher farther out, and
    more cash beside them."""
    return [{"name": "Pickups", "children": [
        placed(CASH_TEMPLATE, "CashPickup", [-2, 0, 0]),
        placed("templates/pickups/pistol_pickup.json", "PistolPickup", [-3.5, 0, 0]),
        placed("templates/pickups/rifle_pickup.json", "RiflePickup", [-2.5, 0, 4]),
        placed("templates/pickups/rocket_launcher_pickup.json", "RocketLauncherPickup", [-2.5, 0, 6.5]),
        placed(CASH_TEMPLATE, "CashPickup2", [-1.2, 0, 6.5]),
    ]}]
