#!/usr/bin/env python3
"""Writes content/scenes/MainMenu.json: the main menu. The home view (the coins, the selected
hero turning on its stand, the ways to the open world and to the level selection, the shop,
the settings, the store links and sharing, exit), the character shop (one character for each playable
hero, in the looks the play scenes give them, with stat bars, price, buy and the rewarded
coins), and the panels the shop and the menu open over them.

Run it from the repository root after changing the menu here:

    python3 tools/content/make_main_menu.py            # rewrites content/scenes/MainMenu.json
    python3 tools/content/make_main_menu.py --out DIR  # writes it under DIR instead
"""
import os
import sys

import generated
from menu_scenes import (HINT, camera, canvas_root, game_manager, loading_overlay, managers, menu_button,
                         panel, sound_buttons, wait_panel)
from scenery import HERO_LOOKS, look_overrides, visual
from ui_parts import DANGER, GOLD, PALE, PRIMARY, TRACK, WHITE, bar, call, card, image, label, rect, stretch

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
CONTENT = os.path.join(ROOT, "content")

# The shop's list, in list order (position i is stored under "Character" + i): the looks of
# the play scenes' heroes, characterIndex i. The first is owned from the start.
CHARACTERS = [
    {"name": "Crimson", "price": 0, "speed": 60, "strength": 55, "height": 70},
    {"name": "Emerald", "price": 2500, "speed": 85, "strength": 45, "height": 60},
    {"name": "Graphite", "price": 5000, "speed": 50, "strength": 90, "height": 80},
]
assert len(CHARACTERS) == len(HERO_LOOKS), "one shop character per playable hero"

STAND = [1.4, 0, 0]
CLEAR = [0, 0, 0, 0]


def menu(method, argument=None):
    return call("menu", "MainMenuUIHandler", method, argument)


def sharing(method):
    return call("sharing", "SocialSharing", method)


def shop(method):
    return call("shopLogic", "CharacterSelectionBehaviour", method)


def show(target, on):
    return call(target, "GameObject", "SetActive", on)


# ----------------------------------------------------------------------------- the stand

def character(i, c):
    """Character i of the shop: the hero body in look i, standing idle, with its shop facts."""
    return {"id": "character%d" % i, "name": c["name"],
            "components": [{"type": "Animator", "fields": {"runtimeAnimatorController": "animators/hero.json",
                                                           "applyRootMotion": False}},
                           {"type": "CharacterDetails", "fields": {k: c[k] for k in ("price", "speed", "strength",
                                                                                       "height")}}],
            "children": [{"id": "body%d" % i, "template": "templates/humanoid_body.json",
                          "overrides": look_overrides(HERO_LOOKS[i], prefix="")}]}


def stand():
    """A round stand that turns the characters on it (per frame, as the pickups' markers do)."""
    return [
        {"name": "Floor", "children": [visual("Visual", "box", "asphalt", [0, -0.05, 4], [30, 0.1, 30], shadows=False)]},
        {"name": "Wall", "children": [visual("Visual", "box", "skyline", [0, 5, 9], [30, 10, 0.2], shadows=False)]},
        {"id": "stand", "name": "Stand", "position": STAND, "children": [
            visual("Base", "cylinder", "hero_gold", [0, 0.06, 0], [1.7, 0.06, 1.7]),
            visual("Top", "cylinder", "metal", [0, 0.125, 0], [1.6, 0.01, 1.6], shadows=False),
            {"id": "characters", "name": "Characters", "position": [0, 0.13, 0], "rotation": [0, 200, 0],
             "components": [{"type": "PickupUIRotator", "fields": {"rotator": {"ref": "characters",
                                                                               "component": "Transform"},
                                                                   "rotationSpeed": 1.5}}],
             "children": [character(i, c) for i, c in enumerate(CHARACTERS)]},
        ]},
    ]


def lights():
    return [
        {"name": "Sun", "rotation": [40, -30, 0],
         "components": [{"type": "Light", "fields": {"color": [1, 0.95, 0.88, 1], "intensity": 1.1, "shadows": True,
                                                     "shadowDistance": 20, "shadowStrength": 0.5}}]},
        {"name": "RenderSettings",
         "components": [{"type": "RenderSettings", "fields": {"ambientLight": [0.42, 0.45, 0.55, 1]}}]},
    ]


