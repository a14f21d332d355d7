#!/usr/bin/env python3
"""Writes the sandbox content: the humanoid body, the hero template and its looks, the
gameplay HUD, the materials and the sandbox scene (a small city block around the test course).

An optional developer tool: its output is committed, and nothing in the build runs it.
Run it from the repository root after changing the layout here:

    python3 tools/content/make_sandbox.py            # rewrites the files under content/
    python3 tools/content/make_sandbox.py --out DIR  # writes them under DIR instead

Every file it writes says so in its first lines; a test writes them into a scratch folder and
compares them with content/, so an edit by hand or a forgotten run fails the test.

It reads the bind skeleton (content/animators/humanoid_skeleton.json) and writes
content/templates/humanoid_body.json (the skeleton with a body on its bones), content/templates/hero.json,
content/templates/laser_beam.json,
content/ui/gameplay_hud.json, content/materials/*.json and content/scenes/Sandbox.json.
tools/content/make_ragdoll.py builds the ragdoll person on the body: after changing the body, run it too.
The pieces it shares with the City (looks, buildings, furniture, the play scene's rig) are in
tools/content/scenery.py: after changing one, run tools/content/make_city.py too.
"""
import json
import math
import os
import sys

import arsenal
import boarding
import generated
import make_cutscenes
import make_heli
import make_police
import make_police_car
import make_vehicles
import make_weapons
import navigation
import population
import scenery
from scenery import BODY, HERO_LOOKS, PERSON, building, lamp, look_overrides, mat, railing, renderer, \
    solid, tree, visual

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
# Where the files go: content/, or the folder given with --out (the regeneration test's).
OUT = CONTENT


# ----------------------------------------------------------------------------- output

def write(rel, doc):
    generated.write(OUT, rel, doc, "make_sandbox.py")


# ----------------------------------------------------------------------------- materials

MATERIALS = {
    # people
    "skin": [0.86, 0.67, 0.53, 1],
    "shirt": [0.45, 0.52, 0.6, 1],
    "trousers": [0.2, 0.22, 0.28, 1],
    "shoes": [0.12, 0.1, 0.09, 1],
    # hero suits
    "hero_crimson": [0.72, 0.08, 0.1, 1],
    "hero_navy": [0.08, 0.14, 0.42, 1],
    "hero_emerald": [0.06, 0.55, 0.32, 1],
    "hero_black": [0.07, 0.07, 0.08, 1],
    "hero_graphite": [0.2, 0.21, 0.24, 1],
    "hero_gold": [0.95, 0.7, 0.12, 1],
    "hero_lens": {"color": [0.92, 0.96, 1, 1], "unlit": True},
    # city
    "asphalt": [0.17, 0.17, 0.19, 1],
    "lane_paint": [0.92, 0.9, 0.82, 1],
    "pavement": [0.6, 0.58, 0.55, 1],
    "plaza": [0.47, 0.5, 0.48, 1],
    "far_ground": [0.36, 0.4, 0.36, 1],
    "glass": [0.14, 0.2, 0.28, 1],
    "roof": [0.28, 0.28, 0.3, 1],
    "concrete": [0.7, 0.68, 0.63, 1],
    "brick": [0.58, 0.3, 0.22, 1],
    "sandstone": [0.8, 0.7, 0.52, 1],
    "steel_blue": [0.45, 0.53, 0.62, 1],
    "teal": [0.38, 0.6, 0.6, 1],
    "white_render": [0.88, 0.87, 0.84, 1],
    "skyline": [0.5, 0.56, 0.66, 1],
    "metal": [0.35, 0.36, 0.38, 1],
    "railing": [0.16, 0.42, 0.3, 1],
    "lamp": {"color": [1, 0.93, 0.7, 1], "unlit": True},
    "bark": [0.36, 0.25, 0.16, 1],
    "leaves": [0.22, 0.45, 0.2, 1],
    "grass": [0.3, 0.5, 0.25, 1],
    "car_red": [0.7, 0.12, 0.1, 1],
    "car_blue": [0.15, 0.3, 0.65, 1],
    "car_white": [0.9, 0.9, 0.9, 1],
    "car_yellow": [0.95, 0.75, 0.1, 1],
    "tyre": [0.08, 0.08, 0.08, 1],
    # test course
    "course_ramp": [0.85, 0.6, 0.28, 1],
    "course_platform": [0.8, 0.55, 0.25, 1],
    "course_ceiling": [0.3, 0.47, 0.68, 1],
    "course_step": [0.72, 0.72, 0.7, 1],
    "course_wall": [0.6, 0.3, 0.22, 1],
    # training yard
    "dummy_canvas": [0.84, 0.74, 0.52, 1],
    "dummy_target": [0.82, 0.12, 0.1, 1],
    "crate_wood": [0.62, 0.44, 0.24, 1],
}
scenery.know_materials(MATERIALS)


def write_materials():
    for name, m in MATERIALS.items():
        doc = m if isinstance(m, dict) else {"color": m}
        write("materials/" + name + ".json", doc)


# ----------------------------------------------------------------------------- the body

def write_body():
    """The bind skeleton with body pieces on its bones: read from the skeleton, so the bones
    stay exactly those the animation uses."""
    with open(os.path.join(CONTENT, "animators/humanoid_skeleton.json"), encoding="utf-8") as f:
        doc = json.load(f)
    nodes = {}

    def index(node):
        nodes[node["name"]] = node
        for child in node.get("children", []):
            index(child)

    for root in doc["objects"]:
        index(root)
    for pid, bone, mesh, pos, scale, role in BODY:
        piece = {"id": pid, "name": pid, "position": pos, "scale": scale,
                 "components": [renderer(mesh, PERSON[role], shadows=role not in ("eyes", "accent"))]}
        # Body pieces come before the child bones, so the bone tree reads as in the skeleton.
        kids = nodes[bone].setdefault("children", [])
        kids.insert(sum(1 for k in kids if "components" in k), piece)
    write("templates/humanoid_body.json", doc)


# The layers the hero's rays see. None of them is "Player": the camera's rays run through the
# hero's own capsule.
SOLID_LAYERS = ["Default", "Impact", "Ground", "Vehicle"]
TARGET_LAYERS = ["Default", "Impact", "Ground", "Vehicle", "NPC"]


