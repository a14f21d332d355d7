#!/usr/bin/env python3
"""Writes the start-up screens and the addresses the shell opens:

    content/scenes/Consent.json         the consent gate (CMP), its own consent panel, the
                                        connectivity alert (internetChecker) and the ad object
    content/scenes/Loading_Splash.json  the splash screen (Splash), on to the title screen
    content/scenes/Loading 1.json       the loading screen before the open world (loading1)
    content/scenes/Loading.json         the loading screen before the level mode (Loading)
    content/links.json                  the privacy, terms and store addresses

Every scene holds a GameManager and a PlayerPrefsManager. Run it from the repository root after
changing a layout or an address here:

    python3 tools/content/make_startup.py            # rewrites the files under content/
    python3 tools/content/make_startup.py --out DIR  # writes them under DIR instead
"""
import os
import sys

import ads_object
import generated
from ui_parts import image, label, rect, text

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")
OUT = CONTENT

# The addresses are settings of the build; the game reads them from links.json, and the consent
# panel's link buttons carry the same ones.
LINKS = {
    "privacyPolicy": "https://skyhookcity.example/privacy",
    "termsAndConditions": "https://skyhookcity.example/terms",
    "store": "https://play.google.com",
    "developer": "SkyhookGames",
}

GOLD = [1, 0.82, 0.3, 1]
PALE = [0.68, 0.76, 0.88, 1]
WHITE = [0.94, 0.96, 0.99, 1]
NIGHT = [0.04, 0.06, 0.12, 1]
CARD = [0.05, 0.08, 0.14, 0.97]
DIM = [0.01, 0.02, 0.05, 0.7]
BUTTON = [0.15, 0.21, 0.32, 1]
PRIMARY = [0.78, 0.5, 0.08, 1]
DANGER = [0.5, 0.13, 0.11, 1]
TRACK = [0.09, 0.12, 0.2, 1]
FILL = [0.25, 0.76, 1, 1]
ALERT = [0.42, 0.1, 0.09, 0.96]


def write(rel, doc):
    generated.write(OUT, rel, doc, "make_startup.py")


def stretch():
    return rect([0, 0], [0, 0], [0, 0], anchor_max=[1, 1])


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def click(component_owner, component, method, argument=None):
    """A button's calls: the click sound, then the operation."""
    return [call("managers", "GameManager", "PlayButtonAudio"), call(component_owner, component, method, argument)]


def button(ident, name, caption, anchor, pos, size, on_click, color=BUTTON, font=18):
    return {
        "id": ident, "name": name,
        "components": [rect(anchor, pos, size), image(color),
                       {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.75, 0.75, 0.75, 1]}}],
        "children": [{"name": "Label", "components": [stretch(), text(caption, font, WHITE)]}],
    }


def canvas(ident, name, order, children, focus=None):
    comps = [{"type": "Canvas", "fields": {"referenceResolution": [960, 540], "matchWidthOrHeight": 0.5,
                                           "sortingOrder": order}}]
    if focus:
        comps.append({"type": "FocusGroup", "fields": {"firstSelected": {"ref": focus, "component": "Button"}}})
    return {"id": ident, "name": name, "layer": "UI", "components": comps, "children": children}


def managers():
    return {"id": "managers", "name": "Managers",
            "components": [{"type": "PlayerPrefsManager"},
                           {"type": "GameManager", "fields": {"buttonClickAudio": "sounds/click.json"}}]}


def camera():
    return {"id": "camera", "name": "Main Camera", "tag": "MainCamera", "position": [0, 2, -4],
            "components": [{"type": "Camera", "fields": {"backgroundColor": NIGHT}}]}


def backdrop(title, tagline):
    return [
        {"name": "Background", "components": [stretch(), image(NIGHT, raycast=False)]},
        {"name": "Skyline", "components": [rect([0, 0], [0, 0], [0, 190], pivot=[0.5, 0], anchor_max=[1, 0]),
                                           image([0.08, 0.11, 0.2, 1], raycast=False)]},
        label("Title", title, [0.5, 1], [0, -120], [900, 80], 60, GOLD),
        label("Tagline", tagline, [0.5, 1], [0, -172], [900, 30], 20, PALE),
    ]


# ----------------------------------------------------------------------------- loading screens

def progress(screen_id, component, hint):
    """The bar, its percentage and the panel shown once the next scene loads."""
    return [
        {"name": "Track", "components": [rect([0.5, 0], [0, 96], [620, 16]), image(TRACK, raycast=False)],
         "children": [{"id": "bar", "name": "Bar", "components": [
             stretch(), {"type": "Image", "fields": {"type": "Filled", "fillAmount": 0, "color": FILL,
                                                     "raycastTarget": False}}]}]},
        label("Percent", "0%", [0.5, 0], [0, 132], [300, 40], 28, WHITE, ident="percent"),
        label("Hint", hint, [0.5, 0], [0, 60], [900, 24], 16, PALE),
        {"id": screen_id, "name": "LoadingScreen", "active": False,
         "components": [rect([0.5, 0], [0, 172], [300, 30])],
         "children": [label("Label", "LOADING...", [0.5, 0.5], [0, 0], [300, 30], 18, GOLD)]},
    ]


