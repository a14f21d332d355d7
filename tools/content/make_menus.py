#!/usr/bin/env python3
"""Writes the layouts of the game's menus: content/ui/pause_menu.json (the menu over a game
scene and its quit question) and content/ui/settings_screen.json (the player's settings, one
row for each stored setting). The scenes place them as templates.

Run it from the repository root after changing a layout here:

    python3 tools/content/make_menus.py            # rewrites the files under content/
    python3 tools/content/make_menus.py --out DIR  # writes them under DIR instead
"""
import os
import sys

import generated
from ui_parts import (BUTTON, DANGER, DIM, FILL, GOLD, PALE, PRIMARY, ROW, TRACK, WHITE, button, call, canvas, card,
                      image, label, rect, stretch)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
OUT = CONTENT

def write(rel, doc):
    generated.write(OUT, rel, doc, "make_menus.py")


# ----------------------------------------------------------------------------- pause menu

PAUSE_CARD = [360, 410]


def pause_menu():
    def menu(method, argument=None):
        return [call("pauseMenu", "PauseMenu", method, argument)]

    entries = [("resume", "ResumeButton", "RESUME", "Resume", PRIMARY),
               ("settingsButton", "SettingsButton", "SETTINGS", "OpenSettings", BUTTON),
               ("controlsButton", "ControlsButton", "CONTROLS", "OpenControls", BUTTON),
               ("mainMenuButton", "MainMenuButton", "MAIN MENU", "ToMainMenu", BUTTON),
               ("quitButton", "QuitButton", "QUIT", "AskQuit", DANGER)]
    buttons = [button(ident, name, caption, [0, -124 - 54 * i], [270, 44], menu(method), color)
               for i, (ident, name, caption, method, color) in enumerate(entries)]
    panel = {
        "id": "pausePanel", "name": "Panel", "active": False,
        "components": [stretch(), image(DIM),
                       {"type": "FocusGroup", "fields": {"firstSelected": {"ref": "resume", "component": "Button"},
                                                         "onCancel": menu("Back")}}],
        "children": [card("Card", PAUSE_CARD, [
            label("Title", "PAUSED", [0.5, 1], [0, -44], [320, 44], 36, GOLD),
            label("Subtitle", "SKYHOOK CITY", [0.5, 1], [0, -76], [320, 20], 14, PALE),
            *buttons,
            label("Hint", "Esc / B  back        Enter / A  choose", [0.5, 0], [0, 18], [330, 18], 12, PALE),
        ])],
    }
    confirm = {
        "id": "quitConfirm", "name": "QuitConfirm", "active": False,
        "components": [stretch(), image(DIM),
                       {"type": "FocusGroup", "fields": {"firstSelected": {"ref": "quitNo", "component": "Button"},
                                                         "onCancel": menu("CancelQuit")}}],
        "children": [card("Card", [400, 180], [
            label("Question", "QUIT THE GAME?", [0.5, 1], [0, -46], [380, 36], 28, GOLD),
            label("Note", "You return to the desktop.", [0.5, 1], [0, -80], [380, 20], 15, PALE),
            button("quitYes", "YesButton", "YES", [-90, 44], [150, 44], menu("ConfirmQuit"), DANGER, anchor=[0.5, 0]),
            button("quitNo", "NoButton", "NO", [90, 44], [150, 44], menu("CancelQuit"), anchor=[0.5, 0]),
        ])],
    }
    root = {
        "id": "pauseMenu", "name": "PauseMenu", "layer": "UI",
        "components": [
            canvas(20, [PAUSE_CARD[0] + 20, PAUSE_CARD[1] + 20]),
            {"type": "PauseMenu", "fields": {
                "panel": {"ref": "pausePanel"}, "quitConfirm": {"ref": "quitConfirm"},
                "resumeButton": {"ref": "resume", "component": "Button"},
                "settingsButton": {"ref": "settingsButton", "component": "Button"},
                "controlsButton": {"ref": "controlsButton", "component": "Button"},
                "pauseButton": "Pause", "mainMenuScene": "MainMenu"}},
        ],
        "children": [panel, confirm],
    }
    write("ui/pause_menu.json", {
        "comment": "The scene sets the settings screen, the controls screen and how to open it (overrides).",
        "objects": [root]})


# ----------------------------------------------------------------------------- settings

SETTINGS_CARD = [780, 470]
COLUMN_W = 360
ROW_H = 30
HEADING_H = 26