# The guns in the hero's holder (content/templates/weapons/), in the order the weapon list
# reaches them after bare hands.
HERO_GUNS = ["pistol", "rifle", "rocket_launcher"]


def write_hero_template():
    hero = {
        "id": "hero", "name": "Hero", "tag": "Player", "layer": "Player",
        "components": [
            {"type": "CapsuleCollider", "fields": {"radius": 0.3, "height": 1.8, "direction": 1, "center": [0, 0.9, 0]}},
            {"type": "Rigidbody", "fields": {"mass": 70, "drag": 0, "angularDrag": 0.05, "constraints": "FreezeRotation"}},
            {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/hero.json", "applyRootMotion": True}},
            {"type": "AudioSource", "fields": {"playOnAwake": False, "spatialBlend": 1}},
            {"type": "ThirdPersonCharacter", "fields": {
                "footsSoundActive": True, "m_StepInterval": 0.4, "m_GroundCheckDistance": 0.2,
                "m_FootstepSounds": ["sounds/footstep.json", "sounds/footstep.json", "sounds/footstep.json"]}},
            {"type": "ThirdPersonUserControl"},
            {"type": "PlayerHealthManager", "fields": {
                "characterIndex": 0, "maxHealth": 100, "maxEnergy": 10, "regainAfterSeconds": 2}},
            # The input hub and the abilities it feeds.
            {"type": "OtherInputs"},
            {"type": "PlayerEffects", "fields": {"fastRunWindEffect": {"ref": "wind", "component": "ParticleSystem"}}},
            {"type": "IK", "fields": {"lookAtTransform": {"ref": "lookTarget"}}},
            # 50 m/s along the line; the camera pulls back to show the swing.
            {"type": "GrappleSystem", "fields": {
                "grappleMoveSpeed": 1, "grappleRange": 150, "detectableLayers": SOLID_LAYERS,
                "grappleCameraOffset": [0, 2.6, -7]}},
            {"type": "LineRenderer", "fields": {
                "positionCount": 0, "useWorldSpace": True, "startWidth": 0.05, "endWidth": 0.03,
                "startColor": [1, 0.9, 0.5, 1], "endColor": [0.95, 0.82, 0.4, 1]}},
            {"type": "GrapplingRope", "fields": {
                "quality": 40, "damper": 14, "strength": 800, "velocity": 15, "waveCount": 3, "waveHeight": 1,
                "affectCurve": [[0, 0.1, 0, 2], [0.4, 1], [1, 0.25, -1, 0]]}},
            # Glides only from well above a jump's height (a jump tops out near 3.7 m).
            {"type": "GlidingSystem", "fields": {
                "glidingForwardSpeed": 10, "glidingDownwardForce": 3, "groundDetectionRange": 5,
                "detectableLayers": SOLID_LAYERS}},
            # Only "Impact" surfaces are climbable: the course's ramp and steps must stay walkable.
            {"type": "WallCrawlingSystem", "fields": {
                "crawlSpeed": 3, "wallDetectionRange": 1, "wallLayer": ["Impact"], "crawlingCamOffset": [0, 1, -6]}},
            {"type": "LaserAttack", "fields": {
                "laserPrefab": "templates/laser_beam.json", "damage": 20, "range": 80,
                "detectableLayers": TARGET_LAYERS, "forceToApplyOnObject": 12}},
            # Not "Player": the blow's sphere reaches into the hero's own capsule.
            {"type": "MeleeCombatSystem", "fields": {
                "waitForNextCombo": 0.35, "detectionRadius": 0.7, "detectableLayers": ["Default", "Vehicle", "NPC"],
                "hitSounds": ["sounds/punch.json", "sounds/hit.json"], "airWooshSounds": ["sounds/whoosh.json"]}},
            # Bare hands at first; guns come from the pickups in the street.
            arsenal.weapon_manager("weaponHolder"),
            arsenal.hero_pickups(),
            # In and out of cars and bikes with "VehicleInteraction" at a handle trigger.
            boarding.drive_vehicle("hero"),
            # Gives the animator controller to a timeline that drives the hero, and takes it back.
            make_cutscenes.timeline_handler(),
        ],
        "children": [
            {"id": "skeleton", "template": "templates/humanoid_body.json",
             "overrides": look_overrides(HERO_LOOKS[0], prefix="")},
            # Streaks rushing past the hero at speed, from ahead of it backwards.
            {"id": "wind", "name": "WindEffect", "position": [0, 1.1, 1.6], "rotation": [0, 180, 0],
             "components": [{"type": "ParticleSystem", "fields": {
                 "playOnAwake": False, "looping": True, "duration": 1, "emissionRate": 45, "startSpeed": 11,
                 "startSize": 0.06, "startLifetime": 0.35, "startColor": [0.9, 0.95, 1, 0.45], "coneAngle": 35,
                 "maxParticles": 120, "endSizeMultiplier": 0.4, "fadeOut": True, "additive": True}}]},
            # Where the head looks while a weapon is held; the scene points it at the camera's aim.
            {"id": "lookTarget", "name": "LookTarget", "position": [0, 1.6, 10]},
            arsenal.weapon_holder(HERO_GUNS, rotation=arsenal.AIMING_HAND_ROTATION),
        ],
    }
    write("templates/hero.json", {"objects": [hero]})


def write_laser_beam():
    """The laser's beam effect: the hero's LaserAttack places it at the head and aims it."""
    beam = {"name": "LaserBeam", "components": [{"type": "LaserBeam", "fields": {
        "maxLength": 80, "width": 0.16, "color": [1, 0.08, 0.04, 1], "coreColor": [1, 0.92, 0.8, 1], "pulse": 0.2}}]}
    write("templates/laser_beam.json", {"objects": [beam]})


# ----------------------------------------------------------------------------- the HUD

def rect(anchor, pos, size, pivot=None, anchor_max=None):
    f = {"anchorMin": anchor, "anchorMax": anchor_max or anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        f["pivot"] = pivot
    return {"type": "RectTransform", "fields": f}


def stretch(inset=0):
    return {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-2 * inset, -2 * inset]}}


def image(color, raycast=True):
    f = {"color": color}
    if not raycast:
        f["raycastTarget"] = False
    return {"type": "Image", "fields": f}


