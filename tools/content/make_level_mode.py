#!/usr/bin/env python3
"""Writes the level mode's play scene (content/scenes/LevelMode.json): the City's streets, with
two campaigns of five levels played in them, one level a run.

The level selection stores the level to play ("CurrentLevel") and the campaign ("Crime": 1 the
crime campaign, else the normal one). The scene's My_Level_Manager shows that level's briefing;
START activates the level, whose objectives are trigger volumes with ObjectiveManagers. The
last objective completes the level (reward, progress) and the complete panel follows; a hero
who dies fails it. The fifth level is the same in both campaigns: raise the wanted level to four
stars, then lie low until a star fades (the wanted level's check_level_4 and check_cool_down).

The city is the City's (make_city.py's builders, the same seed, the same mesh files), kept
switched off in the data under "Environment" and switched on by the scene's CityActivator.

An optional developer tool: its output is committed, and nothing in the build runs it.
Run it from the repository root after changing a level here (or the City's layout):

    python3 tools/content/make_level_mode.py            # rewrites content/scenes/LevelMode.json
    python3 tools/content/make_level_mode.py --out DIR  # writes it under DIR instead
"""
import os
import random
import sys

import generated
import make_city
import make_heli
import scenery
from make_city import AVENUES, HERO_START, KERB, PAVEMENT, STREETS, block_rect, r3
from ui_parts import BUTTON, CARD, DIM, GOLD, PALE, PRIMARY, WHITE, button, call, canvas, card, image, label, rect, \
    stretch, text

TOOL = "make_level_mode.py"
OUT = make_city.CONTENT

MANAGER = "levelMode"  # the object of My_Level_Manager
UI = "levelModeUI"
WANTED = "population"  # the City's wanted level sits on its population manager's object
FIFTH_LEVEL = "levelFive"

MATERIALS = {
    "level_marker": {"color": [1, 0.78, 0.18, 1], "unlit": True},
    "level_marker_car": {"color": [0.3, 0.85, 1, 1], "unlit": True},
    "level_bay": {"color": [0.2, 0.75, 0.35, 1], "unlit": True},
    "level_crate": {"color": [0.62, 0.42, 0.2, 1]},
    "level_crate_stolen": {"color": [0.32, 0.3, 0.36, 1]},
}
scenery.know_materials(MATERIALS)


def write(rel, doc):
    generated.write(OUT, rel, doc, TOOL)


# ----------------------------------------------------------------------------- objectives

def enter(calls, tags=("Player",)):
    """An ObjectiveTrigger record: `calls` when a collider with one of `tags` enters."""
    return {"destroyThisOnTrigger": False, "checkTags": True, "tagsInvolved": list(tags), "OnTriggerEnter": calls}


def objective(ident, name, pos, size, records, assigned, active, look=None, complete=None, delayed=None):
    """An objective: a trigger volume of `size` on the "Trigger" layer (none without a size) with
    its ObjectiveManager; `look` are its visible children (a marker)."""
    fields = {"OnObjectiveAssigned": assigned, "objectiveTriggerEvents": records}
    if complete:
        fields["OnObjectiveComplete"] = complete
    if delayed:
        fields["OnObjectiveCompleteWithDelay"] = delayed
    components = [{"type": "ObjectiveManager", "fields": fields}]
    if size:  # a place: its trigger, and its mark on the minimap while it is the live objective
        components.insert(0, {"type": "BoxCollider", "fields": {"isTrigger": True, "size": list(size)}})
        components.append({"type": "ObjectiveMarker"})
    o = {"id": ident, "name": name, "layer": "Trigger", "position": r3(pos), "components": components,
         "children": look or []}
    if not active:
        o["active"] = False
    return o


def marker(material="level_marker", radius=1.6):
    """A glowing ring on the ground and a beam above it, seen from down the street."""
    return [scenery.visual("Ring", "cylinder", material, [0, 0.05, 0], [2 * radius, 0.05, 2 * radius], shadows=False),
            scenery.visual("Beam", "cylinder", material, [0, 4, 0], [0.25, 4, 0.25], shadows=False)]


