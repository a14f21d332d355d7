"""The City's introduction: a cut-scene that flies the camera in over the rooftops to the hero,
between cinematic bars, with three lines of subtitles and a skip button (Enter or pad A).

It starts when the City does: its scene object ("IntroCutscene") is active when the scene
loads, and its TimelineEvents start list asks its TimelineController to play the manager's
Intro entry. The timeline keeps that object, the cut-scene camera and the subtitle lines
active while it runs and switches them off at its end, which raises the end list: the HUD
comes back, and the main camera, which followed the hero all along, is seen again. The skip
button calls TimelineManager.SkipCutscene. The timeline goes to content/timelines/city_intro.json.

A library for make_city.py: `add(objects, write, hero_start)` adds the scene objects and
writes the timeline with make_city.py's writer.
"""
import math

TIMELINE = "timelines/city_intro.json"
DURATION = 10.0
BARS_OUT = DURATION - 0.5  # the bars' way out (0.4 s) ends as the timeline does
SKIP_SHOWN = DURATION - 0.5

# (from, to, text): the subtitle lines, each on screen for its span.
LINES = [
    (0.6, 3.4, "Skyhook City. Nine million people, and hardly one of them looks up."),
    (3.7, 6.6, "Up here the rooftops are the shortest way across town."),
    (6.9, 9.4, "Somebody has to keep an eye on the streets. Time to go to work."),
]

# Where the main camera starts: its rig's offset from the hero, and the pivot it looks at.
CAMERA_OFFSET = (0, 2.8, -4.5)
PIVOT_HEIGHT = 2.1


def look(frm, at):
    """Euler degrees [pitch, yaw, 0] that turn +Z from `frm` toward `at` (positive pitch looks down)."""
    dx, dy, dz = at[0] - frm[0], at[1] - frm[1], at[2] - frm[2]
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return [round(pitch, 3), round(yaw, 3), 0]


def bezier(points, u):
    while len(points) > 1:
        points = [[a + (b - a) * u for a, b in zip(p, q)] for p, q in zip(points, points[1:])]
    return points[0]


def camera_keys(hero):
    """Positions and turns of the flight: in high over the south-east of the city, down across
    the avenue, round behind the hero to where the main camera stands."""
    hx, hy, hz = hero
    end = [hx + CAMERA_OFFSET[0], hy + CAMERA_OFFSET[1], hz + CAMERA_OFFSET[2]]
    pivot = [hx, hy + PIVOT_HEIGHT, hz]
    path = [[hx + 150, 150, hz - 190], [hx + 90, 60, hz - 40], [hx + 20, 12, hz - 30], end]
    aims = [[hx - 40, 20, hz + 120], [hx - 10, 10, hz + 40], pivot, pivot]
    flight = DURATION - 1.0  # the last second holds where the main camera is
    steps = 12
    positions, rotations = [], []
    for k in range(steps + 1):
        u = k / steps
        # Slow at both ends of the flight.
        s = 0.5 - 0.5 * math.cos(math.pi * u)
        p = bezier(path, s)
        a = bezier(aims, min(1.0, s * 1.15))
        t = round(flight * u, 3)
        positions.append([t, [round(c, 3) for c in p]])
        rotations.append([t, look(p, a)])
    positions.append([DURATION, [round(c, 3) for c in end]])
    rotations.append([DURATION, look(end, pivot)])
    return positions, rotations


def timeline(hero):
    positions, rotations = camera_keys(hero)
    whole = [{"start": 0, "end": DURATION}]
    tracks = [
        {"name": "Intro", "type": "Activation", "clips": whole, "postPlaybackState": "Inactive"},
        {"name": "CameraShot", "type": "Activation", "clips": whole, "postPlaybackState": "Inactive"},
        {"name": "CameraMove", "type": "Transform", "interpolation": "Linear",
         "position": positions, "rotation": rotations},
        {"name": "Skip", "type": "Activation", "clips": [{"start": 0, "end": SKIP_SHOWN}],
         "postPlaybackState": "Inactive"},
        {"name": "Bars", "type": "Signal", "signals": [
            {"time": BARS_OUT, "component": "Animator", "method": "Play", "argument": "CinematicBarsOut"}]},
    ]
    for k, (a, b, _text) in enumerate(LINES):
        tracks.append({"name": "Line%d" % k, "type": "Activation", "clips": [{"start": a, "end": b}],
                       "postPlaybackState": "Inactive"})
    return {"comment": "The City's introduction: the camera flies in to the hero.", "duration": DURATION,
            "tracks": tracks}


def rect(anchor_min, anchor_max, pos, size, pivot):
    return {"type": "RectTransform", "fields": {"anchorMin": anchor_min, "anchorMax": anchor_max,
                                                "anchoredPosition": pos, "sizeDelta": size, "pivot": pivot}}


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


WHITE = [1, 1, 1, 1]