def text(t, size, align="MiddleCenter", color=None, spacing=None):
    f = {"text": t, "fontSize": size, "alignment": align, "color": color or [1, 1, 1, 1], "raycastTarget": False}
    if spacing:
        f["lineSpacing"] = spacing
    return {"type": "Text", "fields": f}


def label(t, size, color=None, name="Label"):
    return {"name": name, "components": [stretch(), text(t, size, color=color)]}


BUTTON_COLOR = [0.08, 0.1, 0.14, 0.55]
# A light rim round every button: the dark fill stands out on a bright sky or wall, the rim on
# a dark street or at night.
OUTLINE_COLOR = [1, 1, 1, 0.55]
OUTLINE = 2  # canvas units


def edges():
    """A thin light frame along the inside of a rectangular button."""
    sides = [("Top", [0, 1], [1, 1], [0, -OUTLINE / 2], [0, OUTLINE]),
             ("Bottom", [0, 0], [1, 0], [0, OUTLINE / 2], [0, OUTLINE]),
             ("Left", [0, 0], [0, 1], [OUTLINE / 2, 0], [OUTLINE, 0]),
             ("Right", [1, 0], [1, 1], [-OUTLINE / 2, 0], [OUTLINE, 0])]
    return [{"name": "Outline" + name, "components": [
        {"type": "RectTransform", "fields": {"anchorMin": lo, "anchorMax": hi, "anchoredPosition": pos, "sizeDelta": size}},
        image(OUTLINE_COLOR, raycast=False)]} for name, lo, hi, pos, size in sides]


# The UI draws rectangles only; a round control is a clear hit rectangle with a large disc
# glyph of the UI font inside it.
DISC = "\u2b24"
DISC_SCALE = 1.0  # font size per canvas unit of diameter
DISC_RAISE = 0.08  # the glyph sits low in its line; lift it by this much of the diameter


def disc(id_, diameter, color):
    place = {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0],
                                                 "anchoredPosition": [0, round(diameter * DISC_RAISE, 1)]}}
    return {"id": id_, "name": "Disc", "components": [place, text(DISC, round(diameter * DISC_SCALE), color=color)]}


def rimmed_disc(id_, diameter, color, rim_color):
    """A disc on a rim disc two outlines wider, the rim first (drawn beneath)."""
    rim = disc(id_ + "Rim", diameter + 2 * OUTLINE, rim_color)
    rim["name"] = "Rim"
    return [rim, disc(id_ + "Disc", diameter, color)]


def round_button(id_, name, anchor, pos, diameter, caption, caption_size=15, virtual=None, extra=None, color=None):
    id_ = id_ or name[0].lower() + name[1:]
    b = {"id": id_, "name": name, "components": [rect(anchor, pos, [diameter, diameter]), image([0, 0, 0, 0])]}
    fields = {"pressedColor": [0.6, 0.8, 1, 1], "targetGraphic": {"ref": id_ + "Disc", "component": "Text"}}
    if virtual:
        fields["virtualButton"] = virtual
    b["components"].append({"type": "Button", "fields": fields})
    b["components"] += extra or []
    b["children"] = rimmed_disc(id_, diameter, color or BUTTON_COLOR, OUTLINE_COLOR) + [label(caption, caption_size)]
    return b


def attack_button():
    """Fire3: a punch with bare hands, a shot with a gun in hand; the caption says which."""
    b = round_button("attackButton", "PunchButton", [1, 0], [-219, 128], 74, "PUNCH", 14, virtual="Fire3",
                     extra=[{"type": "AttackButtonCaption", "fields": {
                         "caption": {"ref": "attackButtonLabel", "component": "Text"},
                         "handsText": "PUNCH", "gunText": "SHOOT"}}])
    b["children"][-1]["id"] = "attackButtonLabel"
    return b


def box_button(id_, name, anchor, pos, size, caption, caption_size=16, virtual=None, extra=None, color=None,
               active=True, on_click=None):
    b = {"name": name, "components": [rect(anchor, pos, size), image(color or BUTTON_COLOR)]}
    fields = {"pressedColor": [0.6, 0.8, 1, 1]}
    if virtual:
        fields["virtualButton"] = virtual
    if on_click:
        fields["onClick"] = on_click
    b["components"].append({"type": "Button", "fields": fields})
    if id_:
        b["id"] = id_
    if not active:
        b["active"] = False
    b["components"] += extra or []
    b["children"] = edges() + [label(caption, caption_size)]
    return b


def axis_button(name, anchor, pos, size, caption, axis, value, round_=False):
    extra = [{"type": "VirtualAxisButton", "fields": {"axisName": axis, "pressedValue": value}}]
    if round_:
        return round_button(None, name, anchor, pos, size, caption, 22, extra=extra)
    return box_button(None, name, anchor, pos, size, caption, 18, extra=extra)


# A stick's base is dark inside a light rim, its handle light inside a dark one: both read on a
# bright sky or wall and on a dark street alike.
STICK_BASE = [0.08, 0.1, 0.14, 0.35]
HANDLE_COLOR = [1, 1, 1, 0.6]
HANDLE_RIM = [0.08, 0.1, 0.14, 0.6]


def joystick(id_, name, anchor, pos, size, handle_size, h_axis="", v_axis="", options="Both", caption=None):
    handle_id = id_ + "Handle"
    round_ = size[0] == size[1]
    stick = {
        "id": id_, "name": name,
        "components": [rect(anchor, pos, size), image([0, 0, 0, 0] if round_ else STICK_BASE),
                       {"type": "FixedJoystick", "fields": {
                           "handleRange": 1, "deadZone": 0.05, "axisOptions": options,
                           "handle": {"ref": handle_id, "component": "RectTransform"},
                           "horizontalAxis": h_axis, "verticalAxis": v_axis}}],
        "children": [],
    }
    if caption:
        stick["children"].append({"name": "Caption", "components": [
            rect([0.5, 1], [0, 14], [200, 20]), text(caption, 13, color=[1, 1, 1, 0.75])]})
    stick["children"] += rimmed_disc(id_, size[0], STICK_BASE, OUTLINE_COLOR) if round_ else edges()
    stick["children"].append({"id": handle_id, "name": "Handle", "components": [rect([0.5, 0.5], [0, 0], handle_size)],
                              "children": rimmed_disc(handle_id, handle_size[0], HANDLE_COLOR, HANDLE_RIM)})
    return stick