def hint(ident, caption):
    """The objective line at the top of the screen while the objective is live (off at first)."""
    o = label("Hint", caption, [0.5, 1], [0, -86], [720, 30], 22, GOLD, ident=ident)
    o["name"] = "Hint_" + ident
    o["active"] = False
    return o


def show(ident, value=True):
    return call(ident, "GameObject", "SetActive", value)


def completes(level):
    """What the last objective of a level does: pay and close the level, then the ending."""
    return [call(level, "My_Level", "LevelCompleted"), call(MANAGER, "My_Level_Manager", "my_level_complete")]


class Level:
    """One My_Level: its objectives in order, each shown by a hint line while it is live."""

    def __init__(self, ident, name):
        self.ident, self.name = ident, name
        self.objectives, self.hints = [], []
        self.extras = []  # objects of the level that are no objectives (a crate to push)

    def chain(self, steps):
        """Objectives played one after the other: each (name, position, size, caption, tags, look)
        hands over to the next when it is reached; the last completes the level."""
        ids = ["%s_obj%d" % (self.ident, k) for k in range(len(steps))]
        for k, (name, pos, size, caption, tags, look) in enumerate(steps):
            hint_id = ids[k] + "_hint"
            last = k == len(steps) - 1
            calls = [show(hint_id, False)]
            calls += completes(self.ident) if last else [show(ids[k], False), show(ids[k + 1])]
            self.objectives.append(objective(ids[k], name, pos, size, [enter(calls, tags)],
                                             [show(hint_id)], active=k == 0, look=look))
            self.hints.append(hint(hint_id, caption))
        return self

    def object(self):
        return {"id": self.ident, "name": self.name, "active": False,
                "components": [{"type": "My_Level", "fields": {
                    "currentObjectiveIndex": 0,
                    "objectives": [{"ref": o["id"]} for o in self.objectives]}}],
                "children": self.objectives + self.extras}


def crate(ident, name, pos, material):
    """A loose crate the hero pushes or punches along: the collectable ("pick") a bay waits for."""
    return {"id": ident, "name": name, "tag": "pick", "position": r3(pos),
            "components": [{"type": "BoxCollider", "fields": {"size": [1.1, 1.1, 1.1]}},
                           {"type": "Rigidbody", "fields": {"mass": 4}}],
            "children": [scenery.visual("Visual", "box", material, [0, 0, 0], [1.1, 1.1, 1.1])]}


def delivery(level, bay_pos, crate_pos, crate_material, caption):
    """Push the crate into the bay. The bay's Pickup swaps its two figures (the waiting pallet and
    the beacon) for the delivered stack, and its objective completes the level."""
    ident = level.ident
    crate_id, bay = ident + "_crate", ident + "_obj0"
    hint_id = bay + "_hint"
    look = [{"id": bay + "_delivered", "name": "Delivered", "active": False, "children": [
                scenery.visual("CrateA", "box", crate_material, [-0.6, 0.55, 0], [1.1, 1.1, 1.1]),
                scenery.visual("CrateB", "box", crate_material, [0.6, 0.55, 0], [1.1, 1.1, 1.1])]},
            {"id": bay + "_pallet", "name": "Pallet", "children": [
                scenery.visual("Boards", "box", "level_crate", [0, 0.08, 0], [2.4, 0.16, 1.6])]},
            {"id": bay + "_beacon", "name": "Beacon", "children": marker("level_bay", radius=2.6)}]
    # The level completes a moment after the crate arrives, once the delivered stack was seen.
    o = objective(bay, "LoadingBay", bay_pos, [6, 3, 6],
                  [enter([show(hint_id, False), call(bay, "ObjectiveManager", "InvokeWithDelay", 1.5)],
                         tags=("pick",))],
                  [show(hint_id)], active=True, look=look, delayed=completes(ident))
    # Pickup shows the first child of its object when the crate arrives: the delivered stack.
    o["components"].append({"type": "Pickup", "fields": {"ch1": {"ref": bay + "_pallet"},
                                                         "ch2": {"ref": bay + "_beacon"}}})
    level.objectives.append(o)
    level.hints.append(hint(hint_id, caption))
    level.extras.append(crate(crate_id, "Crate", crate_pos, crate_material))


