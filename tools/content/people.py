"""People of the city: the builder of a person template that make_people.py (pedestrians) and
the police's tool (officers) share.

    person(look, name, ...) -> a template document {"objects": [person]}

A person is the humanoid body (content/templates/humanoid_body.json) with a ragdoll on its main
bones (make_ragdoll.py's table), dressed in a look (body colours and a height), on a top object
that carries what every person has:
  - a capsule collider and a rigid body on the "NPC" layer, an animator on the hero's controller
    (its "HitReaction" state), an audio source for the death sounds;
  - the character mover ThirdPersonCharacter;
  - NPCHealthManager with `root` at the ragdoll's hips, a hit effect, death sounds and the cash
    it drops; its OnDie runs Die, so a person killed by any damage falls as a ragdoll;
  - DistanceCleanup (human; an officer also `cop`).
A walker (walker=True, the pedestrians) also has a calm AIBehaviour and the navigation-mesh
walker AICharacterControl, with its NavMeshAgent on a child "Navigator" that keeps to the
pavements (area 0); its OnDie also runs the walker's Die, so the dead stop walking.
The ragdoll's bones are kinematic with their colliders off while the person lives.
Officers add their behaviour, weapons and fists through `components` and `children`.
"""
import copy
import json
import os

import make_ragdoll

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

BODY_TEMPLATE = "templates/people/ragdoll_body.json"
HIT_EFFECT = "templates/people/hit_blood.json"
DEATH_SOUNDS = ["sounds/groan.json", "sounds/cry.json"]
CONTROLLER = "animators/hero.json"

# Body pieces of content/templates/humanoid_body.json and the part of a look each one wears.
ROLES = {
    "PelvisMesh": "bottom", "BeltMesh": "accent", "AbdomenMesh": "top", "ChestMesh": "top", "EmblemMesh": "accent",
    "LeftShoulderMesh": "top", "RightShoulderMesh": "top", "NeckMesh": "skin", "HeadMesh": "skin",
    "LeftEyeMesh": "eyes", "RightEyeMesh": "eyes", "LeftUpperArmMesh": "top", "RightUpperArmMesh": "top",
    "LeftLowerArmMesh": "sleeves", "RightLowerArmMesh": "sleeves", "LeftHandMesh": "skin", "RightHandMesh": "skin",
    "LeftUpperLegMesh": "bottom", "RightUpperLegMesh": "bottom", "LeftLowerLegMesh": "bottom",
    "RightLowerLegMesh": "bottom", "LeftFootMesh": "feet", "RightFootMesh": "feet",
}


def look(top, bottom, skin, feet, height=1.0, accent=None, sleeves=None, eyes=(0.08, 0.07, 0.07)):
    """A person's look: colours (r, g, b) of its clothes and skin, and its height as a scale of
    the body (1 = the 1.8 m body)."""
    return {"top": top, "bottom": bottom, "skin": skin, "feet": feet, "accent": accent or bottom,
            "sleeves": sleeves or top, "eyes": eyes, "height": height}


def ragdoll_body():
    """The body template every person wears: the humanoid body with the ragdoll on its bones."""
    with open(os.path.join(CONTENT, "templates/humanoid_body.json"), encoding="utf-8") as f:
        body = json.load(f)
    body.pop("comment", None)
    doc = make_ragdoll.add_ragdoll(copy.deepcopy(body))
    doc["comment"] = ("The humanoid body with a ragdoll on its main bones, kinematic with the colliders off "
                      "while the person lives.")
    return doc


def hit_effect():
    """What a bullet leaves where it strikes a person: a short spray."""
    spray = {"name": "HitBlood", "components": [{"type": "ParticleSystem", "fields": {
        "playOnAwake": True, "looping": False, "duration": 0.2, "emissionRate": 0, "burstCount": 14,
        "startSpeed": 2.6, "startSize": 0.07, "startLifetime": 0.45, "startColor": [0.55, 0.02, 0.03, 1],
        "gravityModifier": 1, "coneAngle": 40, "maxParticles": 20, "endSizeMultiplier": 0.5, "fadeOut": True}}]}
    return {"objects": [spray]}


def _colour(rgb):
    return {"color": [rgb[0], rgb[1], rgb[2], 1]}


def _look_overrides(lk):
    return [{"object": piece, "component": "MeshRenderer", "fields": {"sharedMaterial": _colour(lk[role])}}
            for piece, role in ROLES.items()]


# The walker's agent: a person's width, a walking pace, pavements only (bit 0: area 0).
WALKER_AGENT = {"speed": 2.0, "angularSpeed": 360, "acceleration": 8, "radius": 0.3, "height": 1.8, "areaMask": 1}


def walker_parts():
    """The components and the child that make a person wander the navigation mesh."""
    components = [
        {"type": "AIBehaviour", "fields": {"aggressionProbability": 0, "armedProbability": 0,
                                           "agentCurrentState": "Normal"}},
        {"type": "AICharacterControl", "fields": {}},
    ]
    child = {"id": "navigator", "name": "Navigator", "components": [{"type": "NavMeshAgent", "fields": WALKER_AGENT}]}
    return components, [child]


def person(lk, name, cop=False, max_health=100, cash_pickup=None, components=(), children=(), tag=None,
           walker=False):
    """A person template document. `lk` from look(); `cash_pickup` the template dropped at death
    (or None); `components` and `children` are added after the common ones; `walker` makes it
    wander the navigation mesh (walker_parts)."""
    h = lk["height"]
    top = {"id": "person", "name": name}
    if tag:
        top["tag"] = tag
    top["layer"] = "NPC"
    health = {"root": {"ref": "body/Hips"}, "deathSoundClips": DEATH_SOUNDS, "hitImpact": HIT_EFFECT,
              "OnDie": [{"target": {"ref": "person"}, "component": "NPCHealthManager", "method": "Die"}],
              "maxHealth": max_health}
    if cash_pickup:
        health["cashPickup"] = cash_pickup
    if walker:
        health["OnDie"].append({"target": {"ref": "person"}, "component": "AICharacterControl", "method": "Die"})
        walk_components, walk_children = walker_parts()
        components = list(walk_components) + list(components)
        children = list(walk_children) + list(children)
    top["components"] = [
        {"type": "CapsuleCollider", "fields": {"radius": 0.3 * h, "height": 1.8 * h, "direction": 1,
                                               "center": [0, 0.9 * h, 0]}},
        {"type": "Rigidbody", "fields": {"mass": 70, "drag": 0, "angularDrag": 0.05, "constraints": "FreezeRotation"}},
        {"type": "Animator", "fields": {"runtimeAnimatorController": CONTROLLER, "applyRootMotion": True}},
        {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1}},
        {"type": "ThirdPersonCharacter", "fields": {"footsSoundActive": False, "m_GroundCheckDistance": 0.2}},
        {"type": "NPCHealthManager", "fields": health},
        {"type": "DistanceCleanup", "fields": {
            "clearDistance": 150, "myRoot": {"ref": "person"},
            "myBody": {"ref": "body/ChestMesh", "component": "MeshRenderer"}, "human": True, "cop": cop}},
    ] + list(components)
    top["children"] = [{"id": "body", "template": BODY_TEMPLATE, "scale": [h, h, h],
                        "overrides": _look_overrides(lk)}] + list(children)
    return {"objects": [top]}
