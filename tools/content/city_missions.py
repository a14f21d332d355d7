"""The City's open-world chain of missions, for make_city.py: the LevelManager, five levels of
objectives with their trigger volumes, the objective text at the top of the screen and a marker
on every objective (a tall beam seen from afar, and a diamond on the HUD's minimap).

    add(objects, buildings, hero_start) -> None      # appends to `objects`, binds into them

A library: nothing here writes a file. make_city.py calls add() once, after the HUD and the
wanted level are among `objects`.

The chain (each level's reward goes onto the stored "Coins"; "CurrentLevel" moves on by one):
  1 First patrol    reach the marker up the avenue, then the corner of the block
  2 Special delivery  pick up the package on the plaza (it goes with the touch), drop it at the
                    tower's door across the avenue
  3 Gang war        take down the three thugs at the junction south-east; they fight back
  4 High ground     reach the roof of the tallest tower near the start
  5 Hot goods       grab the cash bag on the corner south: the alarm brings the police (a star at once);
                    then lose them (the wanted level back to 0)

Every objective's assigned list writes its text with LevelManager.SetObjectiveText; a level's
completion shows "Mission Passed!" (GameplayUIHandler.TriggerMissionCompleteText(false)) and
moves the chain on (LevelManager.UpdateLevel(true)). The objectives are inactive in the file:
the manager activates the current one, and with it its beam and its minimap marker.
"""
import make_police
from scenery import roof_of

MANAGER_ID = "levels"
TEXT_ID = "objectiveText"
BEAM_HEIGHT = 80
BEAM_MATERIAL = {"color": [1.0, 0.28, 0.78, 0.55], "unlit": True}
THUG_TEMPLATE = "templates/people/officer_sergeant.json"
THUG_LOOK = {"top": [0.12, 0.12, 0.12, 1], "bottom": [0.2, 0.16, 0.12, 1], "accent": [0.75, 0.1, 0.1, 1]}
# What the thugs' body pieces wear, by the part of a look (as in people.py).
THUG_PIECES = {"AbdomenMesh": "top", "ChestMesh": "top", "LeftShoulderMesh": "top", "RightShoulderMesh": "top",
               "LeftUpperArmMesh": "top", "RightUpperArmMesh": "top", "LeftLowerArmMesh": "top",
               "RightLowerArmMesh": "top", "PelvisMesh": "bottom", "LeftUpperLegMesh": "bottom",
               "RightUpperLegMesh": "bottom", "LeftLowerLegMesh": "bottom", "RightLowerLegMesh": "bottom",
               "BeltMesh": "accent", "EmblemMesh": "accent"}


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def say(text):
    return call(MANAGER_ID, "LevelManager", "SetObjectiveText", text)


def beam(top=BEAM_HEIGHT):
    """The marker of an objective: a thin column of light from the ground up, unlit so the fog
    does not swallow it, with the minimap's marker on it."""
    return {"name": "Beam", "position": [0, top / 2, 0], "scale": [1.2, top / 2, 1.2],
            "components": [{"type": "MeshRenderer", "fields": {"mesh": "cylinder", "sharedMaterial": BEAM_MATERIAL,
                                                               "castShadows": False}},
                           {"type": "ObjectiveMarker"}]}


def objective(oid, name, pos, text, triggers=(), size=(5, 4, 5), extra_children=(), assigned=(), beam_top=None):
    """An objective's object: its trigger box (when it has rules), the beam and its text."""
    components = []
    if triggers:
        components.append({"type": "BoxCollider", "fields": {"size": list(size), "center": [0, size[1] / 2, 0],
                                                             "isTrigger": True}})
    components.append({"type": "ObjectiveManager", "fields": {
        "OnObjectiveAssigned": [say(text)] + list(assigned),
        "objectiveTriggerEvents": list(triggers)}})
    return {"id": oid, "name": name, "layer": "Trigger", "active": False, "position": [round(c, 3) for c in pos],
            "components": components,
            "children": [beam(BEAM_HEIGHT if beam_top is None else beam_top)] + list(extra_children)}


def hero_enters(*calls, destroy=False):
    """A rule: the hero (tag "Player") entering runs `calls`."""
    return {"destroyThisOnTrigger": destroy, "checkTags": True, "tagsInvolved": ["Player"],
            "OnTriggerEnter": list(calls), "OnTriggerStay": [], "OnTriggerExit": []}


