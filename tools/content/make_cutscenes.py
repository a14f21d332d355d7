#!/usr/bin/env python3
"""Writes what the cut-scenes share: the cinematic bars' animator controller
(content/animators/cinematic_bars.json). The bars are two black images, "Top" and "Bottom",
under the animator's object, anchored to the top and bottom edges of the screen; the clips key
their heights and their alpha. "CinematicBarsIn" brings them in, "CinematicBarsOut" takes them
out again (the skip of a cut-scene plays it), "Hidden" is where they rest.

    python3 tools/content/make_cutscenes.py            # rewrites the files in content/
    python3 tools/content/make_cutscenes.py --out DIR  # writes them under DIR

Change this file, then run it; a test regenerates the files and compares.
"""
import sys
import os

import generated

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

BAR_HEIGHT = 90    # canvas units of each bar when in
IN_SECONDS = 0.6
OUT_SECONDS = 0.4
BARS = ("Top", "Bottom")


def bar_keys(height_from, height_to, alpha_from, alpha_to):
    props = []
    for bar in BARS:
        props.append({"path": bar, "component": "RectTransform", "field": "sizeDelta.y",
                      "keys": [[0, height_from], [1, height_to]]})
        props.append({"path": bar, "component": "Image", "field": "color.a",
                      "keys": [[0, alpha_from], [1, alpha_to]]})
    return props


def controller():
    return {
        "comment": "Two black bars, \"Top\" and \"Bottom\", keyed by height and alpha.",
        "clips": {
            "Hidden": {"length": 1, "properties": bar_keys(0, 0, 0, 0)},
            "CinematicBarsIn": {"length": IN_SECONDS, "loop": False, "properties": bar_keys(0, BAR_HEIGHT, 0, 1)},
            "CinematicBarsOut": {"length": OUT_SECONDS, "loop": False, "properties": bar_keys(BAR_HEIGHT, 0, 1, 0)},
        },
        "layers": [{"name": "Base Layer", "defaultState": "Hidden", "states": [
            {"name": "Hidden", "motion": "Hidden"},
            {"name": "CinematicBarsIn", "motion": "CinematicBarsIn"},
            {"name": "CinematicBarsOut", "motion": "CinematicBarsOut",
             "transitions": [{"to": "Hidden", "exitTime": 1}]},
        ]}],
    }


def timeline_handler(controller="animators/hero.json"):
    """The TimelineHandler every hero carries: the controller it gives back after a timeline."""
    return {"type": "TimelineHandler", "fields": {"AnimatorController": controller}}


def main():
    out = generated.output_folder(sys.argv[1:], CONTENT, "make_cutscenes.py [--out DIR]")
    generated.write(out, "animators/cinematic_bars.json", controller(), "make_cutscenes.py")


if __name__ == "__main__":
    main()