def loader_fields():
    return {"LoadingScreen": {"ref": "loadingScreen"},
            "slider": {"ref": "bar", "component": "Image"},
            "loadingText": {"ref": "percent", "component": "Text"}}


def loading_scene(rel, component, title, tagline, hint, extra=None):
    children = backdrop(title, tagline) + progress("loadingScreen", component, hint) + (extra or [])
    objects = [
        managers(),
        camera(),
        {"id": "loader", "name": component, "components": [{"type": component, "fields": loader_fields()}]},
        canvas("canvas", "Canvas", 0, children),
    ]
    write(rel, {"objects": objects})


def splash():
    links = [
        button("privacy", "PrivacyButton", "PRIVACY POLICY", [0, 0], [110, 24], [190, 32],
               click("loader", "Splash", "PrivacyPolicy"), font=14),
        button("terms", "TermsButton", "TERMS & CONDITIONS", [1, 0], [-120, 24], [210, 32],
               click("loader", "Splash", "Termsandcondiction"), font=14),
    ]
    loading_scene("scenes/Loading_Splash.json", "Splash", "SKYHOOK CITY", "A HERO ABOVE THE STREETS",
                  "Swing, crawl and glide: the city is yours.", links)


# ----------------------------------------------------------------------------- consent gate

PANEL = [620, 330]


def local_consent():
    body = ("We and our partners use data from your device to show you\n"
            "ads that suit you and to measure them. Read how in our\n"
            "privacy policy and terms. By tapping ACCEPT you agree to this;\n"
            "the game is free because of these ads.")
    card = {"name": "Card", "components": [rect([0.5, 0.5], [0, -20], PANEL), image(CARD)], "children": [
        {"name": "Rule", "components": [rect([0.5, 1], [0, -2], [PANEL[0], 4]), image(GOLD, raycast=False)]},
        label("Heading", "YOUR PRIVACY", [0.5, 1], [0, -42], [560, 40], 30, GOLD),
        {"name": "Body", "components": [rect([0.5, 1], [0, -130], [580, 110]),
                                        {"type": "Text", "fields": {"text": body, "fontSize": 16,
                                                                    "alignment": "MiddleCenter", "color": WHITE,
                                                                    "raycastTarget": False}}]},
        button("privacyLink", "PrivacyLink", "PRIVACY POLICY", [0.5, 0], [-150, 104], [220, 36],
               click("gate", "CMP", "OpenURL", LINKS["privacyPolicy"]), font=15),
        button("termsLink", "TermsLink", "TERMS", [0.5, 0], [150, 104], [220, 36],
               click("gate", "CMP", "OpenURL", LINKS["termsAndConditions"]), font=15),
        button("accept", "AcceptButton", "ACCEPT", [0.5, 0], [0, 44], [300, 48], click("gate", "CMP", "Accept"),
               PRIMARY, font=22),
    ]}
    return {"id": "localConsent", "name": "LocalConsent", "active": False,
            "components": [stretch(), image(DIM),
                           {"type": "FocusGroup", "fields": {"firstSelected": {"ref": "accept",
                                                                               "component": "Button"}}}],
            "children": [card]}


def connectivity_alert():
    return {"id": "alert", "name": "NoInternet", "active": False,
            "components": [rect([0, 1], [0, 0], [0, 56], pivot=[0.5, 1], anchor_max=[1, 1]), image(ALERT)],
            "children": [
                label("Message", "No internet connection. Check your network to continue.", [0, 0.5], [24, 0],
                      [700, 30], 18, WHITE, "MiddleLeft", [0, 0.5]),
                button("quit", "QuitButton", "QUIT", [1, 0.5], [-80, 0], [120, 38], click("checker", "internetChecker",
                                                                                          "Quit"), DANGER, font=16),
            ]}


def consent():
    objects = [
        managers(),
        camera(),
        {"id": "gate", "name": "CMP", "components": [
            {"type": "CMP", "fields": {"localConsent": {"ref": "localConsent"}, "SplashScreen": "Loading_Splash"}}]},
        {"id": "checker", "name": "InternetChecker",
         "components": [{"type": "internetChecker", "fields": {"AlertCanvas": {"ref": "alert"}}}]},
        canvas("canvas", "Canvas", 0, backdrop("SKYHOOK CITY", "") + [local_consent()]),
        canvas("alertCanvas", "AlertCanvas", 30, [connectivity_alert()]),
        # The ad component lives on from here through every later scene.
        ads_object.ads_object(),
    ]
    write("scenes/Consent.json", {"objects": objects})


def links():
    write("links.json", {"comment": "The addresses the shell opens: the privacy-policy and terms pages, the app "
                                    "store's web address (listing and developer pages are made from it) and the "
                                    "developer's store name.", **LINKS})


def main():
    global OUT
    OUT = generated.output_folder(sys.argv[1:], CONTENT, "make_startup.py [--out DIR]")
    links()
    consent()
    splash()
    loading_scene("scenes/Loading 1.json", "loading1", "THE CITY AWAITS", "OPEN WORLD",
                  "Tip: hold the grapple to swing from rooftop to rooftop.")
    loading_scene("scenes/Loading.json", "Loading", "LEVEL MODE", "GET READY",
                  "Tip: complete a level to open the next one.")


if __name__ == "__main__":
    main()
