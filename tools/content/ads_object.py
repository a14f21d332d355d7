"""The scene objects of the ad layer, for the scene tools that place them.

ads_object(): the "Ads" object of the first scene, holding only the ad component (MyAdsManager).
It survives every later scene load. Its network orders default to Admob_Applovin for every
format, so that ads show: AdMob first and AppLovin MAX when AdMob has none (the component's own
default, Admob_Applovin_Vantor, shows none). The identifiers are left to the component: with
adsType TestAds it uses the networks' test ids and placeholders.

timer_ads(): the ad timer of the City's HUD, a canvas with a TimerAds countdown whose "Timer"
badge (hidden until the last seconds of the countdown) shows the time left as mm:ss."""
from ui_parts import canvas, image, rect, text

ORDER = "Admob_Applovin"


def ads_object(banner=ORDER, interstitial=ORDER, rewarded=ORDER, ads_type="TestAds", debug_log=False, ident="ads"):
    return {"id": ident, "name": "Ads", "components": [{"type": "MyAdsManager", "fields": {
        "adsType": ads_type,
        "bannerAdSequence": banner,
        "interstitialAdSequence": interstitial,
        "rewardedAdSequence": rewarded,
        "AdmobBannerPosition": "Bottom",
        "applovinBannerPosition": "TopCenter",
        "isDebugLog": debug_log,
    }}]}


def timer_ads(total=240, ident="timerAds"):
    badge = {"id": ident + "/timer", "name": "Timer", "active": False,
             "components": [rect([0.5, 1], [0, -64], [96, 34], pivot=[0.5, 1]), image([0.05, 0.08, 0.14, 0.85], raycast=False)],
             "children": [{"id": ident + "/text", "name": "Time",
                           "components": [rect([0, 0], [0, 0], [0, 0], anchor_max=[1, 1]),
                                          text("00:05", 22, [1, 0.82, 0.3, 1])]}]}
    return {"id": ident, "name": "TimerAds",
            "components": [rect([0, 0], [0, 0], [0, 0], anchor_max=[1, 1]), canvas(6, [0, 0]),
                           {"type": "TimerAds", "fields": {
                               "totaltime": total, "timeRemaining": total,
                               "timeText": {"ref": ident + "/text", "component": "Text"},
                               "Timer": {"ref": ident + "/timer"}}}],
            "children": [badge]}