def advance(level_id):
    return call(level_id, "Level", "UpdateObjective")


def level(lid, name, reward, objective_ids, start=(), disable=(), last=False):
    complete = [call("hud", "GameplayUIHandler", "TriggerMissionCompleteText", False)]
    if last:
        complete.append(say("Every job in the city is done. Well played!"))
    complete.append(call(MANAGER_ID, "LevelManager", "UpdateLevel", True))
    return {"id": lid, "name": name, "components": [{"type": "Level", "fields": {
        "completionReward": reward, "currentObjectiveIndex": 0,
        "objectives": [{"ref": o} for o in objective_ids],
        "OnLevelStart": list(start), "OnLevelComplete": complete, "OnLevelDisable": list(disable)}}]}


def tallest_near(buildings, near, within=60):
    """The highest building whose centre lies within `within` metres of `near` (x, z): its roof
    centre (x, top, z) and its footprint size (sx, sz)."""
    best = None
    for b in buildings:
        (x, top, z), size = roof_of(b)
        if (x - near[0]) ** 2 + (z - near[1]) ** 2 > within ** 2:
            continue
        if best is None or top > best[0][1]:
            best = ([x, top, z], (size[0], size[2]))
    if best is None:
        raise ValueError("no building within %g m of %s for the roof mission" % (within, near))
    return best


def thug(tid, k, pos, yaw, level_id):
    """A thug: a person with the officers' fists (three in ten also their pistol) who goes for the
    hero at once; not police (no police marker, not counted), never cleared away, and its death
    moves the gang war on by one objective."""
    looks = [{"object": "body/" + piece, "component": "MeshRenderer",
              "fields": {"sharedMaterial": {"color": THUG_LOOK[role]}}} for piece, role in THUG_PIECES.items()]
    return {"id": tid, "template": THUG_TEMPLATE, "name": "Thug%d" % k, "active": False, "position": pos,
            "rotation": [0, yaw, 0],
            "overrides": [
                {"component": "AIBehaviour", "fields": {"agentCurrentState": "Insane", "armedProbability": 3}},
                {"component": "DistanceCleanup", "fields": {"cop": False, "clearDistance": 100000}},
                {"component": "NPCHealthManager", "fields": {"OnDie": [
                    call(tid, "NPCHealthManager", "Die"), advance(level_id)]}},
            ] + looks}