ON_OFF = {"values": [0, 1], "labels": ["OFF", "ON"]}
HOLD_TOGGLE = {"values": [0, 1], "labels": ["HOLD", "TOGGLE"]}

# (heading, [(id, label, key, kind, fields)]) for each column, top down.
LEFT = [
    ("SOUND", [
        ("music", "Music volume", "audio.musicVolume", "Slider",
         {"minValue": 0, "maxValue": 1, "step": 0.05, "defaultValue": 1, "format": "percent"}),
        ("effects", "Effects volume", "audio.effectsVolume", "Slider",
         {"minValue": 0, "maxValue": 1, "step": 0.05, "defaultValue": 1, "format": "percent"}),
    ]),
    ("CONTROLS", [
        ("mouse", "Mouse sensitivity", "input.mouseSensitivity", "Slider",
         {"minValue": 0.1, "maxValue": 3, "step": 0.05, "defaultValue": 1, "format": "times"}),
        ("stick", "Stick sensitivity", "input.stickSensitivity", "Slider",
         {"minValue": 0.1, "maxValue": 3, "step": 0.05, "defaultValue": 1, "format": "times"}),
        ("invertY", "Invert look (Y)", "input.invertY", "Choice", dict(ON_OFF, defaultValue=0)),
        ("sprint", "Sprint", "input.sprintMode", "Choice", dict(HOLD_TOGGLE, defaultValue=0)),
        ("crouch", "Crouch", "input.crouchMode", "Choice", dict(HOLD_TOGGLE, defaultValue=0)),
    ]),
    ("INTERFACE", [
        ("uiScale", "Interface size", "ui.scale", "Slider",
         {"minValue": 0.75, "maxValue": 1.25, "step": 0.05, "defaultValue": 1, "format": "percent"}),
    ]),
]
RIGHT = [
    ("PICTURE", [
        ("shadows", "Shadows", "video.shadows", "Choice",
         {"values": [0, 1, 2], "labels": ["OFF", "LOW", "HIGH"], "defaultValue": 2}),
        ("renderScale", "Render scale", "video.renderScale", "Slider",
         {"minValue": 0.5, "maxValue": 1, "step": 0.05, "defaultValue": 1, "format": "percent"}),
        ("drawDistance", "Draw distance", "video.drawDistance", "Slider",
         {"minValue": 100, "maxValue": 1000, "step": 25, "defaultValue": 400, "format": "metres"}),
        ("governor", "Automatic quality", "video.governor", "Choice", dict(ON_OFF, defaultValue=1)),
    ]),
    ("DISPLAY", [
        ("fpsCap", "Frame rate", "video.fpsCap", "Choice",
         {"values": [0, 30, 60, 120, 144, 1000],
          "labels": ["VSYNC", "30", "60", "120", "144", "UNLIMITED"], "defaultValue": 0}),
        ("fullscreen", "Full screen", "video.fullscreen", "Choice", dict(ON_OFF, defaultValue=0)),
        ("windowSize", "Window size", "", "WindowSize",
         {"values": [960, 540, 1280, 720, 1366, 768, 1600, 900, 1920, 1080, 2560, 1440],
          "labels": ["960 x 540", "1280 x 720", "1366 x 768", "1600 x 900", "1920 x 1080", "2560 x 1440"],
          "defaultValue": 0}),
    ]),
    ("MAP", [
        ("minimapNorthUp", "Minimap", "ui.minimapNorthUp", "Choice",
         {"values": [0, 1], "labels": ["TURNS", "NORTH UP"], "defaultValue": 0}),
    ]),
]