def bar(id_, name, pos, size, fill_color):
    return {
        "id": id_, "name": name,
        "components": [rect([0, 1], pos, size, pivot=[0, 1]), image([0, 0, 0, 0.6]),
                       {"type": "Slider", "fields": {"minValue": 0, "maxValue": 1, "value": 1, "interactable": False,
                                                     "disabledColor": [1, 1, 1, 1],
                                                     "fillRect": {"ref": id_ + "Fill", "component": "RectTransform"}}}],
        "children": [{"name": "FillArea", "components": [stretch(2)], "children": [
            {"id": id_ + "Fill", "name": "Fill",
             "components": [stretch(), image(fill_color, raycast=False)]}]}],
    }


# Action, shipped keys, shipped pad, the input names the row stands for (the help panel shows
# the player's own controls on a row whose names were rebound).
HELP_ROWS = [
    ("On foot", "", "", ""),
    ("Move", "W A S D or arrows", "left stick", "Horizontal,Vertical"),
    ("Look around (click the view)", "mouse", "right stick", ""),
    ("Jump", "Space", "A", "Jump"),
    ("Sprint", "Shift", "left stick click", "Sprint"),
    ("Crouch", "C", "B", "Crouch"),
    ("Grapple", "left mouse button", "right trigger", "Fire1"),
    ("Laser", "right mouse button", "left trigger", "Fire2"),
    ("Punch, or shoot a gun in hand", "F or middle mouse", "X", "Fire3"),
    ("Next / previous weapon", "wheel, or X / Z", "RB / LB", "Mouse ScrollWheel"),
    ("Enter or leave a vehicle", "E", "Y", "VehicleInteraction"),
    # A car or bike steers and drives on the moving keys.
    ("Handbrake, when driving", "Space", "A", "Handbrake"),
    ("Helicopter", "", "", ""),
    ("Fly forward, back, sideways", "W A S D or arrows", "left stick", "Horizontal,Vertical"),
    ("Climb / descend; turn", "R / Q;  , / .", "d-pad; triggers", "UpDown,Turn"),
    ("Menus", "", "", ""),
    ("Pause, free the mouse", "Escape", "Start", "Pause"),
    ("This panel", "F1", "Back", "Help"),
    ("Change the controls", "F2", "", "Controls"),
]


def help_panel():
    cols = [[], [], []]
    for action, keys, pad, _names in HELP_ROWS:
        heading = not keys and not pad
        cols[0].append(action.upper() if heading else "   " + action)
        cols[1].append(keys)
        cols[2].append(pad)
    col_x = [(24, 250), (280, 200), (490, 150)]
    heading_color = [1, 0.8, 0.3, 1]
    children = [
        {"name": "Title", "components": [rect([0.5, 1], [0, -26], [600, 36]), text("Controls", 26, color=heading_color)]},
        {"name": "Header", "children": [
            {"name": "Keys", "components": [rect([0, 1], [col_x[1][0], -56], [col_x[1][1], 20], pivot=[0, 1]),
                                            text("Keyboard and mouse", 14, "UpperLeft", [0.7, 0.8, 0.9, 1])]},
            {"name": "Pad", "components": [rect([0, 1], [col_x[2][0], -56], [col_x[2][1], 20], pivot=[0, 1]),
                                           text("Game pad", 14, "UpperLeft", [0.7, 0.8, 0.9, 1])]}]},
    ]
    for i, (name, lines) in enumerate(zip(["Actions", "Keys", "Pad"], cols)):
        x, w = col_x[i]
        column = {"name": name + "Column", "components": [
            rect([0, 1], [x, -82], [w, 370], pivot=[0, 1]), text("\n".join(lines), 15, "UpperLeft", spacing=1.08)]}
        if name != "Actions":
            column["id"] = "help" + name
        children.append(column)
    children.append({"name": "TouchNote", "components": [
        rect([0.5, 0], [0, 44], [600, 20]),
        text("F2 shows and changes the controls. By touch, the HUD's stick and buttons do the same.", 13,
             color=[0.75, 0.75, 0.75, 1])]})
    children.append(box_button(None, "CloseButton", [0.5, 0], [0, 18], [140, 30], "Close  (F1)", 14,
                               on_click=[{"target": {"ref": "hud"}, "component": "HelpPanel", "method": "Hide"}],
                               color=[0.25, 0.3, 0.4, 0.9]))
    # A menu of its own for keys and pad: Escape or B closes it.
    focus = {"type": "FocusGroup", "fields": {"onCancel": [{"target": {"ref": "hud"}, "component": "HelpPanel",
                                                            "method": "Hide"}]}}
    return {"id": "helpPanel", "name": "HelpPanel", "active": False,
            "components": [rect([0.5, 0.5], [0, 0], [660, 496]), image([0.04, 0.06, 0.09, 0.92]), focus],
            "children": children}


# On-screen controls are drawn (and take pointers) only while the game is played by touch; on a
# desktop played with keys, mouse or pad they are out of sight and out of the way. Which set is
# active stays with the HUD and the vehicle boarding.
TOUCH_ONLY = {"type": "CanvasGroup", "fields": {"touchOnly": True}}


def touch_only(obj):
    obj["components"].append(dict(TOUCH_ONLY))
    return obj


