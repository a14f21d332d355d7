#!/usr/bin/env python3
"""Writes content/ui/controls_screen.json: the layout of the controls (remapping) screen.

The rows themselves are made by the ControlsScreen component from the mapping's contexts; this
layout gives the panel, the context tabs, the column headings, one row to copy, the status line
and the DEFAULTS and BACK buttons. Run it from the repository root after changing the layout:

    python3 tools/content/make_controls_screen.py            # rewrites content/ui/controls_screen.json
    python3 tools/content/make_controls_screen.py --out DIR  # writes it under DIR instead

The file says so in its first lines; a test writes it into a scratch folder and compares.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import generated  # noqa: E402
from ui_parts import label, rect, text  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
OUT = CONTENT

GOLD = [1, 0.82, 0.3, 1]
PALE = [0.78, 0.84, 0.92, 1]
WHITE = [0.92, 0.95, 0.98, 1]
BUTTON = [0.16, 0.22, 0.32, 1]


def button(name, caption, anchor, pos, size, on_click=None, font=16, pivot=None):
    fields = {}
    if on_click:
        fields["onClick"] = on_click
    return {
        "name": name,
        "components": [rect(anchor, pos, size, pivot), {"type": "Image", "fields": {"color": BUTTON}},
                       {"type": "Button", "fields": fields}],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            text(caption, font, WHITE)]}],
    }


def call(method, argument=None):
    c = {"target": {"ref": "controls"}, "component": "ControlsScreen", "method": method}
    if argument is not None:
        c["argument"] = argument
    return [c]


def main():
    top = [0.5, 1]
    row_width = 780
    row = {
        "id": "row",
        "name": "Row",
        "active": False,
        "components": [rect(top, [0, 0], [row_width, 21], [0.5, 1])],
        "children": [
            label("Label", "Action", [0, 0.5], [0, 0], [330, 21], 15, WHITE, "MiddleLeft", [0, 0.5]),
            button("Key", "-", [0, 0.5], [340, 0], [230, 19], font=14, pivot=[0, 0.5]),
            button("Pad", "-", [0, 0.5], [580, 0], [200, 19], font=14, pivot=[0, 0.5]),
        ],
    }
    tabs = [("FootTab", "ON FOOT", "foot", -180), ("CarTab", "VEHICLE", "car", 0), ("MenuTab", "MENUS", "menu", 180)]
    panel = {
        "id": "panel",
        "name": "Panel",
        "active": False,
        "components": [
            {"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
            {"type": "Image", "fields": {"color": [0.03, 0.05, 0.08, 0.94]}},
            # Arrows, stick or d-pad move among tabs and bindings; Cancel (Escape, pad B) closes.
            {"type": "FocusGroup", "fields": {"onCancel": call("Close")}},
        ],
        "children": [
            label("Title", "CONTROLS", top, [0, -26], [800, 36], 26, GOLD, ident="title"),
            *[button(n, caption, top, [x, -64], [160, 28], call("ShowContext", ctx)) for n, caption, ctx, x in tabs],
            label("ActionHeading", "Action", top, [-390, -96], [330, 18], 13, PALE, "MiddleLeft", [0, 0.5]),
            label("KeyHeading", "Keyboard and mouse", top, [-50, -96], [230, 18], 13, PALE, "MiddleLeft", [0, 0.5]),
            label("PadHeading", "Game pad", top, [190, -96], [200, 18], 13, PALE, "MiddleLeft", [0, 0.5]),
            {"id": "list", "name": "List", "components": [rect(top, [0, -110], [row_width, 340], [0.5, 1])],
             "children": [row]},
            label("Status", "", [0.5, 0], [0, 66], [800, 22], 15, GOLD, ident="status"),
            button("Defaults", "DEFAULTS", [0.5, 0], [-110, 30], [180, 34], call("RestoreDefaults")),
            button("Back", "BACK", [0.5, 0], [110, 30], [180, 34], call("Close")),
        ],
    }
    root = {
        "id": "controls",
        "name": "ControlsScreen",
        "layer": "UI",
        "components": [
            # The screen fills the reference size: a larger UI scale may not push it off screen.
            {"type": "Canvas", "fields": {"referenceResolution": [960, 540], "matchWidthOrHeight": 0.5,
                                          "sortingOrder": 30, "keepOnScreen": [960, 540]}},
            {"type": "ControlsScreen", "fields": {
                "panel": {"ref": "panel"}, "rowTemplate": {"ref": "row"}, "list": {"ref": "list"},
                "contextTitle": {"ref": "title", "component": "Text"},
                "status": {"ref": "status", "component": "Text"}, "rowHeight": 22,
                "openButton": "Controls"}},
        ],
        "children": [panel],
    }
    generated.write(OUT, "ui/controls_screen.json", {"objects": [root]}, "make_controls_screen.py")


if __name__ == "__main__":
    OUT = generated.output_folder(sys.argv[1:], CONTENT, "make_controls_screen.py [--out DIR]")
    main()
