"""Pieces shared by the tools that write the menu scenes (make_main_menu.py,
make_mode_selection.py, make_level_selection.py): the managers every menu scene holds, its
camera, a full-screen panel that is a focus group, the ad-pause wait panel, the game manager's
loading overlay with its bar, the sound buttons and the click that goes with every button.

A library: nothing here writes a file.
"""
from ui_parts import BUTTON, DIM, GOLD, PALE, WHITE, bar, button, call, card, image, label, rect, stretch

MANAGERS = "managers"
CLICK = "sounds/click.json"
BACKDROP = [0.04, 0.06, 0.11, 1]
HINT = "Arrows / stick  choose    Enter / A  press    Esc / B  back"


def managers():
    """The stored-settings manager and the game manager with its overlay and sound buttons."""
    return {"id": MANAGERS, "name": "Managers",
            "components": [{"type": "PlayerPrefsManager"},
                           {"type": "GameManager", "fields": {
                               "loadingScreen": {"ref": "loading"},
                               "loadingBar": {"ref": "loadingBar", "component": "Image"},
                               "audioMuteBtn": {"ref": "soundOn"}, "audioUnmuteBtn": {"ref": "soundOff"},
                               "buttonClickAudio": CLICK}}]}


def camera(position=(0, 1.5, -5), rotation=None, background=BACKDROP, fov=40):
    o = {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": list(position),
         "components": [{"type": "Camera", "fields": {"fieldOfView": fov, "nearClipPlane": 0.1, "farClipPlane": 100,
                                                     "backgroundColor": list(background)}},
                        {"type": "AudioListener"}]}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def click():
    """The click sound, first call of every button's list."""
    return call(MANAGERS, "GameManager", "PlayButtonAudio")


def game_manager(method, argument=None):
    return call(MANAGERS, "GameManager", method, argument)


def menu_button(ident, caption, pos, size, calls, color=BUTTON, font=20, anchor=None):
    """A button that clicks, then runs `calls`."""
    return button(ident, ident[0].upper() + ident[1:] + "Button", caption, pos, size, [click()] + list(calls),
                  color, font, anchor)


def panel(ident, name, children, first=None, on_cancel=(), active=False, shade=DIM, list_order=False):
    """A full-screen panel whose controls the arrows, the stick, Return, pad A, Escape and pad B
    reach (a focus group); `first` has the focus when it shows."""
    group = {"type": "FocusGroup", "fields": {"onCancel": list(on_cancel)}}
    if first:
        group["fields"]["firstSelected"] = {"ref": first, "component": "Button"}
    if list_order:
        group["fields"]["listOrder"] = True
    o = {"id": ident, "name": name, "components": [stretch(), image(shade), group], "children": children}
    if not active:
        o["active"] = False
    return o


def wait_panel():
    """The ad pause: shown for 2.5 s before the next panel; it takes the keys meanwhile."""
    return panel("waitPanel", "WaitForAd", [
        card("Card", [360, 120], [
            label("Title", "PLEASE WAIT", [0.5, 1], [0, -44], [340, 36], 28, GOLD),
            label("Note", "Getting things ready...", [0.5, 1], [0, -80], [340, 22], 16, PALE),
        ])], shade=[0.01, 0.02, 0.05, 0.8])


def loading_overlay():
    """The game manager's overlay while it loads a scene, with its bar."""
    return {"id": "loading", "name": "LoadingScreen", "active": False,
            "components": [stretch(), image([0, 0, 0, 0.88]),
                           {"type": "FocusGroup", "fields": {"onCancel": []}}],
            "children": [
                {"name": "Track", "components": [rect([0.5, 0], [0, 60], [600, 14]), image([0.12, 0.15, 0.22, 1])]},
                {"id": "loadingBar", "name": "LoadingBar",
                 "components": [rect([0.5, 0], [0, 60], [600, 14]),
                                {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0, "color": GOLD}}]},
                label("LoadingText", "LOADING...", [0.5, 0], [0, 96], [600, 40], 22, WHITE),
            ]}


def sound_buttons(pos=(-76, -30)):
    """SOUND: ON (shown while the sound is on; turns it off) and SOUND: OFF, in one place."""
    def one(ident, caption, on):
        return menu_button(ident, caption, list(pos), [132, 36], [game_manager("TriggerAudio", on)], font=15,
                           anchor=[1, 1])
    return [one("soundOn", "SOUND: ON", False), one("soundOff", "SOUND: OFF", True)]


def canvas_root(ident, name, components, children):
    return {"id": ident, "name": name, "layer": "UI",
            "components": [{"type": "Canvas", "fields": {"referenceResolution": [960, 540],
                                                         "matchWidthOrHeight": 0.5}}] + components,
            "children": children}


def backdrop(title, subtitle):
    """The plain backdrop of a menu screen with its heading."""
    return [
        {"name": "Backdrop", "components": [stretch(), image([0.13, 0.19, 0.31, 1], raycast=False)]},
        bar("Skyline", [0.5, 0], [0, 70], [960, 140], [0.09, 0.13, 0.23, 1]),
        label("Title", title, [0.5, 1], [0, -52], [800, 56], 44, GOLD),
        label("Subtitle", subtitle, [0.5, 1], [0, -92], [800, 24], 17, PALE),
        label("Hint", HINT, [0.5, 0], [0, 14], [600, 16], 11, WHITE),
    ]

