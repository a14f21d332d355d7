#!/usr/bin/env python3
"""Writes the ragdoll person (content/templates/ragdoll_test_person.json): the humanoid body
(content/templates/humanoid_body.json, written by make_sandbox.py from the bind skeleton) with a
ragdoll on its main bones. Each of those bones gets a body, a capsule or box collider on the
"Ragdoll" layer and a joint to the bone body above it. The bodies start kinematic and the
colliders off, as a living person's are: the animation moves them until the person falls and
engine::SetRagdollFree lets them go.

    python3 tools/content/make_ragdoll.py            # rewrites content/templates/ragdoll_test_person.json
    python3 tools/content/make_ragdoll.py --out DIR  # writes DIR/templates/ragdoll_test_person.json

Change the table below or the body, then run it; a test regenerates it and compares.
"""
import copy
import json
import os
import sys

import generated

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
SOURCE = "templates/humanoid_body.json"
LAYER = "Ragdoll"

COMMENT = ("A person whose main bones are a ragdoll: kinematic bodies with their colliders off while "
           "animated, free bodies held by joints once let go.")

# Bones hang along -Y from their joint and face +Z (content/animators/README.md), so a limb's
# twist axis is -Y. A knee bends the foot back (+ about +X), an elbow the hand forward (+ about -X).
# bone: (mass kg, collider, joint or None, the bone body it hangs from)
#   collider: ("capsule", centre, radius, height) along Y, or ("box", centre, size)
#   joint: ("cone", anchor, axis, swing axis, swing1, swing2, twist) or
#          ("hinge", anchor, axis, min angle, max angle), angles in degrees
RAGDOLL = [
    ("Hips", 12, ("box", [0, 0.07, 0], [0.3, 0.3, 0.2]), None, None),
    ("Chest", 14, ("box", [0, 0.1, 0], [0.36, 0.3, 0.22]), ("cone", [0, -0.1, 0], [0, 1, 0], [1, 0, 0], 30, 20, 20),
     "Hips"),
    ("Head", 5, ("capsule", [0, 0.1, 0], 0.11, 0.26), ("cone", [0, -0.1, 0], [0, 1, 0], [1, 0, 0], 40, 30, 45),
     "Chest"),
    ("LeftUpperArm", 2.5, ("capsule", [0, -0.14, 0], 0.06, 0.32),
     ("cone", [0, 0, 0], [0, -1, 0], [0, 0, 1], 80, 80, 40), "Chest"),
    ("LeftLowerArm", 2, ("capsule", [0, -0.2, 0], 0.05, 0.44), ("hinge", [0, 0, 0], [-1, 0, 0], 0, 140),
     "LeftUpperArm"),
    ("RightUpperArm", 2.5, ("capsule", [0, -0.14, 0], 0.06, 0.32),
     ("cone", [0, 0, 0], [0, -1, 0], [0, 0, 1], 80, 80, 40), "Chest"),
    ("RightLowerArm", 2, ("capsule", [0, -0.2, 0], 0.05, 0.44), ("hinge", [0, 0, 0], [-1, 0, 0], 0, 140),
     "RightUpperArm"),
    ("LeftUpperLeg", 8, ("capsule", [0, -0.22, 0], 0.08, 0.45),
     ("cone", [0, 0, 0], [0, -1, 0], [1, 0, 0], 60, 25, 15), "Hips"),
    ("LeftLowerLeg", 5, ("capsule", [0, -0.24, 0], 0.065, 0.5), ("hinge", [0, 0, 0], [1, 0, 0], 0, 140),
     "LeftUpperLeg"),
    ("RightUpperLeg", 8, ("capsule", [0, -0.22, 0], 0.08, 0.45),
     ("cone", [0, 0, 0], [0, -1, 0], [1, 0, 0], 60, 25, 15), "Hips"),
    ("RightLowerLeg", 5, ("capsule", [0, -0.24, 0], 0.065, 0.5), ("hinge", [0, 0, 0], [1, 0, 0], 0, 140),
     "RightUpperLeg"),
]


def collider(desc):
    if desc[0] == "capsule":
        _, centre, radius, height = desc
        return {"type": "CapsuleCollider", "fields": {"enabled": False, "center": centre, "radius": radius,
                                                      "height": height, "direction": 1}}
    _, centre, size = desc
    return {"type": "BoxCollider", "fields": {"enabled": False, "center": centre, "size": size}}


def joint(desc, parent):
    base = {"connectedBody": {"ref": parent}, "anchor": desc[1], "axis": desc[2]}
    if desc[0] == "cone":
        _, _, _, swing_axis, swing1, swing2, twist = desc
        return {"type": "CharacterJoint", "fields": {**base, "swingAxis": swing_axis, "swing1Limit": swing1,
                                                     "swing2Limit": swing2, "twistLimit": twist}}
    _, _, _, low, high = desc
    return {"type": "HingeJoint", "fields": {**base, "useLimits": True, "minAngle": low, "maxAngle": high}}


def add_ragdoll(doc):
    """Puts the ragdoll on the bones of a body document (bone ids are their names)."""
    nodes = {}

    def index(node):
        nodes[node["id"]] = node
        for child in node.get("children", []):
            index(child)

    for root in doc["objects"]:
        index(root)
    for bone, mass, shape, joint_desc, parent in RAGDOLL:
        if bone not in nodes or (parent and parent not in nodes):
            raise SystemExit("make_ragdoll.py: the body has no bone %s" % (bone if bone not in nodes else parent))
        node = nodes[bone]
        parts = [{"type": "Rigidbody", "fields": {"mass": mass, "isKinematic": True, "angularDrag": 0.5}},
                 collider(shape)]
        if joint_desc:
            parts.append(joint(joint_desc, parent))
        node["layer"] = LAYER
        node["components"] = node.get("components", []) + parts
        # Keys in the order the scene files use: id, name, layer, transform, components, children.
        order = ["id", "name", "layer", "position", "rotation", "scale", "components", "children"]
        items = sorted(node.items(), key=lambda kv: order.index(kv[0]) if kv[0] in order else len(order))
        node.clear()
        node.update(items)
    return doc


def main():
    out = generated.output_folder(sys.argv[1:], CONTENT, "make_ragdoll.py [--out DIR]")
    with open(os.path.join(CONTENT, SOURCE), encoding="utf-8") as f:
        body = json.load(f)
    body.pop("comment", None)
    body = add_ragdoll(copy.deepcopy(body))
    # The person's own object on top, the bone tree under it (its "root" for the ragdoll).
    person = {"id": "person", "name": "RagdollTestPerson", "children": body["objects"]}
    doc = {"comment": COMMENT, "objects": [person]}
    generated.write(out, "templates/ragdoll_test_person.json", doc, "make_ragdoll.py", [SOURCE])


if __name__ == "__main__":
    main()
