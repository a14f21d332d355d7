"""Getting in and out of vehicles, for the content tools that make characters who drive (the
hero in make_sandbox.py; officers may use it too): the DriveVehicle component with the parts of
its character that are switched off while it sits in a vehicle.

A library: nothing here writes a file.
"""

# The hero's parts switched off in a vehicle: component type -> CharacterComponents field.
HERO_PARTS = [
    ("myRigidbody", "Rigidbody"),
    ("myCollider", "CapsuleCollider"),
    ("myThirdPersonCharacter", "ThirdPersonCharacter"),
    ("myThirdPersonUserControl", "ThirdPersonUserControl"),
    ("otherInputs", "OtherInputs"),
    ("glidingSystem", "GlidingSystem"),
    ("grapplingSystem", "GrappleSystem"),
    ("wallCrawlingSystem", "WallCrawlingSystem"),
    ("weaponManager", "WeaponManager"),
    ("ik", "IK"),
    ("meleeCombat", "MeleeCombatSystem"),
]

# An agent's parts: its body, mover and steering (no input driver, no hero abilities).
AGENT_PARTS = [
    ("myRigidbody", "Rigidbody"),
    ("myCollider", "CapsuleCollider"),
    ("myNavMeshObstacle", "NavMeshObstacle"),
    ("myThirdPersonCharacter", "ThirdPersonCharacter"),
    ("weaponManager", "WeaponManager"),
    ("agent", "AIAgent"),
]


def drive_vehicle(owner, agent_type="Player", parts=None):
    """DriveVehicle for the object with id `owner`; `parts` (field, component type) defaults to
    the hero's or an agent's set by `agent_type` ("Player" or "NPC")."""
    if parts is None:
        parts = HERO_PARTS if agent_type == "Player" else AGENT_PARTS
    return {"type": "DriveVehicle", "fields": {
        "agentType": agent_type,
        "characterComponents": {field: {"ref": owner, "component": kind} for field, kind in parts}}}