def write_hud():
    stars = ["star%d" % i for i in range(5)]
    star_x = [-262 + 38 * i for i in range(5)]
    on_foot = {
        "id": "playerControls", "name": "PlayerControls", "components": [stretch()],
        "children": [
            touch_only({"id": "touchField", "name": "TouchField", "components": [stretch(), {"type": "TouchField"}]}),
            # No named axes: the hero's input code reads this stick itself (the mover adds twice its
            # value to "HorizontalJoystick" / "VerticalJoystick"), so feeding them would count it again.
            touch_only(joystick("playerJoystick", "Joystick", [0, 0], [125, 125], [170, 170], [72, 72])),
            touch_only(round_button("jumpButton", "JumpButton", [1, 0], [-95, 95], 104, "JUMP", 18, virtual="Jump",
                         color=[0.1, 0.3, 0.55, 0.6])),
            touch_only(round_button("laserButton", "LaserButton", [1, 0], [-95, 223], 74, "LASER", 14, virtual="Fire2")),
            touch_only(round_button("grappleButton", "GrappleButton", [1, 0], [-173, 197], 74, "ROPE", 14, virtual="Fire1")),
            touch_only(attack_button()),
            touch_only(round_button("sprintButton", "SprintButton", [1, 0], [-215, 51], 70, "RUN", 14, virtual="Sprint")),
            {"id": "weaponSwitchButton", "name": "WeaponSwitchButton",
             "components": [rect([1, 0], [-142, 288], [248, 36]), image(BUTTON_COLOR),
                            {"type": "Button", "fields": {"pressedColor": [0.6, 0.8, 1, 1]}},
                            {"type": "VirtualAxisButton", "fields": {"axisName": "Mouse ScrollWheel", "pressedValue": 1}}],
             "children": edges() + [
                 {"id": "weaponNameText", "name": "WeaponName",
                  "components": [rect([0, 0], [8, 0], [-40, 0], pivot=[0, 0], anchor_max=[1, 1]),
                                 text("Fist", 16, "MiddleLeft")]},
                 {"name": "NextIcon", "components": [rect([1, 0.5], [-18, 0], [28, 28]),
                                                     text("\u25b6", 16, color=[1, 1, 1, 0.8])]}]},
        ],
    }
    car = {
        "id": "carControls", "name": "CarControls", "active": False, "components": [stretch(), dict(TOUCH_ONLY)],
        "children": [
            axis_button("SteerLeftButton", [0, 0], [80, 90], 100, "\u25c0", "Horizontal", -1, round_=True),
            axis_button("SteerRightButton", [0, 0], [200, 90], 100, "\u25b6", "Horizontal", 1, round_=True),
            axis_button("BrakeButton", [1, 0], [-210, 80], [100, 90], "BRAKE", "Vertical", -1),
            axis_button("GasButton", [1, 0], [-85, 100], [100, 130], "GAS", "Vertical", 1),
        ],
    }
    heli = {
        "id": "heliControls", "name": "HeliControls", "active": False, "components": [stretch(), dict(TOUCH_ONLY)],
        "children": [
            joystick("moveXZJoystick", "MoveJoystick", [0, 0], [125, 125], [170, 170], [72, 72], caption="MOVE"),
            joystick("moveYJoystick", "ClimbJoystick", [1, 0], [-80, 130], [80, 200], [64, 64], options="Vertical",
                     caption="UP / DOWN"),
            joystick("rotateYJoystick", "TurnJoystick", [1, 0], [-260, 70], [200, 80], [64, 64], options="Horizontal",
                     caption="TURN"),
        ],
    }
    status = {
        "name": "Status", "components": [rect([0, 1], [10, -10], [276, 96], pivot=[0, 1]), image([0, 0, 0, 0.3])],
        "children": [
            {"name": "HealthIcon", "components": [rect([0, 1], [6, -6], [26, 26], pivot=[0, 1]),
                                                 text("\u2665", 22, color=[1, 0.35, 0.35, 1])]},
            bar("healthBar", "HealthBar", [36, -8], [230, 22], [0.2, 0.9, 0.3, 1]),
            {"name": "EnergyIcon", "components": [rect([0, 1], [6, -38], [26, 22], pivot=[0, 1]),
                                                 text("\u26a1", 18, color=[0.4, 0.8, 1, 1])]},
            bar("energyBar", "EnergyBar", [36, -41], [190, 14], [0.2, 0.9, 0.3, 1]),
            {"name": "CoinIcon", "components": [rect([0, 1], [8, -64], [22, 22], pivot=[0, 1])],
             "children": [disc("coinDisc", 22, [1, 0.8, 0.2, 1]), label("$", 14, color=[0.45, 0.3, 0, 1])]},
            {"id": "coinsText", "name": "Coins", "components": [rect([0, 1], [38, -62], [200, 26], pivot=[0, 1]),
                                                               text("0", 20, "MiddleLeft", [1, 0.88, 0.4, 1])]},
        ],
    }
    # The stars sit on a dark backing like the status panel's, so that both the empty slots and
    # the gold stars read against the sky.
    backing_w = star_x[-1] - star_x[0] + 36 + 16
    wanted = {
        "name": "Wanted", "components": [rect([1, 1], [0, 0], [0, 0], pivot=[1, 1])],
        "children": [{"name": "Backing", "components": [rect([1, 1], [(star_x[0] + star_x[-1]) / 2, -32], [backing_w, 46]),
                                                        image([0, 0, 0, 0.3], raycast=False)]}]
                    + [{"name": "Slot%d" % i, "components": [rect([1, 1], [star_x[i], -32], [36, 36]),
                                                           text("\u2606", 30, color=[1, 1, 1, 0.7])]}
                     for i in range(5)]
                    + [{"id": stars[i], "name": "Star%d" % i, "components": [rect([1, 1], [star_x[i], -32], [36, 36]),
                                                                            text("\u2605", 30, color=[1, 0.8, 0.15, 1])]}
                       for i in range(5)],
    }
    enter = [touch_only(b) for b in [
        box_button("carEnterButton", "CarEnterButton", [0.5, 0], [0, 140], [170, 48], "ENTER CAR", 18,
                   virtual="VehicleInteraction", active=False, color=[0.1, 0.35, 0.2, 0.75]),
        box_button("bikeEnterButton", "BikeEnterButton", [0.5, 0], [0, 140], [170, 48], "RIDE BIKE", 18,
                   virtual="VehicleInteraction", active=False, color=[0.1, 0.35, 0.2, 0.75]),
        box_button("heliEnterButton", "HeliEnterButton", [0.5, 0], [0, 140], [170, 48], "BOARD HELI", 18,
                   virtual="VehicleInteraction", active=False, color=[0.1, 0.35, 0.2, 0.75]),
        box_button("exitButton", "ExitButton", [1, 1], [-80, -84], [120, 42], "EXIT", 18,
                   virtual="VehicleInteraction", active=False, color=[0.45, 0.12, 0.1, 0.75]),
    ]]
    def r(id_, comp=None):
        return {"ref": id_, "component": comp} if comp else {"ref": id_}

    mission = {"id": "missionText", "name": "MissionText", "active": False,
               "components": [rect([0.5, 0.5], [0, 70], [900, 90]), text("Mission Passed!", 60, color=[1, 0.82, 0.2, 1])]}
    # The aim mark: four ticks round a dot on a dark outline, moved each frame to the screen point
    # of what the grapple or the laser would strike and tinted by whether that lies within reach.
    ticks = [("Left", [-8, 0], [8, 2]), ("Right", [8, 0], [8, 2]), ("Top", [0, 8], [2, 8]), ("Bottom", [0, -8], [2, 8]),
             ("Dot", [0, 0], [3, 3])]
    mark_parts = []
    for name, pos, size in ticks:
        mark_parts.append({"name": name + "Outline", "components": [
            rect([0.5, 0.5], pos, [size[0] + 2, size[1] + 2]), image([0, 0, 0, 0.55], raycast=False)]})
    for name, pos, size in ticks:
        mark_parts.append({"id": "crosshair" + name, "name": name, "components": [
            rect([0.5, 0.5], pos, size), image([1, 1, 1, 0.9], raycast=False)]})
    crosshair = {
        "id": "crosshair", "name": "Crosshair", "components": [stretch(), {"type": "Crosshair", "fields": {
            "mark": r("crosshairMark"), "tinted": [r("crosshair" + name, "Image") for name, _p, _s in ticks],
            "onTargetColor": [0.3, 1, 0.45, 0.95], "outOfReachColor": [1, 0.35, 0.3, 0.9]}}],
        "children": [{"id": "crosshairMark", "name": "Mark", "active": False,
                      "components": [rect([0, 0], [0, 0], [26, 26])], "children": mark_parts}]}
    # Under the status panel: the streets round the hero. A scene that has a street layout writes
    # it into the map (the City does); without one the map draws nothing.
    minimap = {"id": "minimap", "name": "Minimap", "components": [
        rect([0, 1], [10, -114], [150, 150], pivot=[0, 1]),
        {"type": "Minimap", "fields": {"radius": 70, "resolution": 128, "raycastTarget": False}}]}
    help_button = round_button(None, "HelpButton", [1, 1], [-32, -32], 40, "?", 22, color=[0.08, 0.1, 0.14, 0.6])
    # Touch has no Escape: the pause menu opens here too (the scene binds it to its menu).
    pause_button = round_button(None, "PauseButton", [0.5, 1], [0, -32], 40, "II", 18, color=[0.08, 0.1, 0.14, 0.6])
    help_button["components"][2]["fields"]["onClick"] = [
        {"target": {"ref": "hud"}, "component": "HelpPanel", "method": "Toggle"}]

    hud = {
        "id": "hud", "name": "HUD", "layer": "UI",
        "components": [
            # A larger UI scale grows the HUD only as far as the help panel still fits on screen.
            {"type": "Canvas", "fields": {"referenceResolution": [960, 540], "matchWidthOrHeight": 0.5, "sortingOrder": 0,
                                          "keepOnScreen": [680, 480]}},
            {"type": "CanvasGroup", "fields": {"alpha": 1}},
            {"type": "GameplayUIHandler", "fields": {
                "playerControls": r("playerControls"),
                "playerTouchField": r("touchField", "TouchField"),
                "playerJoystick": r("playerJoystick", "FixedJoystick"),
                "jumpButton": r("jumpButton"),
                "playerSprintButton": r("sprintButton"),
                "playerLaserAttackButton": r("laserButton"),
                "playerAttackButton": r("attackButton"),
                "playerGrapplingButton": r("grappleButton"),
                "weaponSwitchButton": r("weaponSwitchButton"),
                "weaponNameText": r("weaponNameText", "Text"),
                "carControls": r("carControls"),
                "heliControls": r("heliControls"),
                "moveXZJoystick": r("moveXZJoystick", "FixedJoystick"),
                "moveYJoystick": r("moveYJoystick", "FixedJoystick"),
                "rotateYJoystick": r("rotateYJoystick", "FixedJoystick"),
                "carEnterButton": r("carEnterButton"),
                "bikeEnterButton": r("bikeEnterButton"),
                "heliEnterButton": r("heliEnterButton"),
                "exitButton": r("exitButton"),
                "HudObject": r("hud"),
                "wantedLevelStars": [r(s) for s in stars],
                "playerHealthBar": r("healthBar", "Slider"),
                "playerHealthBarImg": r("healthBarFill", "Image"),
                "playerEnergyBar": r("energyBar", "Slider"),
                "playerEnergyBarImg": r("energyBarFill", "Image"),
                "colorHigh": [0.2, 0.9, 0.3, 1],
                "colorLow": [0.95, 0.15, 0.1, 1],
                "missionCompleteText": r("missionText", "Text"),
                "coinsText": r("coinsText", "Text")}},
            {"type": "HelpPanel", "fields": {"panel": r("helpPanel"), "toggleButton": "Help",
                                             "keysColumn": r("helpKeys", "Text"), "padColumn": r("helpPad", "Text"),
                                             "rowNames": [names for _a, _k, _p, names in HELP_ROWS]}},
        ],
        "children": [crosshair, on_foot, car, heli, status, minimap, wanted, help_button, pause_button] + enter + [mission, help_panel()],
    }
    write("ui/gameplay_hud.json", {"objects": [hud]})