def fifth_level():
    """Both campaigns end here. Raise the wanted level to four stars: the wanted level's
    check_level_4 (bound to reaching level 4) assigns the second objective again, which briefs
    the player on the objective panel while game time stands still; START plays on. When the
    fourth star fades, check_cool_down (bound to leaving level 4) completes that objective."""
    lvl = Level(FIFTH_LEVEL, "Level5_Heat")
    first, second = FIFTH_LEVEL + "_obj0", FIFTH_LEVEL + "_obj1"
    lvl.objectives.append(objective(first, "RaiseTheHeat", [0, 0, 0], None, [], [show(first + "_hint")],
                                    active=True))
    lvl.hints.append(hint(first + "_hint", "Cause trouble until four stars are after you"))
    second_brief = [show(first, False), show(first + "_hint", False),
                    call(MANAGER, "My_Level_Manager", "SetObjectiveText", "Lie low until a star fades"),
                    show("crimeObjectiveText", False), show(second + "_hint"), show("objectivePanel")]
    lvl.objectives.append(objective(second, "LieLow", [0, 0, 0], None, [], second_brief, active=False,
                                    complete=[show(second + "_hint", False)] + completes(FIFTH_LEVEL)))
    lvl.hints.append(hint(second + "_hint", "Lie low until a star fades"))
    return lvl


def levels():
    hx, hy, hz = HERO_START
    px0, pz0, px1, pz1 = block_rect(*make_city.PLAZA)
    pcx, pcz = (px0 + px1) / 2, (pz0 + pz1) / 2
    kx0, kz0, kx1, kz1 = block_rect(*make_city.PARK)
    park = [(kx0 + kx1) / 2, KERB, (kz0 + kz1) / 2]
    inner = PAVEMENT + 3  # clear of the plaza's kerb
    gate = [3, 3, 3]
    spot = [4, 3, 4]

    normal = [
        Level("normal0", "Level1_Run").chain([
            ("Marker", [hx, hy, hz + 26], gate, "Run north to the marker", ["Player"], marker())]),
        Level("normal1", "Level2_Fountain").chain([
            ("Fountain", [pcx, hy, pcz], [13, 3, 13], "Reach the fountain in the plaza", ["Player"], [])]),
        Level("normal2", "Level3_Rounds").chain([
            ("Corner%d" % k, p, spot, "Run the plaza's corners: %d of 3" % (k + 1), ["Player"], marker())
            for k, p in enumerate([[px1 - inner, hy, pz0 + inner], [px0 + inner, hy, pz0 + inner],
                                   [px0 + inner, hy, pz1 - inner]])]),
        Level("normal3", "Level4_Delivery"),
    ]
    delivery(normal[3], [hx - 1, hy, hz + 15], [hx, hy + 0.6, hz + 5], "level_crate",
             "Push the crate north along the pavement into the green bay")
    crime = [
        Level("crime0", "Crime1_Joyride").chain([
            ("Garage", [AVENUES[3] + make_city.AVENUE_W / 2 + PAVEMENT / 2, KERB, STREETS[3] + 40], [5, 3, 9],
             "Take the red car across the avenue and drive it into the blue marker", ["Vehicle"],
             marker("level_marker_car", radius=2.2))]),
        Level("crime1", "Crime2_Cash").chain([
            ("Drop%d" % k, p, spot, "Collect the cash drops: %d of 3" % (k + 1), ["Player"], marker())
            for k, p in enumerate([[hx - 4, hy, hz + 4], [pcx, hy, pz1 - inner], [px0 + inner, hy, pcz]])]),
        Level("crime2", "Crime3_Park").chain([
            ("Park", park, [16, 4, 16], "Get to the park: the bike is by the avenue", ["Player", "Vehicle"],
             marker(radius=3))]),
        Level("crime3", "Crime4_Smuggle"),
    ]
    delivery(crime[3], [pcx, hy, pz0 + inner + 2], [pcx, hy + 0.6, pz0 + inner + 12], "level_crate_stolen",
             "Push the stolen crate south into the green bay")
    five = fifth_level()
    return normal + [five], crime + [five]


