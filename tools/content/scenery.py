"""Pieces of the play scenes shared by the content tools that lay out a part of the city (the
sandbox district, the City): the materials' paths, the looks of people and heroes on the
humanoid body, boxes with and without colliders, buildings, street furniture, and the rig every
play scene carries (the heroes, the camera, the managers, the light, the HUD and its menus).

A library: nothing here writes a file.
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")


# ----------------------------------------------------------------------------- materials

# Materials a tool writes itself (make_sandbox.py its whole table) register here; any other
# name must already be a file under content/materials/.
_known_materials = set()


def know_materials(names):
    _known_materials.update(names)


def mat(name):
    if name not in _known_materials and not os.path.isfile(os.path.join(CONTENT, "materials", name + ".json")):
        raise KeyError("no material " + name)
    return "materials/" + name + ".json"


# ----------------------------------------------------------------------------- looks of people

# Body pieces on the bones of the skeleton: (id, bone, mesh, local position, scale, role).
# Bones hang along -Y from their joint and face +Z; see content/animators/README.md.
BODY = [
    ("PelvisMesh", "Hips", "box", [0, -0.03, 0], [0.3, 0.17, 0.19], "bottom"),
    ("BeltMesh", "Hips", "box", [0, 0.06, 0], [0.32, 0.05, 0.21], "accent"),
    ("AbdomenMesh", "Spine", "box", [0, 0.12, 0], [0.28, 0.24, 0.18], "top"),
    ("ChestMesh", "Chest", "box", [0, 0.08, 0], [0.38, 0.25, 0.22], "top"),
    ("EmblemMesh", "Chest", "box", [0, 0.1, 0.111], [0.12, 0.08, 0.01], "accent"),
    ("LeftShoulderMesh", "LeftUpperArm", "sphere", [0, -0.01, 0], [0.13, 0.13, 0.13], "top"),
    ("RightShoulderMesh", "RightUpperArm", "sphere", [0, -0.01, 0], [0.13, 0.13, 0.13], "top"),
    ("NeckMesh", "Neck", "cylinder", [0, 0.05, 0], [0.1, 0.05, 0.1], "head"),
    ("HeadMesh", "Head", "sphere", [0, 0.1, 0.005], [0.21, 0.24, 0.22], "head"),
    ("LeftEyeMesh", "Head", "box", [-0.045, 0.115, 0.1], [0.055, 0.022, 0.02], "eyes"),
    ("RightEyeMesh", "Head", "box", [0.045, 0.115, 0.1], [0.055, 0.022, 0.02], "eyes"),
    ("LeftUpperArmMesh", "LeftUpperArm", "capsule", [0, -0.14, 0], [0.105, 0.18, 0.105], "top"),
    ("RightUpperArmMesh", "RightUpperArm", "capsule", [0, -0.14, 0], [0.105, 0.18, 0.105], "top"),
    ("LeftLowerArmMesh", "LeftLowerArm", "capsule", [0, -0.13, 0], [0.09, 0.165, 0.09], "top"),
    ("RightLowerArmMesh", "RightLowerArm", "capsule", [0, -0.13, 0], [0.09, 0.165, 0.09], "top"),
    ("LeftHandMesh", "LeftHand", "sphere", [0, -0.06, 0.01], [0.085, 0.12, 0.07], "hands"),
    ("RightHandMesh", "RightHand", "sphere", [0, -0.06, 0.01], [0.085, 0.12, 0.07], "hands"),
    ("LeftUpperLegMesh", "LeftUpperLeg", "capsule", [0, -0.22, 0], [0.15, 0.28, 0.15], "bottom"),
    ("RightUpperLegMesh", "RightUpperLeg", "capsule", [0, -0.22, 0], [0.15, 0.28, 0.15], "bottom"),
    ("LeftLowerLegMesh", "LeftLowerLeg", "capsule", [0, -0.2, 0], [0.12, 0.25, 0.12], "bottom"),
    ("RightLowerLegMesh", "RightLowerLeg", "capsule", [0, -0.2, 0], [0.12, 0.25, 0.12], "bottom"),
    ("LeftFootMesh", "LeftFoot", "box", [0, -0.035, 0.05], [0.11, 0.08, 0.25], "feet"),
    ("RightFootMesh", "RightFoot", "box", [0, -0.035, 0.05], [0.11, 0.08, 0.25], "feet"),
]

# Material per body role. The body template itself looks like an ordinary person.
PERSON = {"top": "shirt", "bottom": "trousers", "accent": "trousers", "head": "skin", "eyes": "hero_black",
          "hands": "skin", "feet": "shoes"}
HERO_LOOKS = [
    # characterIndex 0: crimson suit, navy gloves, boots and belt
    {"top": "hero_crimson", "bottom": "hero_crimson", "accent": "hero_navy", "head": "hero_crimson",
     "eyes": "hero_lens", "hands": "hero_navy", "feet": "hero_navy"},
    # characterIndex 1: emerald with black
    {"top": "hero_emerald", "bottom": "hero_black", "accent": "hero_black", "head": "hero_emerald",
     "eyes": "hero_lens", "hands": "hero_black", "feet": "hero_black"},
    # characterIndex 2: graphite with gold
    {"top": "hero_graphite", "bottom": "hero_graphite", "accent": "hero_gold", "head": "hero_black",
     "eyes": "hero_gold", "hands": "hero_gold", "feet": "hero_gold"},
]


def look_overrides(look, prefix="skeleton/"):
    return [{"object": prefix + pid, "component": "MeshRenderer", "fields": {"sharedMaterial": mat(look[role])}}
            for pid, _bone, _mesh, _pos, _scale, role in BODY]


# ----------------------------------------------------------------------------- scenery

def renderer(mesh, material, shadows=True):
    fields = {"mesh": mesh, "sharedMaterial": mat(material)}
    if not shadows:
        fields["castShadows"] = False
    return {"type": "MeshRenderer", "fields": fields}



def visual(name, mesh, material, pos, scale, rot=None, shadows=True):
    o = {"name": name, "position": pos, "scale": scale, "components": [renderer(mesh, material, shadows)]}
    if rot:
        o["rotation"] = rot
    return o


def roof_of(building):
    """The roof of a building object whose first component is a BoxCollider spanning the whole
    building: its centre (x, top, z) and its size (sx, sy, sz)."""
    box = building["components"][0]["fields"]
    size, centre = box["size"], box.get("center", [0, 0, 0])
    x, z = building["position"][0] + centre[0], building["position"][2] + centre[2]
    top = building["position"][1] + centre[1] + size[1] / 2
    return (x, top, z), size


def solid(name, layer, pos, size, material, rot=None, mesh="box"):
    """A box with a collider; its look is a child so the collider keeps scale 1."""
    o = {"name": name, "layer": layer, "position": pos,
         "components": [{"type": "BoxCollider", "fields": {"size": size}}],
         "children": [visual("Visual", mesh, material, [0, 0, 0], size)]}
    if rot:
        o["rotation"] = rot
    return o



def windows(w, h, d, floor_h=3.2, first=1.2):
    """Glass bands round a building of w × h × d whose base is at its origin."""
    out = []
    y = first + 0.8
    k = 0
    while y + 0.8 < h - 0.6:
        for (px, pz, sx, sz) in [(0, d / 2 + 0.03, w - 0.8, 0.06), (0, -d / 2 - 0.03, w - 0.8, 0.06),
                                 (w / 2 + 0.03, 0, 0.06, d - 0.8), (-w / 2 - 0.03, 0, 0.06, d - 0.8)]:
            out.append(visual("Windows%d" % k, "box", "glass", [px, y, pz], [sx, 1.5, sz], shadows=False))
            k += 1
        y += floor_h
    return out


def building(name, x, z, w, d, h, material, roof_box=None):
    children = [visual("Body", "box", material, [0, h / 2, 0], [w, h, d]),
                visual("Roof", "box", "roof", [0, h + 0.15, 0], [w + 0.3, 0.3, d + 0.3])]
    children += windows(w, h, d)
    if roof_box:
        bw, bd, bh = roof_box
        children.append(visual("RoofUnit", "box", "metal", [w * 0.15, h + 0.3 + bh / 2, -d * 0.1], [bw, bh, bd]))
    top = h + 0.3  # the roof slab is solid too: the hero stands on the roof it sees
    return {"name": name, "layer": "Impact", "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "fields": {"size": [w, top, d], "center": [0, top / 2, 0]}}],
            "children": children}


def lamp(name, x, z, face):
    arm = 0.6 * face
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "fields": {"size": [0.2, 4.5, 0.2], "center": [0, 2.25, 0]}}],
            "children": [visual("Pole", "cylinder", "metal", [0, 2.25, 0], [0.14, 2.25, 0.14]),
                         visual("Arm", "box", "metal", [arm / 2, 4.45, 0], [abs(arm) + 0.1, 0.08, 0.08]),
                         visual("Light", "box", "lamp", [arm, 4.35, 0], [0.4, 0.12, 0.25], shadows=False)]}


def tree(name, x, z, s=1.0):
    return {"name": name, "position": [x, 0, z],
            "components": [{"type": "BoxCollider", "fields": {"size": [0.35, 2.5, 0.35], "center": [0, 1.25, 0]}}],
            "children": [visual("Trunk", "cylinder", "bark", [0, 1.2 * s, 0], [0.3 * s, 1.2 * s, 0.3 * s]),
                         visual("Crown", "sphere", "leaves", [0, 3.1 * s, 0], [2.6 * s, 2.3 * s, 2.6 * s])]}


def railing(name, pos, size, post_every=4.0):
    """A fence's collider (a box of `size` centred on `pos`) drawn as a railing: a post every
    few metres and three rails between them."""
    along_x = size[0] > size[2]
    length = size[0] if along_x else size[2]
    h = size[1]
    children = []
    for k, y in enumerate([0.15 - h / 2, 0, h / 2 - 0.05]):
        rail = [length, 0.08, 0.06] if along_x else [0.06, 0.08, length]
        children.append(visual("Rail%d" % k, "box", "railing", [0, y, 0], rail))
    posts = int(round(length / post_every))
    for k in range(posts + 1):
        t = -length / 2 + k * length / posts
        at = [t, 0, 0] if along_x else [0, 0, t]
        children.append(visual("Post%d" % k, "box", "railing", at, [0.1, h, 0.1]))
    return {"name": name, "layer": "Default", "position": pos,
            "components": [{"type": "BoxCollider", "fields": {"size": size}}], "children": children}


# ----------------------------------------------------------------------------- the play rig

def heroes(positions):
    """One hero object per playable character, character i at positions[i] in look i; only the
    one the player selected stays when play starts. The first is "hero", the camera's target."""
    out = []
    for i, pos in enumerate(positions):
        h = {"id": "hero" if i == 0 else "hero%d" % i, "template": "templates/hero.json",
             "name": "Hero" if i == 0 else "Hero%d" % i, "position": pos}
        # The head looks where the camera aims.
        h["overrides"] = [{"component": "IK", "fields": {"lookAtTransform": {"ref": "aimPoint"}}}]
        if i > 0:
            h["overrides"] += [{"component": "PlayerHealthManager", "fields": {"characterIndex": i}}] + \
                look_overrides(HERO_LOOKS[i])
        out.append(h)
    return out