# ----------------------------------------------------------------------------- home view

def coin_badge(ident, pos, anchor=(1, 1)):
    return {"name": "Coins", "components": [rect(list(anchor), list(pos), [200, 40]), image([0.05, 0.08, 0.14, 0.9])],
            "children": [bar("Coin", [0, 0.5], [22, 0], [20, 20], GOLD),
                         label("Caption", "COINS", [0, 0.5], [72, 0], [60, 24], 14, PALE),
                         label("Value", "0", [1, 0.5], [-52, 0], [90, 28], 20, WHITE, "MiddleRight", ident=ident)]}


def home():
    left = [0, 0.5]
    entries = [("openWorld", "OPEN WORLD", [game_manager("LoadScene", 9)], PRIMARY),
               ("levels", "LEVELS", [game_manager("LoadScene", 4)], None),
               ("heroes", "HEROES", [menu("GotoCharacterSelection")], None),
               ("settingsButton", "SETTINGS", [call("settings", "SettingsScreen", "Open"), menu("SettingPanelON")],
                None),
               ("exit", "EXIT", [menu("exitpanelON")], DANGER)]
    buttons = []
    for k, (ident, caption, calls, color) in enumerate(entries):
        kw = {"color": color} if color else {}
        buttons.append(menu_button(ident, caption, [190, 96 - 58 * k], [280, 48], calls, anchor=left, **kw))
    # A marker on the shop's button until the player has been in the shop and come back.
    buttons[2]["children"].append({"id": "newBadge", "name": "NewBadge",
                                   "components": [rect([1, 1], [-18, -4], [56, 20]), image(GOLD, raycast=False)],
                                   "children": [label("Label", "NEW", [0.5, 0.5], [0, 0], [56, 20], 13,
                                                      [0.1, 0.06, 0.02, 1])]})
    # The store and share buttons; the addresses are the build's settings (content/links.json).
    links = [menu_button(ident, caption, [70 + 125 * k, 40], [115, 36], [sharing(method)], font=14, anchor=[0, 0])
             for k, (ident, caption, method) in enumerate([("rate", "RATE US", "RateUS"),
                                                           ("moreGames", "MORE GAMES", "MoreApps"),
                                                           ("share", "SHARE", "ShareAapp")])]
    return panel("home", "Home", [
        {"name": "Strip", "components": [rect([0, 0], [200, 0], [400, 0], anchor_max=[0, 1]),
                                         image([0.02, 0.03, 0.07, 0.72], raycast=False)]},
        label("Title", "SKYHOOK CITY", [0, 1], [200, -56], [380, 52], 40, GOLD),
        label("Tagline", "Swing. Climb. Glide. Save the city.", [0, 1], [200, -92], [380, 22], 15, PALE),
        coin_badge("homeCoins", [-250, -30]),
        *buttons, *links,
        label("Hint", HINT, [0, 0], [200, 12], [380, 16], 11, PALE),
        *sound_buttons(),
    ], first="openWorld", on_cancel=[menu("exitpanelON")], active=True, shade=CLEAR)


# ----------------------------------------------------------------------------- shop

STATS = [("SPEED", "speedFill"), ("STRENGTH", "strengthFill"), ("HEIGHT", "heightFill")]


def stat_bars():
    rows = []
    for k, (caption, ident) in enumerate(STATS):
        y = -70 - 46 * k
        rows += [label(caption.title() + "Label", caption, [0, 1], [90, y], [150, 20], 15, PALE, "MiddleLeft"),
                 {"name": caption.title() + "Track", "components": [rect([0, 1], [130, y - 20], [230, 10]),
                                                                     image(TRACK, raycast=False)]},
                 {"id": ident, "name": caption.title() + "Bar",
                  "components": [rect([0, 1], [130, y - 20], [230, 10]),
                                 {"type": "Image", "fields": {"color": GOLD, "type": "Filled", "fillAmount": 0,
                                                              "raycastTarget": False}}]}]
    return card("Stats", [270, 220], [label("Heading", "HERO", [0.5, 1], [0, -30], [250, 30], 24, GOLD)] + rows,
                pos=[170, 40], anchor=[0, 0.5])