NORMAL_TEXTS = [
    "Warm up: run north along the plaza to the glowing marker.",
    "Someone is waiting at the fountain. Get to the middle of the plaza.",
    "Patrol the plaza: run to each of its three marked corners in turn.",
    "A crate of supplies fell off a truck. Push it into the green loading bay.",
    "Draw the police out: cause trouble until four stars are after you.",
]
CRIME_TEXTS = [
    "Steal the red car parked across the avenue and drive it to the blue marker up north.",
    "Three cash drops are waiting round the plaza. Collect them all, in order.",
    "Lose yourself in the park, on foot or on the bike parked by the avenue.",
    "Smuggle the stolen crate across the plaza into the green bay.",
    "Show the city who runs it: cause trouble until four stars are after you.",
]


# ----------------------------------------------------------------------------- panels

def panel(ident, name, title, note, buttons, first, size=(420, 300), active=False, extra=()):
    o = {"id": ident, "name": name,
         "components": [stretch(), image(DIM),
                        {"type": "FocusGroup", "fields": {"firstSelected": {"ref": first, "component": "Button"}}}],
         "children": [card("Card", list(size), [
             label("Title", title, [0.5, 1], [0, -44], [size[0] - 30, 44], 34, GOLD),
             label("Note", note, [0.5, 1], [0, -80], [size[0] - 30, 22], 15, PALE),
             *extra, *buttons])]}
    if not active:
        o["active"] = False
    return o


def manager_click(method):
    return [call(MANAGER, "My_Level_Manager", method)]


