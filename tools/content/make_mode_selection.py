#!/usr/bin/env python3
"""Writes content/scenes/ModeSelection.json: the mode selection between the main menu and
the open world. The mode panel (the open world, or back to "MainMenu"), the ad pause, then
the difficulty panel over it, whose choices go on to the loading screen "Loading 1".

Run it from the repository root after changing the screen here:

    python3 tools/content/make_mode_selection.py            # rewrites content/scenes/ModeSelection.json
    python3 tools/content/make_mode_selection.py --out DIR  # writes it under DIR instead
"""
import os
import sys

import generated
from menu_scenes import (backdrop, camera, canvas_root, loading_overlay, managers, menu_button, panel,
                         sound_buttons, wait_panel)
from ui_parts import BUTTON, GOLD, PALE, PRIMARY, call, card, label

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

DIFFICULTIES = [("easy", "EASY", "More health, fewer police."),
                ("normal", "NORMAL", "The city as it is."),
                ("hard", "HARD", "The police never let go.")]


def env(method):
    return call("modes", "envselection", method)


def mode_panel():
    return panel("modePanel", "ModeSelection", [
        card("OpenWorldCard", [380, 250], [
            label("Title", "OPEN WORLD", [0.5, 1], [0, -44], [360, 40], 32, GOLD),
            label("Line1", "The whole city is yours: swing, climb,", [0.5, 1], [0, -88], [360, 22], 16, PALE),
            label("Line2", "glide, fight crime and take on missions.", [0.5, 1], [0, -112], [360, 22], 16, PALE),
            menu_button("openWorld", "PLAY", [0, 44], [220, 50], [env("modeselectionoff")], PRIMARY,
                        anchor=[0.5, 0]),
        ], pos=[0, -10]),
        menu_button("back", "BACK", [80, -34], [120, 40], [env("backscene")], font=17, anchor=[0, 1]),
        *sound_buttons(),
    ], first="openWorld", on_cancel=[env("backscene")], active=True, shade=[0, 0, 0, 0])


def difficulty_panel():
    rows = []
    for k, (ident, caption, note) in enumerate(DIFFICULTIES):
        y = -84 - 62 * k
        color = PRIMARY if ident == "normal" else BUTTON
        rows += [menu_button(ident, caption, [-80, y], [180, 46], [env("Nextscreen")], color, anchor=[0.5, 1]),
                 label(caption.title() + "Note", note, [0.5, 1], [110, y], [190, 22], 14, PALE, "MiddleLeft")]
    return panel("difficultyPanel", "Difficulty", [card("Card", [460, 320], [
        label("Title", "DIFFICULTY", [0.5, 1], [0, -40], [440, 36], 30, GOLD),
        *rows,
        menu_button("difficultyBack", "BACK", [0, 30], [160, 40], [env("Difficuliyoff")], font=17, anchor=[0.5, 0]),
    ])], first="normal", on_cancel=[env("Difficuliyoff")])


def scene():
    handler = {"type": "envselection", "fields": {"Modeselection": {"ref": "modePanel"},
                                                  "Diff": {"ref": "difficultyPanel"},
                                                  "waitforad": {"ref": "waitPanel"}}}
    return {"objects": [
        managers(),
        camera(),
        canvas_root("modes", "Menu", [handler], [
            *backdrop("CHOOSE A MODE", "Where will you play today?"),
            mode_panel(), difficulty_panel(), wait_panel(), loading_overlay(),
        ]),
    ]}


def main():
    out = generated.output_folder(sys.argv[1:], CONTENT, "make_mode_selection.py [--out DIR]")
    generated.write(out, "scenes/ModeSelection.json", scene(), "make_mode_selection.py")


if __name__ == "__main__":
    main()