def shop_view():
    right = [1, 0.5]
    arrow = {"font": 26}
    chrlist = {"id": "chrlist", "name": "CharacterList", "components": [stretch()], "children": [
        stat_bars(),
        menu_button("previous", "\u25c0", [-470, 10], [56, 56], [shop("ShowPreviousCharacter")], anchor=right, **arrow),
        menu_button("next", "\u25b6", [-86, 10], [56, 56], [shop("ShowNextCharacter")], anchor=right, **arrow),
        # The lock over a locked character, its second marker and its price.
        {"id": "lock", "name": "Lock", "components": [rect(right, [-278, 40], [64, 64]),
                                                       image([0.1, 0.12, 0.18, 0.92], raycast=False)],
         "children": [bar("Shackle", [0.5, 1], [0, 6], [30, 14], GOLD), bar("Body", [0.5, 0.5], [0, -6], [40, 30], GOLD)]},
        {"id": "unlockIn", "name": "UnlockIn", "components": [rect(right, [-278, -128], [220, 64]),
                                                               image([0.05, 0.08, 0.14, 0.92], raycast=False)],
         "children": [label("Caption", "UNLOCK FOR", [0.5, 1], [0, -14], [200, 20], 13, PALE),
                      label("Price", "0", [0.5, 0], [0, 18], [200, 28], 24, GOLD, ident="price")]},
        menu_button("buy", "BUY", [-278, -186], [220, 46], [shop("BuyCharacter")], PRIMARY, anchor=right),
        menu_button("freeCoins", "+1000 COINS (VIDEO)", [170, -150], [270, 44], [shop("Rewardedvideovantor")],
                    font=16, anchor=[0, 0.5]),
    ]}
    back = menu_button("shopBack", "BACK", [80, -34], [120, 40], [menu("backtimainmenu"), menu("GotoHome")], font=17,
                       anchor=[0, 1])
    info = menu_button("heroInfo", "ABOUT HEROES", [170, -205], [270, 36], [menu("PlayerChrpanel")], font=14,
                       anchor=[0, 0.5])
    return panel("shopView", "Shop", [
        label("Title", "HEROES", [0.5, 1], [0, -34], [400, 44], 34, GOLD),
        coin_badge("shopCoins", [-250, -30]),
        back, info, chrlist,
    ], first="next", on_cancel=[menu("backtimainmenu"), menu("GotoHome")], shade=CLEAR)


def message(ident, name, title, note, ok_calls, ok_id, color=PRIMARY, extra=()):
    return panel(ident, name, [card("Card", [420, 200], [
        label("Title", title, [0.5, 1], [0, -46], [400, 36], 28, GOLD),
        label("Note", note, [0.5, 1], [0, -84], [400, 22], 15, PALE),
        *extra,
        menu_button(ok_id, "OK", [0, 40], [160, 44], ok_calls, color, anchor=[0.5, 0]),
    ])], first=ok_id, on_cancel=ok_calls)


def buy_superhero():
    """The panel at the end of the way into the shop."""
    close = [show("buySuperhero", False)]
    return panel("buySuperhero", "BuySuperhero", [card("Card", [460, 250], [
        label("Title", "NEW HEROES", [0.5, 1], [0, -46], [440, 40], 32, GOLD),
        label("Note", "Spend your coins on another hero.", [0.5, 1], [0, -86], [440, 22], 16, PALE),
        coin_badge("buyCoins", [0, -130], anchor=(0.5, 1)),
        menu_button("openShop", "SEE HEROES", [-95, 40], [170, 44], [menu("onHeropanel")], PRIMARY, anchor=[0.5, 0]),
        menu_button("notNow", "NOT NOW", [95, 40], [170, 44], close, anchor=[0.5, 0]),
    ])], first="openShop", on_cancel=close)


def hero_info():
    close = [show("heroInfoPanel", False)]
    return panel("heroInfoPanel", "Character", [card("Card", [520, 240], [
        label("Title", "EVERY HERO", [0.5, 1], [0, -44], [500, 36], 28, GOLD),
        label("Line1", "swings on a grapple rope, crawls up walls,", [0.5, 1], [0, -84], [500, 22], 16, PALE),
        label("Line2", "glides from rooftops, burns with a laser and fights.", [0.5, 1], [0, -108], [500, 22], 16,
              PALE),
        label("Line3", "The one you pick is the one you play.", [0.5, 1], [0, -132], [500, 22], 16, WHITE),
        menu_button("heroInfoClose", "CLOSE", [0, 40], [160, 44], close, anchor=[0.5, 0]),
    ])], first="heroInfoClose", on_cancel=close)