def level_mode_ui(hints):
    def wrapped(ident, name):
        t = text("", 19, WHITE)
        t["fields"]["wrap"] = True
        return {"id": ident, "name": name, "components": [rect([0.5, 1], [0, -150], [440, 90]), t]}

    # One text per campaign in the same place: the manager fills the campaign's own.
    objective_texts = [wrapped("objectiveText", "ObjectiveText"), wrapped("crimeObjectiveText", "CrimeObjectiveText")]
    start = button("startButton", "StartButton", "START", [0, 52], [220, 48],
                   manager_click("start_btn_click") + manager_click("Set_Level_GamePlay"), PRIMARY, font=22,
                   anchor=[0.5, 0])
    more = [button("animalLink", "MoreGamesA", "MORE GAMES", [-120, 12], [150, 28], manager_click("AnimalLink"),
                   BUTTON, font=13, anchor=[0.5, 0]),
            button("crimeLink", "MoreGamesB", "CRIME CITY", [120, 12], [150, 28], manager_click("CrimeLink"),
                   BUTTON, font=13, anchor=[0.5, 0])]
    briefing = panel("objectivePanel", "ObjectivePanel", "MISSION", "Your objective", [start] + more, "startButton",
                     size=(480, 330), extra=objective_texts)
    complete = panel("completePanel", "CompletePanel", "LEVEL COMPLETE", "Your reward is in your coins.", [
        button("nextButton", "NextButton", "NEXT", [0, -130], [260, 44], manager_click("next_click"), PRIMARY),
        button("completeRestart", "RestartButton", "PLAY AGAIN", [0, -184], [260, 44], manager_click("restart_click")),
        button("completeMenu", "MainMenuButton", "MAIN MENU", [0, -238], [260, 44], manager_click("main_menu_click")),
    ], "nextButton", size=(420, 300))
    failed = panel("failedPanel", "FailedPanel", "LEVEL FAILED", "You were taken down.", [
        button("failedRestart", "RestartButton", "TRY AGAIN", [0, -130], [260, 44], manager_click("restart_click"),
               PRIMARY),
        button("failedMenu", "MainMenuButton", "MAIN MENU", [0, -184], [260, 44], manager_click("main_menu_click")),
    ], "failedRestart", size=(420, 250))
    pause = panel("levelPausePanel", "PausePanel", "PAUSED", "The level waits for you.", [
        button("pauseResume", "ResumeButton", "RESUME", [0, -130], [260, 44],
               [show("levelPausePanel", False), call("managers", "GameManager", "Pause", False)]
               + manager_click("forpause"), PRIMARY),
        button("pauseRestart", "RestartButton", "RESTART", [0, -184], [260, 44], manager_click("restart_click")),
        button("pauseMenu", "MainMenuButton", "MAIN MENU", [0, -238], [260, 44], manager_click("main_menu_click")),
    ], "pauseResume", size=(420, 300))
    wait = {"id": "waitForAd", "name": "WaitForAd", "active": False,
            "components": [stretch(), image(DIM)],
            "children": [{"name": "Card", "components": [rect([0.5, 0.5], [0, 0], [300, 90]), image(CARD)],
                          "children": [label("Text", "LOADING...", [0.5, 0.5], [0, 0], [280, 40], 26, GOLD)]}]}
    return {"id": UI, "name": "LevelModeUI", "layer": "UI",
            "components": [canvas(15, [500, 350])],
            "children": hints + [briefing, complete, failed, pause, wait]}


# ----------------------------------------------------------------------------- the scene

def wanted_level_bindings(objects):
    """The fifth level's rules on the City's wanted level: check_level_4 when level 4 is reached,
    check_cool_down when it is left."""
    for o in objects:
        for c in o.get("components", []):
            if c["type"] == "WantedLevelManager":
                f = c["fields"]
                f["my_level_manager"] = {"ref": MANAGER}
                f["my_level"] = {"ref": FIFTH_LEVEL}
                row = f["wantedLevelData"][3]
                row["OnLevelReached"] = [call(WANTED, "WantedLevelManager", "check_level_4")]
                row["OnLevelDropped"] = [call(WANTED, "WantedLevelManager", "check_cool_down")]
                return
    raise SystemExit("the City's people hold no WantedLevelManager")


def heroes():
    hx, hy, hz = HERO_START
    # One behind the other on the start's line, so whichever hero the player chose meets the
    # first level's marker by running straight north as its briefing says.
    out = scenery.heroes([[hx, hy, hz], [hx, hy, hz - 3], [hx, hy, hz - 6]])
    for h in out:  # a hero who dies fails the level
        h["overrides"].append({"component": "PlayerHealthManager", "fields": {"OnDie": [
            call("hud", "GameplayUIHandler", "TriggerWastedText", True),
            call(MANAGER, "My_Level_Manager", "my_level_failed")]}})
    return out


def hud_and_menus(footprints):
    objects = scenery.hud_and_menus(hud_overrides=[
        {"object": "minimap", "component": "Minimap", "fields": make_city.minimap_layout(footprints)}])
    # The HUD's pause button opens the level's pause panel (Escape still opens the game's menu).
    for ov in objects[0]["overrides"]:
        if ov.get("object") == "pauseButton":
            ov["fields"]["onClick"] = [show("levelPausePanel"), call("managers", "GameManager", "Pause", True)]
    return objects


