#!/usr/bin/env python3
"""Writes content/scenes/LevelSelection.json: the level selection of the level mode. The
campaign panel (the crime campaign or the normal one), the confirmation after it, the ad pause,
and the panel of five level buttons, each locked until the stored count opens it; a level
button stores the level and goes on to the level mode's loading screen. The loading panel
covers the screen when the player comes back from a completed level.

Run it from the repository root after changing the screen here:

    python3 tools/content/make_level_selection.py            # rewrites content/scenes/LevelSelection.json
    python3 tools/content/make_level_selection.py --out DIR  # writes it under DIR instead
"""
import os
import sys

import generated
from menu_scenes import (CLICK, backdrop, camera, canvas_root, loading_overlay, managers, menu_button, panel,
                         sound_buttons, wait_panel)
from ui_parts import GOLD, PALE, PRIMARY, WHITE, bar, call, card, image, label, stretch

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

LEVELS = 5
CRIME = [0.5, 0.13, 0.11, 1]


def levels(method, argument=None):
    return call("levelSelection", "Level_Selection", method, argument)


def show(target, on):
    return call(target, "GameObject", "SetActive", on)


def campaign_card(ident, title, lines, method, pos, color):
    return card(title.title().replace(" ", "") + "Card", [300, 220], [
        label("Title", title, [0.5, 1], [0, -40], [280, 36], 26, GOLD),
        *[label("Line%d" % k, line, [0.5, 1], [0, -80 - 24 * k], [280, 22], 15, PALE) for k, line in enumerate(lines)],
        menu_button(ident, "CHOOSE", [0, 36], [200, 46], [levels(method)], color, anchor=[0.5, 0]),
    ], pos=pos)


def game_mode_panel():
    return panel("gameModePanel", "GameMode", [
        campaign_card("crimeCampaign", "CRIME CAMPAIGN", ["Stop the gangs that run", "the streets at night."],
                      "unlockmsgon", [-170, -20], CRIME),
        campaign_card("normalCampaign", "NORMAL CAMPAIGN", ["Help the city with its", "everyday troubles."],
                      "Powerpanelon", [170, -20], PRIMARY),
        menu_button("back", "BACK", [80, -34], [120, 40], [levels("click_back")], font=17, anchor=[0, 1]),
        *sound_buttons(),
    ], first="normalCampaign", on_cancel=[levels("click_back")], active=True, shade=[0, 0, 0, 0])


def power_mode_panel():
    return panel("powerModePanel", "PowerMode", [card("Card", [420, 210], [
        label("Title", "READY?", [0.5, 1], [0, -44], [400, 40], 32, GOLD),
        label("Note", "Five levels, each opens the next.", [0.5, 1], [0, -86], [400, 22], 16, PALE),
        menu_button("confirm", "LEVELS", [-95, 40], [170, 46], [levels("GameModeOff")], PRIMARY, anchor=[0.5, 0]),
        menu_button("powerBack", "BACK", [95, 40], [170, 46], [levels("modeonp")], anchor=[0.5, 0]),
    ])], first="confirm", on_cancel=[levels("modeonp")])


def level_button(i):
    x = (i - (LEVELS - 1) / 2) * 150
    b = menu_button("level%d" % i, "LEVEL %d" % (i + 1), [x, 10], [130, 110],
                    [levels("PlayButtonAudio"), levels("click_level_btn", i)], PRIMARY, font=18, anchor=[0.5, 0.5])
    # Laid out closed: the level selection opens the unlocked ones when it starts.
    b["components"][2]["fields"]["interactable"] = False
    b["children"].append({"id": "lock%d" % i, "name": "Lock",
                          "components": [stretch(), image([0.04, 0.05, 0.09, 0.82], raycast=False)],
                          "children": [bar("Shackle", [0.5, 0.5], [0, 36], [22, 12], PALE),
                                       bar("Body", [0.5, 0.5], [0, 22], [32, 20], PALE),
                                       label("Caption", "LOCKED", [0.5, 0], [0, 14], [120, 18], 13, PALE)]})
    return b


def buy_level_panel():
    close = [levels("Buyleveloff"), levels("Gamemodeon")]
    button_panel = {"id": "buttonPanel", "name": "ButtonPanel", "components": [stretch()],
                    "children": [level_button(i) for i in range(LEVELS)]}
    return panel("buyLevelPanel", "BuyLevel", [
        label("Title", "CHOOSE A LEVEL", [0.5, 1], [0, -130], [600, 40], 30, GOLD),
        button_panel,
        menu_button("howToOpen", "HOW DO I OPEN LEVELS?", [0, 110], [280, 38], [show("unlockPanel", True)], font=14,
                    anchor=[0.5, 0]),
        menu_button("levelsBack", "BACK", [80, -34], [120, 40], close, font=17, anchor=[0, 1]),
    ], first="level0", on_cancel=close, shade=[0.03, 0.05, 0.1, 0.9])


def unlock_panel():
    return panel("unlockPanel", "UnlockPanel", [card("Card", [440, 190], [
        label("Title", "LOCKED LEVELS", [0.5, 1], [0, -44], [420, 36], 28, GOLD),
        label("Note", "Complete the newest open level to open the next.", [0.5, 1], [0, -84], [420, 22], 15, PALE),
        menu_button("unlockOk", "OK", [0, 36], [160, 44], [levels("unlockmsgoff")], PRIMARY, anchor=[0.5, 0]),
    ])], first="unlockOk", on_cancel=[levels("unlockmsgoff")])


def loading_panel():
    return panel("loadingPanel", "LoadingPanel", [
        label("Title", "LOADING...", [0.5, 0.5], [0, 0], [600, 44], 32, WHITE),
    ], shade=[0.02, 0.03, 0.06, 0.97])


def scene():
    handler = {"type": "Level_Selection", "fields": {
        "Loading_pnel": {"ref": "loadingPanel"}, "button_panel": {"ref": "buttonPanel"},
        "Buttons": [{"ref": "level%d" % i, "component": "Button"} for i in range(LEVELS)],
        "buttonClickAudio": CLICK,
        "Lockimages": [{"ref": "lock%d" % i} for i in range(LEVELS)],
        "GameMode": {"ref": "gameModePanel"}, "unlockpanel": {"ref": "unlockPanel"},
        "PowerMode": {"ref": "powerModePanel"}, "buylevel": {"ref": "buyLevelPanel"},
        "waitforad": {"ref": "waitPanel"}}}
    return {"objects": [
        managers(),
        camera(),
        canvas_root("levelSelection", "Menu", [handler], [
            *backdrop("LEVELS", "Pick a campaign, then a level."),
            game_mode_panel(), power_mode_panel(), buy_level_panel(), unlock_panel(),
            loading_panel(), wait_panel(), loading_overlay(),
        ]),
    ]}


def main():
    out = generated.output_folder(sys.argv[1:], CONTENT, "make_level_selection.py [--out DIR]")
    generated.write(out, "scenes/LevelSelection.json", scene(), "make_level_selection.py")


if __name__ == "__main__":
    main()