def setting_row(ident, caption, key, kind, fields, y):
    control_w = 170
    value_id = ident + "Value"
    row_fields = {"key": key, "kind": kind, **fields, "valueText": {"ref": value_id, "component": "Text"}}
    if kind == "Slider":
        slider_id = ident + "Slider"
        row_fields["slider"] = {"ref": slider_id, "component": "Slider"}
        # The slider's own rect takes the pointer (taller than the track it draws).
        control = {
            "id": slider_id, "name": "Slider",
            "components": [rect([1, 0.5], [-62, 0], [control_w - 60, 24], pivot=[1, 0.5]),
                           {"type": "Slider", "fields": {"minValue": fields["minValue"], "maxValue": fields["maxValue"],
                                                         "fillRect": {"ref": ident + "Fill", "component": "RectTransform"},
                                                         "handleRect": {"ref": ident + "Handle",
                                                                        "component": "RectTransform"}}}],
            "children": [
                {"name": "Track", "components": [rect([0, 0.5], [0, 0], [0, 8], anchor_max=[1, 0.5]),
                                                 image(TRACK, raycast=False)],
                 "children": [{"id": ident + "Fill", "name": "Fill", "components": [stretch(), image(FILL, raycast=False)]}]},
                {"id": ident + "Handle", "name": "Handle",
                 "components": [rect([0, 0.5], [0, 0], [8, 20]), image(WHITE, raycast=False)]},
            ],
        }
        value = label("Value", "", [1, 0.5], [-6, 0], [52, 22], 15, WHITE, "MiddleRight", [1, 0.5], ident=value_id)
        children = [control, value]
    else:
        stepper_id = ident + "Stepper"
        row_fields["stepper"] = {"ref": stepper_id, "component": "Stepper"}
        control = {
            "id": stepper_id, "name": "Stepper",
            "components": [rect([1, 0.5], [-4, 0], [control_w, 24], pivot=[1, 0.5]), image(TRACK),
                           {"type": "Stepper", "fields": {"backFraction": 0.4}}],
            "children": [
                label("Back", "\u25c0", [0, 0.5], [12, 0], [20, 22], 12, GOLD),
                label("Value", "", [0.5, 0.5], [0, 0], [control_w - 48, 22], 15, WHITE, ident=value_id),
                label("Next", "\u25b6", [1, 0.5], [-12, 0], [20, 22], 12, GOLD),
            ],
        }
        children = [control]
    return {
        "id": ident, "name": ident[0].upper() + ident[1:] + "Row",
        "components": [rect([0.5, 1], [0, y], [COLUMN_W, ROW_H - 4], pivot=[0.5, 1]), image(ROW, raycast=False),
                       {"type": "SettingRow", "fields": row_fields}],
        "children": [label("Label", caption, [0, 0.5], [10, 0], [COLUMN_W - control_w - 16, 22], 15, WHITE,
                           "MiddleLeft", [0, 0.5])] + children,
    }


def column(name, x, sections):
    children = []
    y = 0
    for heading, rows in sections:
        children.append(label(heading.title() + "Heading", heading, [0.5, 1], [0, y - 2], [COLUMN_W, HEADING_H - 4],
                              14, GOLD, "LowerLeft", [0.5, 1]))
        y -= HEADING_H
        for ident, caption, key, kind, fields in rows:
            children.append(setting_row(ident, caption, key, kind, fields, y))
            y -= ROW_H
    return {"name": name, "components": [rect([0.5, 1], [x, -64], [COLUMN_W, -y], pivot=[0.5, 1])],
            "children": children}


def settings_screen():
    def screen(method):
        return [call("settings", "SettingsScreen", method)]

    panel = {
        "id": "settingsPanel", "name": "Panel", "active": False,
        "components": [stretch(), image([0.01, 0.02, 0.05, 0.7]),
                       {"type": "FocusGroup", "fields": {"firstSelected": {"ref": "musicSlider", "component": "Slider"},
                                                         "onCancel": screen("Close"), "listOrder": True}}],
        "children": [card("Card", SETTINGS_CARD, [
            label("Title", "SETTINGS", [0.5, 1], [0, -32], [500, 40], 30, GOLD),
            column("LeftColumn", -(COLUMN_W / 2 + 12), LEFT),
            column("RightColumn", COLUMN_W / 2 + 12, RIGHT),
            label("Hint", "Changes apply at once and are kept.   Arrows / stick: choose and change    Esc / B: back",
                  [0.5, 0], [0, 68], [740, 18], 12, PALE),
            button("defaults", "DefaultsButton", "DEFAULTS", [-100, 30], [170, 38], screen("RestoreDefaults"),
                   font=17, anchor=[0.5, 0]),
            button("back", "BackButton", "BACK", [100, 30], [170, 38], screen("Close"), PRIMARY, font=17,
                   anchor=[0.5, 0]),
        ])],
    }
    root = {
        "id": "settings", "name": "SettingsScreen", "layer": "UI",
        "components": [canvas(25, [SETTINGS_CARD[0] + 20, SETTINGS_CARD[1] + 20]),
                       {"type": "SettingsScreen", "fields": {"panel": {"ref": "settingsPanel"}}}],
        "children": [panel],
    }
    write("ui/settings_screen.json", {"objects": [root]})


def main():
    global OUT
    OUT = generated.output_folder(sys.argv[1:], CONTENT, "make_menus.py [--out DIR]")
    pause_menu()
    settings_screen()


if __name__ == "__main__":
    main()