def write_scene(seed):
    # The City's tool writes the mesh files; with the same seed the level mode draws the same ones.
    make_city.write_mesh = lambda *args: None
    rng = random.Random(seed)
    meshes = make_city.Meshes()
    blocks, footprints = make_city.city_blocks(rng, meshes)
    road_objects = make_city.roads(meshes)
    edge = make_city.outskirts(meshes)
    hx, hy, hz = HERO_START
    city_meshes = meshes.objects(shadows_for=set(make_city.FACADES) | {
        "glass", "roof", "metal", "sandstone", "city_statue", "concrete"})
    environment = {"id": "environment", "name": "Environment", "active": False, "children": [
        {"name": "Roads", "children": road_objects}, {"name": "Blocks", "children": blocks},
        {"name": "Outskirts", "children": edge}, {"name": "CityMeshes", "children": city_meshes}]}

    objects = [scenery.camera_rig([hx, hy + 2.8, hz - 4.5], far_clip=320)] + scenery.managers()
    objects += scenery.daylight(shadow_distance=60, fog_start=70, fog_end=300)
    objects.append({"name": "CityActivator", "components": [
        {"type": "CityActivator", "fields": {"Environment": {"ref": "environment"}}}]})
    objects.append(environment)
    objects += heroes()
    objects += make_city.road_graph()
    objects += make_city.parked_vehicles(rng)
    objects += make_city.pickups(rng)
    people = make_city.people(rng)
    wanted_level_bindings(people)
    objects += people
    objects.append(make_heli.on_a_roof("Helicopter", [c for blk in blocks for c in blk["children"]
                                                      if "Building" in c["name"]], (hx, hz)))
    (mx, mz), (Mx, Mz) = make_city.CITY_MIN, make_city.CITY_MAX
    objects.append({"id": "respawn", "name": "RespawnPoint", "position": r3(HERO_START)})
    objects.append({"name": "PlayArea", "components": [{"type": "PlayArea", "fields": {
        "min": r3([mx, -5, mz]), "max": r3([Mx, 600, Mz]),
        "respawnPoint": {"ref": "respawn", "component": "Transform"}}}]})

    normal, crime = levels()
    seen, level_objects, hints = set(), [], []
    for lvl in normal + crime:
        if lvl.ident not in seen:
            seen.add(lvl.ident)
            level_objects.append(lvl.object())
            hints += lvl.hints
    objects.append({"name": "Levels", "children": level_objects})
    objects += hud_and_menus(footprints)
    objects.append(level_mode_ui(hints))
    objects.append({"id": MANAGER, "name": "My_Level_Manager", "components": [{"type": "My_Level_Manager", "fields": {
        "My_Levels": [{"ref": lvl.ident} for lvl in normal],
        "Crime_Levels": [{"ref": lvl.ident} for lvl in crime],
        "My_Objectives": NORMAL_TEXTS, "Crime_Objectives": CRIME_TEXTS,
        "failed_panel": {"ref": "failedPanel"}, "complete_panel": {"ref": "completePanel"},
        "objective_panel": {"ref": "objectivePanel"},
        "objectiveUIText": {"ref": "objectiveText", "component": "Text"},
        "CrimeObjUIText": {"ref": "crimeObjectiveText", "component": "Text"},
        "wanted_level_manager": {"ref": WANTED, "component": "WantedLevelManager"},
        "waitforad": {"ref": "waitForAd"},
        "animalLink": "https://play.google.com/store/apps/details?id=com.skyhookcity.animalrescue",
        "crimeLink": "https://play.google.com/store/apps/details?id=com.skyhookcity.crimecity"}}]})
    write("scenes/LevelMode.json", {"comment": "Seed %d." % seed, "objects": objects})


def write_materials():
    for name, fields in MATERIALS.items():
        write("materials/" + name + ".json", dict(fields))


def main():
    global OUT
    OUT = generated.output_folder(sys.argv[1:], make_city.CONTENT, TOOL + " [--out DIR]")
    write_materials()
    write_scene(make_city.SEED)


if __name__ == "__main__":
    main()