# ----------------------------------------------------------------------------- the city

def course():
    """The test course other tests walk; positions and colliders must stay exactly as they are."""
    ramp_len = math.hypot(6, 1)
    ramp_angle = -math.degrees(math.atan2(1, 6))
    objs = [
        solid("Ramp", "Ground", [0, 0.45, 15.0], [4, 0.1, ramp_len], "course_ramp", rot=[ramp_angle, 0, 0]),
        solid("Platform", "Ground", [0, 0.5, 29], [4, 1.0, 22], "course_platform"),
        solid("LowCeiling", "Ground", [0, 2.5, 27], [4, 0.5, 6], "course_ceiling"),
    ]
    for i in range(6):
        h = 0.2 * (i + 1)
        objs.append(solid("Step%d" % i, "Ground", [6, h / 2, 12.0 + 0.35 * i], [3, h, 0.35], "course_step"))
    objs.append(solid("Wall", "Impact", [-5, 2, 20], [0.5, 4, 20], "course_wall"))
    return objs


def city():
    objs = []
    # Visual ground far out (the walkable ground is the course's Ground collider).
    objs.append(visual("FarGround", "plane", "far_ground", [0, -0.03, 30], [60, 1, 60], shadows=False))
    objs.append({"name": "Streets", "children": streets()})
    objs.append({"name": "Pavements", "children": pavements()})
    objs.append(road_areas())
    objs.append({"name": "Buildings", "children": buildings()})
    objs.append({"name": "StreetFurniture", "children": furniture()})
    objs.append({"name": "TrainingYard", "children": training_yard()})
    objs.append({"name": "Skyline", "children": skyline()})
    objs.append({"name": "Boundary", "children": boundary()})
    return objs