def canvas():
    """Bars, subtitles and the skip button, above the HUD and below the pause menu."""
    bar = lambda name, y, pivot: {  # noqa: E731
        "name": name, "components": [rect([0, y], [1, y], [0, 0], [0, 0], [0.5, pivot]),
                                     {"type": "Image", "fields": {"color": [0, 0, 0, 0], "raycastTarget": False}}]}
    lines = [{"id": "introLine%d" % k, "name": "Line%d" % k, "active": False,
              "components": [rect([0, 0], [1, 0], [0, 122], [-160, 60], [0.5, 0.5]),
                             {"type": "Text", "fields": {"text": text, "fontSize": 22, "alignment": "MiddleCenter",
                                                         "color": WHITE, "raycastTarget": False, "wrap": True}}]}
             for k, (_a, _b, text) in enumerate(LINES)]
    skip = {"id": "introSkip", "name": "SkipPanel", "active": False,
            "components": [rect([1, 0], [1, 0], [-24, 22], [150, 44], [1, 0]),
                           {"type": "FocusGroup", "fields": {"firstSelected": {"ref": "introSkipButton", "component": "Button"}}}],
            "children": [{"id": "introSkipButton", "name": "SkipButton",
                          "components": [rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5]),
                                         {"type": "Image", "fields": {"color": [0.1, 0.1, 0.12, 0.75]}},
                                         {"type": "Button", "fields": {
                                             "onClick": [call("cutscenes", "TimelineManager", "SkipCutscene")],
                                             "pressedColor": [0.75, 0.75, 0.75, 1]}}],
                          "children": [{"name": "Label", "components": [
                              rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5]),
                              {"type": "Text", "fields": {"text": "SKIP  >>", "fontSize": 18, "alignment": "MiddleCenter",
                                                          "color": WHITE, "raycastTarget": False}}]}]}]}
    return {"id": "cutsceneCanvas", "name": "CutsceneCanvas", "layer": "UI",
            "components": [{"type": "Canvas", "fields": {"referenceResolution": [960, 540], "matchWidthOrHeight": 0.5,
                                                         "sortingOrder": 10}}],
            "children": [
                {"id": "cinematicBars", "name": "CinematicBars",
                 "components": [rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5]),
                                {"type": "Animator", "fields": {"runtimeAnimatorController": "animators/cinematic_bars.json",
                                                                "applyRootMotion": False}}],
                 "children": [bar("Top", 1, 1), bar("Bottom", 0, 0)]},
                {"id": "subtitles", "name": "Subtitles", "active": False,
                 "components": [rect([0, 0], [1, 1], [0, 0], [0, 0], [0.5, 0.5])], "children": lines},
                skip,
            ]}


def add(objects, write, hero_start, far_clip=320):
    """Adds the cut-scene's manager, its objects and canvas to the City, and writes the timeline.
    Expects the scene's "hud" (the HUD, with its CanvasGroup), "hero" and "camera"."""
    write(TIMELINE, timeline(hero_start))
    bindings = [("Intro", "introCutscene"), ("CameraShot", "introCamera"), ("CameraMove", "introCamera"),
                ("Skip", "introSkip"), ("Bars", "cinematicBars")]
    bindings += [("Line%d" % k, "introLine%d" % k) for k in range(len(LINES))]
    positions, rotations = camera_keys(hero_start)
    objects.append({"id": "cutscenes", "name": "Cutscenes", "components": [
        {"type": "PlayableDirector", "fields": {
            "playOnAwake": False, "extrapolationMode": "None",
            "bindings": [{"track": t, "target": {"ref": o}} for t, o in bindings]}},
        {"type": "TimelineManager", "fields": {
            "playableDirector": {"ref": "cutscenes", "component": "PlayableDirector"},
            "Custscens": [TIMELINE], "CurrentCutscene": "Intro",
            "AllCutscenesAssets": {"ref": "cutsceneAssets"},
            "CinematicBars": {"ref": "cinematicBars", "component": "Animator"},
            "Subtitles": {"ref": "subtitles"},
            "Player": {"ref": "hero", "component": "TimelineHandler"},
            "MainCamera": {"ref": "camera", "component": "PlayerCamera"}}}]})
    objects.append({"id": "cutsceneAssets", "name": "CutsceneAssets", "children": [
        {"id": "introCamera", "name": "IntroCamera", "active": False,
         "position": positions[0][1], "rotation": rotations[0][1],
         "components": [{"type": "Camera", "fields": {"fieldOfView": 55, "nearClipPlane": 0.3, "farClipPlane": far_clip,
                                                      "backgroundColor": [0.62, 0.73, 0.86, 1], "depth": 1}}]},
        {"id": "introCutscene", "name": "IntroCutscene", "components": [
            {"type": "TimelineController", "fields": {"Cutscene": "Intro",
                                                      "SkipButton": {"ref": "introSkipButton", "component": "Button"}}},
            {"type": "TimelineEvents", "fields": {
                "SkipAble": True,
                "OnTimelineStart": [call("introCutscene", "TimelineController", "Play"),
                                    call("hud", "CanvasGroup", "SetAlpha", 0.0),
                                    call("cinematicBars", "Animator", "Play", "CinematicBarsIn")],
                "OnTimelineEnd": [call("hud", "CanvasGroup", "SetAlpha", 1.0)]}}]},
    ]})
    objects.append(canvas())