def camera_rig(position, far_clip=400, background=(0.62, 0.73, 0.86, 1)):
    """The main camera following the hero, with the aim point the heroes' heads look at."""
    return {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": position,
            "components": [
                {"type": "Camera", "fields": {"fieldOfView": 60, "nearClipPlane": 0.2, "farClipPlane": far_clip,
                                              "backgroundColor": list(background)}},
                # The view centres on a point above the hero's head, so that a rope or a beam leaving
                # the hand or the head for the aim point is seen rising to it, not hidden behind the hero.
                {"type": "PlayerCamera", "fields": {"target": {"ref": "hero"}, "pivotHeight": 2.1,
                                                    "targetOffset": [0, 2.8, -4.5],
                                                    "touchField": {"ref": "hud/touchField", "component": "TouchField"},
                                                    "collisionMask": ["Default", "Ground", "Impact"]}},
                # Follows the vehicle the hero drives; boarding switches it on and PlayerCamera off.
                {"type": "VehicleCamera", "fields": {"enabled": False}},
                {"type": "AudioListener"}],
            "children": [{"id": "aimPoint", "name": "AimPoint", "position": [0, 0, 30]}]}


def managers():
    """The touch and keys switch, the stored-settings manager and the game manager."""
    return [
        # Touch: the HUD's stick and buttons drive the hero, and keyboard and pad still do.
        {"id": "control", "name": "GameControl", "components": [{"type": "GameControl", "fields": {"controlMode": "touch"}}]},
        {"id": "managers", "name": "Managers",
         "components": [{"type": "PlayerPrefsManager"},
                        {"type": "GameManager", "fields": {"playercamera": {"ref": "camera", "component": "PlayerCamera"}}}]},
    ]