def add(objects, buildings, hero_start):
    hx, hy, hz = hero_start
    ground = 0.15  # the pavements' top
    out = []

    # 1 First patrol: two places straight up the pavement.
    out.append(objective("m1_reach", "M1_Marker", [hx, ground, hz + 16], "Walk up the avenue to the light",
                         [hero_enters(advance("mission1"))]))
    out.append(objective("m1_corner", "M1_Corner", [hx, ground, hz + 32], "Check the corner of the block",
                         [hero_enters(advance("mission1"))]))
    out.append(level("mission1", "Mission1_FirstPatrol", 100, ["m1_reach", "m1_corner"]))

    # 2 Special delivery: the package on the plaza goes with the touch; the drop-off at the door
    # of the tower across the avenue.
    package = {"name": "Package", "position": [0, 0.3, 0], "scale": [0.6, 0.6, 0.6],
               "components": [{"type": "MeshRenderer", "fields": {"mesh": "box",
                                                                  "sharedMaterial": "materials/crate_wood.json"}}]}
    out.append(objective("m2_package", "M2_Package", [hx - 15, ground, hz + 5], "Pick up the package on the plaza",
                         [hero_enters(advance("mission2"), destroy=True)], size=(3, 3, 3),
                         extra_children=[package]))
    out.append(objective("m2_drop", "M2_DropOff", [hx + 18, ground, hz + 10],
                         "Take the package to the tower across the avenue",
                         [hero_enters(advance("mission2"))]))
    out.append(level("mission2", "Mission2_SpecialDelivery", 150, ["m2_package", "m2_drop"]))

    # 3 Gang war: three thugs at the junction south-east; each one down is one objective on.
    gx, gz = hx + 40, hz - 24
    spots = [([gx, ground, gz], 0), ([gx + 3, ground, gz - 1], 300), ([gx - 2.5, ground, gz + 1], 45)]
    # The thugs wait inactive until the gang war is live, and go when it is put out of play.
    # (Each one, not a group: a person takes itself out of its parent when it starts.)
    thugs = [thug("thug%d" % k, k, p, yaw, "mission3") for k, (p, yaw) in enumerate(spots)]
    texts = ["Take down the gang: 3 left", "Take down the gang: 2 left", "Take down the last of the gang"]
    ids = ["m3_gang%d" % k for k in range(3)]
    for k, (oid, text) in enumerate(zip(ids, texts)):
        out.append(objective(oid, "M3_Gang%d" % k, [gx, ground, gz], text))
    out += thugs
    out.append(level("mission3", "Mission3_GangWar", 250, ids,
                     start=[call(t["id"], "GameObject", "SetActive", True) for t in thugs],
                     disable=[call(t["id"], "GameObject", "SetActive", False) for t in thugs]))

    # 4 High ground: the roof of the tallest tower near the start.
    (rx, top, rz), (sx, sz) = tallest_near(buildings, (hx, hz))
    out.append(objective("m4_roof", "M4_Roof", [rx, top, rz], "Get up on the roof of the tall tower",
                         [hero_enters(advance("mission4"))], size=(min(sx, 12), 5, min(sz, 12)), beam_top=40))
    out.append(level("mission4", "Mission4_HighGround", 200, ["m4_roof"]))

    # 5 Hot goods: the bag sets off the alarm, which is worth a star at once (as many counted
    # kills as the first star needs); then the wanted level must drop back to 0.
    kills = make_police.WANTED_LEVELS[0][0]
    alarm = [call("population", "WantedLevelManager", "UpdateWantedLevel") for _ in range(kills)]
    bag = {"name": "CashBag", "position": [0, 0.25, 0], "scale": [0.5, 0.5, 0.7],
           "components": [{"type": "MeshRenderer", "fields": {"mesh": "capsule",
                                                              "sharedMaterial": "materials/pickup_band.json"}}]}
    out.append(objective("m5_bag", "M5_CashBag", [hx, ground, hz - 26], "Grab the cash bag on the corner south",
                         [hero_enters(*(alarm + [advance("mission5")]), destroy=True)], size=(3, 3, 3),
                         extra_children=[bag]))
    out.append(objective("m5_escape", "M5_LoseThePolice", [hx, ground, hz - 26],
                         "Lose the police: keep clear until no star is left"))
    out.append(level("mission5", "Mission5_HotGoods", 400, ["m5_bag", "m5_escape"], last=True))

    # The wanted level's first row: dropping back to no star completes the escape, but only while
    # that objective is the live one (a delayed event on an inactive objective does nothing).
    for o in objects:
        if o.get("id") != "population":
            continue
        for c in o["components"]:
            if c["type"] == "WantedLevelManager":
                row = c["fields"]["wantedLevelData"][0]
                row.setdefault("OnLevelDropped", []).append(call("m5_escape", "ObjectiveManager", "InvokeWithDelay", 0.5))
    escape = next(x for x in out if x["id"] == "m5_escape")
    escape["components"][-1]["fields"]["OnObjectiveCompleteWithDelay"] = [advance("mission5")]

    levels = ["mission%d" % k for k in range(1, 6)]
    manager = {"id": MANAGER_ID, "name": "LevelManager", "components": [{"type": "LevelManager", "fields": {
        "levels": [{"ref": l} for l in levels], "objectiveUIText": {"ref": TEXT_ID, "component": "Text"}}}]}
    objects.append(objective_hud())
    objects.append({"name": "Missions", "children": out})
    # Last: when it starts the live level, every objective, the HUD and the text are there.
    objects.append(manager)


def objective_hud():
    """The objective text at the top of the screen, under the pause button, on a canvas of its own
    above the HUD."""
    panel = {"name": "ObjectivePanel", "components": [
        {"type": "RectTransform", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
                                             "anchoredPosition": [0, -58], "sizeDelta": [460, 32]}},
        {"type": "Image", "fields": {"color": [0, 0, 0, 0.45], "raycastTarget": False}}],
        "children": [{"id": TEXT_ID, "name": "ObjectiveText", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-16, 0]}},
            {"type": "Text", "fields": {"text": "", "fontSize": 19, "alignment": "MiddleCenter",
                                        "color": [1, 0.62, 0.9, 1], "raycastTarget": False}}]}]}
    return {"id": "objectiveHud", "name": "ObjectiveHUD", "components": [
        {"type": "Canvas", "fields": {"referenceResolution": [960, 540], "matchWidthOrHeight": 0.5, "sortingOrder": 1}}],
        "children": [panel]}