# Streets run along z at x = ±12 and along x at z = -17 and z = 53, 6 m wide.
EW_STREETS = [-17, 53]
NS_STREETS = [-12, 12]


def streets():
    out = []
    for i, x in enumerate(NS_STREETS):
        out.append(visual("AvenueRoad%d" % i, "box", "asphalt", [x, 0.015, 30], [6, 0.01, 120], shadows=False))
        for k in range(20):
            z = -27 + k * 6
            if any(abs(z - s) < 4 for s in EW_STREETS):
                continue
            out.append(visual("AvenueLine%d_%d" % (i, k), "box", "lane_paint", [x, 0.035, z], [0.15, 0.01, 2.5],
                              shadows=False))
    for i, z in enumerate(EW_STREETS):
        out.append(visual("CrossRoad%d" % i, "box", "asphalt", [0, 0.025, z], [60, 0.01, 6], shadows=False))
        for k in range(10):
            x = -27 + k * 6
            if any(abs(x - s) < 4 for s in NS_STREETS):
                continue
            out.append(visual("CrossLine%d_%d" % (i, k), "box", "lane_paint", [x, 0.035, z], [2.5, 0.01, 0.15],
                              shadows=False))
        # zebra crossings where the cross street meets the avenues
        for s in NS_STREETS:
            for k in range(5):
                out.append(visual("Zebra%d_%d_%d" % (i, s, k), "box", "lane_paint",
                                  [s - 2 + k, 0.035, z + (4 if z < 0 else -4)], [0.5, 0.01, 2], shadows=False))
    # the course's own floor, a lighter concrete
    out.append(visual("Plaza", "box", "plaza", [0, 0.005, 18], [17, 0.01, 62], shadows=False))
    return out


def road_areas():
    """The streets as Road for the navigation mesh, their zebra crossings walkable."""
    roads = [("Avenue%d" % i, x - 3, -30, x + 3, 90) for i, x in enumerate(NS_STREETS)]
    roads += [("Cross%d" % i, -30, z - 3, 30, z + 3) for i, z in enumerate(EW_STREETS)]
    crossings = [("Zebra%d_%d" % (i, s), s - 3, z + (4 if z < 0 else -4) - 1, s + 3, z + (4 if z < 0 else -4) + 1)
                 for i, z in enumerate(EW_STREETS) for s in NS_STREETS]
    return navigation.road_areas(roads, crossings)


def pavements():
    """Raised kerbs (0.15 m) along the building blocks, outside the course."""
    out = []
    h = 0.15
    spans = [(-30, -20), (-14, 50), (56, 90)]
    for side in (-1, 1):
        x = side * 16.5
        for j, (z0, z1) in enumerate(spans):
            out.append(solid("Kerb%s%d" % ("E" if side > 0 else "W", j), "Ground", [x, h / 2, (z0 + z1) / 2],
                             [3, h, z1 - z0], "pavement"))
    return out


# Every building is on "Impact", the climbable layer: the grapple hands over to its walls and
# the hero walks up them. The flat roofs are for gliding from.
BUILDINGS = [
    # name, x, z, width (x), depth (z), height, material, rooftop unit
    ("TowerEast", 23.5, -25, 11, 9, 60, "steel_blue", (2, 2, 1.5)),  # the district's tall tower
    ("OfficeEast", 23.5, -7, 11, 12, 15, "concrete", (3, 2, 1.2)),
    ("BrickEast", 23.0, 8, 10, 14, 10, "brick", None),
    ("HotelEast", 23.5, 26, 11, 16, 28, "white_render", (3, 3, 2)),
    ("ShopsEast", 22.5, 43, 9, 12, 7, "sandstone", None),
    ("BlockNE", 23.5, 70, 11, 22, 18, "teal", (2, 4, 1.5)),
    ("TowerWest", -23.5, -25, 11, 9, 20, "sandstone", (2, 2, 1.5)),
    ("FlatsWest", -23.0, -6, 10, 13, 13, "brick", None),
    ("GlassWest", -23.5, 12, 11, 15, 32, "steel_blue", (3, 3, 2)),
    ("CornerWest", -23.0, 31, 10, 12, 9, "white_render", None),
    ("DepotWest", -23.5, 44, 11, 10, 6, "concrete", None),
    ("BlockNW", -23.5, 72, 11, 20, 22, "brick", (2, 2, 1.5)),
    ("HallNorth", 0, 80, 16, 14, 12, "concrete", (4, 3, 1.5)),
    ("KioskSouth", 0, -26, 8, 6, 4, "teal", None),
]


def buildings():
    return [building(*b) for b in BUILDINGS]


def furniture():
    out = []
    for k, z in enumerate([-24, -6, 10, 26, 42, 62, 80]):
        out.append(lamp("LampE%d" % k, 15.6, z, -1))
        out.append(lamp("LampW%d" % k, -15.6, z, 1))
    for k, (x, z) in enumerate([(-5, 64), (5, 64), (-6, 72), (6, 72), (-4, -22), (4, -22)]):
        out.append(tree("Tree%d" % k, x, z, 0.9 + 0.1 * (k % 3)))
    out.append(visual("Lawn", "box", "grass", [0, 0.015, 66], [16, 0.01, 12], shadows=False))
    cars = [(10.0, -2, 0, "car_red"), (10.0, 36, 180, "car_white"), (-10.0, 4, 0, "car_blue"),
            (-10.0, 60, 180, "car_yellow"), (20, -17.5, 90, "car_blue")]
    return out + make_vehicles.parked_cars(cars)