def exit_panel():
    return panel("exitPanel", "ExitPanel", [card("Card", [400, 180], [
        label("Question", "LEAVE THE GAME?", [0.5, 1], [0, -46], [380, 36], 28, GOLD),
        menu_button("exitYes", "YES", [-90, 44], [150, 44], [menu("GameOff")], DANGER, anchor=[0.5, 0]),
        menu_button("exitNo", "NO", [90, 44], [150, 44], [menu("exitpanelOff")], anchor=[0.5, 0]),
    ])], first="exitNo", on_cancel=[menu("exitpanelOff")])


# ----------------------------------------------------------------------------- the scene

def menu_canvas():
    handler = {"type": "MainMenuUIHandler", "fields": {
        "mainMenuParent": {"ref": "home"}, "Exitpanel": {"ref": "exitPanel"},
        "SettingPanel": {"ref": "settings/settingsPanel"}, "BuySuperhero": {"ref": "buySuperhero"},
        "waitforad": {"ref": "waitPanel"}, "characterSelectionParent": {"ref": "shopView"},
        "coinText": {"ref": "homeCoins", "component": "Text"},
        "coinTextplayer": {"ref": "shopCoins", "component": "Text"},
        "coinTextplayerBuy": {"ref": "buyCoins", "component": "Text"},
        "Character": {"ref": "heroInfoPanel"}, "ImageLockOff": {"ref": "newBadge"}}}
    shop_logic = {"id": "shopLogic", "name": "ShopLogic", "components": [{"type": "CharacterSelectionBehaviour", "fields": {
        "charactersParentObject": {"ref": "characters"}, "Thankyou": {"ref": "thankYou"}, "nocash": {"ref": "noCash"},
        "chrlist": {"ref": "chrlist"},
        "previousButtonObject": {"ref": "previous"}, "nextButtonObject": {"ref": "next"},
        "speedBar": {"ref": "speedFill", "component": "Image"},
        "StrengthBar": {"ref": "strengthFill", "component": "Image"},
        "heightBar": {"ref": "heightFill", "component": "Image"},
        "characterBuyButton": {"ref": "buy", "component": "Button"},
        "characterPriceText": {"ref": "price", "component": "Text"},
        "lockImage": {"ref": "lock", "component": "Image"}, "UnlockIn": {"ref": "unlockIn", "component": "Image"},
        "coinTextplayer": {"ref": "shopCoins", "component": "Text"},
        "coinTextplayerBuy": {"ref": "buyCoins", "component": "Text"}}}]}
    return canvas_root("menu", "Menu", [handler], [
        shop_logic, home(), shop_view(),
        buy_superhero(), hero_info(),
        message("noCash", "NoCash", "NOT ENOUGH COINS", "Play levels or watch a video for more.",
                [shop("nocashpaneloff")], "noCashOk"),
        message("thankYou", "ThankYou", "THANK YOU!", "Your reward is in your coins.", [shop("thankyouoff")],
                "thankYouOk"),
        exit_panel(), wait_panel(), loading_overlay(),
    ])


def scene():
    return {"objects": [
        managers(),
        {"id": "sharing", "name": "SocialSharing", "components": [{"type": "SocialSharing"}]},
        camera(position=(0, 1.25, -5.2), rotation=(3, 0, 0)),
        *lights(), *stand(), menu_canvas(),
        {"id": "settings", "template": "ui/settings_screen.json", "name": "SettingsScreen", "overrides": [
            {"component": "SettingsScreen", "fields": {"onClose": [menu("SettingPanelOFF")]}}]},
    ]}


def main():
    out = generated.output_folder(sys.argv[1:], CONTENT, "make_main_menu.py [--out DIR]")
    generated.write(out, "scenes/MainMenu.json", scene(), "make_main_menu.py")


if __name__ == "__main__":
    main()