def daylight(shadow_distance=70, fog_start=60, fog_end=260, fog_color=(0.62, 0.73, 0.86, 1)):
    """The sun and the ambient light and fog."""
    return [
        {"name": "Sun", "rotation": [52, 35, 0],
         "components": [{"type": "Light", "fields": {"color": [1, 0.95, 0.86, 1], "intensity": 1.05, "shadows": True,
                                                     "shadowDistance": shadow_distance, "shadowStrength": 0.55}}]},
        {"name": "RenderSettings",
         "components": [{"type": "RenderSettings", "fields": {
             "ambientLight": [0.46, 0.48, 0.54, 1], "fog": True, "fogMode": "Linear",
             "fogColor": list(fog_color), "fogStartDistance": fog_start, "fogEndDistance": fog_end}}]},
    ]


def hud_and_menus(hud_overrides=()):
    """The gameplay HUD, the controls screen, the settings screen and the pause menu that opens
    them (Escape, the pad's Start or the HUD's pause button)."""
    return [
        {"id": "hud", "template": "ui/gameplay_hud.json", "name": "HUD", "overrides": [
            {"object": "pauseButton", "component": "Button",
             "fields": {"onClick": [{"target": {"ref": "pause"}, "component": "PauseMenu", "method": "Open"}]}}]
            + list(hud_overrides)},
        {"id": "controls", "template": "ui/controls_screen.json", "name": "ControlsScreen"},
        {"id": "settings", "template": "ui/settings_screen.json", "name": "SettingsScreen"},
        {"id": "pause", "template": "ui/pause_menu.json", "name": "PauseMenu", "overrides": [
            {"component": "PauseMenu", "fields": {
                "settings": {"ref": "settings", "component": "SettingsScreen"}, "controlsPanel": {"ref": "controls/panel"},
                "onControls": [{"target": {"ref": "controls"}, "component": "ControlsScreen", "method": "Open"}]}}]},
    ]


def find_named(node, name):
    """The first object named `name` in the tree under `node` (itself included), or None."""
    if node.get("name") == name:
        return node
    for child in node.get("children", []):
        found = find_named(child, name)
        if found:
            return found
    return None