def skyline():
    """Far buildings beyond the block, looks only, fading into the fog."""
    out = []
    k = 0
    for i in range(14):
        for side in (-1, 1):
            x = side * (44 + 9 * ((i * 7) % 3))
            z = -40 + i * 11
            h = 18 + ((i * 37 + (side + 1) * 11) % 5) * 9
            out.append(visual("FarTower%d" % k, "box", "skyline", [x, h / 2, z], [12, h, 9]))
            k += 1
    for i in range(9):
        for zz in (-60, 120):
            x = -48 + i * 12
            h = 20 + ((i * 53 + zz) % 4) * 10
            out.append(visual("FarTower%d" % k, "box", "skyline", [x, h / 2, zz], [10, h, 12]))
            k += 1
    return out


def boundary():
    """Low fences along the ground's edges, and behind them invisible walls far higher than the
    tallest roof, so that no jump, glide or swing leaves the district. The fences are not
    climbable, and look it: see-through railings of posts and rails in a colour of their own,
    nothing like the buildings' walls. The walls are on "Ignore Raycast": the grapple, the laser
    and the camera look through them."""
    out = []
    for name, pos, size in [("FenceEast", [29.85, 1, 30], [0.3, 2, 120]), ("FenceWest", [-29.85, 1, 30], [0.3, 2, 120]),
                            ("FenceNorth", [0, 1, 89.85], [60, 2, 0.3]), ("FenceSouth", [0, 1, -29.85], [60, 2, 0.3])]:
        out.append(railing(name, pos, size))
    height, thick = 150, 2
    for name, pos, size in [("BoundaryEast", [30 + thick / 2, height / 2 - 1, 30], [thick, height, 120 + 2 * thick]),
                            ("BoundaryWest", [-30 - thick / 2, height / 2 - 1, 30], [thick, height, 120 + 2 * thick]),
                            ("BoundaryNorth", [0, height / 2 - 1, 90 + thick / 2], [60 + 2 * thick, height, thick]),
                            ("BoundarySouth", [0, height / 2 - 1, -30 - thick / 2], [60 + 2 * thick, height, thick])]:
        out.append({"name": name, "layer": "Ignore Raycast", "position": pos,
                    "components": [{"type": "BoxCollider", "fields": {"size": size}}]})
    # Whoever still ends up outside the ground's box (or below it), by a swing, a push or a fall,
    # is brought back to where the hero starts.
    out.append({"id": "respawn", "name": "RespawnPoint", "position": [0, 0.05, 0]})
    out.append({"name": "PlayArea", "components": [{"type": "PlayArea", "fields": {
        "min": [-30, -5, -30], "max": [30, 500, 90],
        "respawnPoint": {"ref": "respawn", "component": "Transform"}}}]})
    return out


# Training dummies beside the course (x, z, heading they face) and a loose crate to push about.
DUMMIES = [("DummyA", 6, 0, -90), ("DummyB", 7, 4, -110), ("DummyC", 7, -4, -70)]
CRATE = ("Crate", -5.5, 5.5)


def dummy(name, x, z, yaw):
    """Its origin is its foot: it leans and falls over about that point, collider and all."""
    return {"name": name, "layer": "NPC", "position": [x, 0, z], "rotation": [0, yaw, 0],
            "components": [{"type": "BoxCollider", "fields": {"size": [0.6, 1.95, 0.45], "center": [0, 0.975, 0]}},
                           {"type": "TrainingDummy", "fields": {"maxHealth": 50, "standUpAfter": 4}}],
            "children": [visual("Base", "cylinder", "metal", [0, 0.04, 0], [0.7, 0.04, 0.7]),
                         visual("Post", "cylinder", "bark", [0, 0.45, 0], [0.1, 0.45, 0.1]),
                         visual("Torso", "capsule", "dummy_canvas", [0, 1.2, 0], [0.5, 0.42, 0.38]),
                         visual("Arms", "box", "bark", [0, 1.42, 0], [1.0, 0.09, 0.09]),
                         visual("Head", "sphere", "dummy_canvas", [0, 1.78, 0], [0.3, 0.3, 0.3]),
                         visual("Target", "box", "dummy_target", [0, 1.22, 0.19], [0.22, 0.22, 0.02], shadows=False)]}


def training_yard():
    out = [dummy(*d) for d in DUMMIES]
    name, x, z = CRATE
    out.append({"name": name, "position": [x, 0.5, z],
                "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                               {"type": "Rigidbody", "fields": {"mass": 25, "drag": 0.1, "angularDrag": 0.5}}],
                "children": [visual("Visual", "box", "crate_wood", [0, 0, 0], [1, 1, 1]),
                             visual("BandTop", "box", "bark", [0, 0.3, 0], [1.02, 0.1, 1.02]),
                             visual("BandBottom", "box", "bark", [0, -0.3, 0], [1.02, 0.1, 1.02])]})
    return out


# People standing about the district (look, x, z, yaw) and a bike parked by the cars.
DISTRICT_PEOPLE = [("casual", 3.5, 8.5, 200), ("office", -7.5, 9, 150), ("jogger", 8.2, 6.5, 240),
                   ("elder", -7, -6, 60)]
DISTRICT_BIKES = [("bike_sport_teal", 10.2, 6, 0)]


def write_scene():
    objects = [scenery.camera_rig([0, 2.8, -4.5])] + scenery.managers() + scenery.daylight() + [
        {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 30],
         "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 120]}}],
         "children": [visual("Visual", "box", "pavement", [0, 0, 0], [60, 1, 120], shadows=False)]},
    ]
    objects += course()
    objects += scenery.heroes([[0, 0, 0], [-2.5, 0, -3], [2.5, 0, -3]])
    objects += city()
    objects += arsenal.sandbox_pickups()
    objects += population.district("camera", DISTRICT_PEOPLE, DISTRICT_BIKES, wander=False)
    objects += make_weapons.shooting_range()
    objects.append(make_heli.on_a_roof("Helicopter", buildings(), (23, 8), clear=10))  # BrickEast's
    make_police.add_wanted_level(objects)
    make_police_car.add_police_cars(objects, ring=True)
    objects += scenery.hud_and_menus()
    write("scenes/Sandbox.json", {"objects": objects})


def main():
    global OUT
    OUT = generated.output_folder(sys.argv[1:], CONTENT, "make_sandbox.py [--out DIR]")
    write_materials()
    write_body()
    write_hero_template()
    write_laser_beam()
    write_hud()
    write_scene()


if __name__ == "__main__":
    main()
