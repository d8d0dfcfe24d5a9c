#!/usr/bin/env python3
"""Writes content/templates/Canvas.json, the screen-space interface of a level.

What a level scene must hold for its interface: exactly one root object
{"template": "Canvas"}, and nothing more. No event-system object is needed
(the engine's UI module takes the pointer), and the template brings the panel
controller and the ad buttons' component (ADS) on its root, the five panels
below it, and the settings panel and the skin shop inside the start panel.
The panels work with what every level has anyway: the "EventController",
"EnemyController" and "AudioManager" templates and the player with the
"Remote". References inside the template are paths from its root.

Layout is in canvas units, from the centre of the screen's safe area, y up.
The canvas expands: it is at least 1080 wide and 1920 tall on every screen
(1080 × 2340 at 9:19.5, 1440 × 1920 at 3:4), and its rectangle is the safe
area, so the panels' heights (fractions of it) keep clear of notches and home
bars. The bottom 150 units of the safe area belong to the ad banner. Every
tap target is at least 130 units on its short side (48 dp on a 411-dp-wide
phone is 126), and every text sits on a plate dark enough for white letters
(4.5:1 or better, whatever the scene shows behind). Elements the panels move
start where their panels' tweens end at 9:16; the panels place them again
every time they open. Pictures are the textures drawn in
ui/UiPictures.cpp and core/RemoteSkins.cpp.

Run it from the repository root after a change, and commit both files:
    python3 content/generators/canvas_template.py
"""
import json
import os

H = 1920  # canvas height at 9:16, for the resting positions
# Fills deep enough for white captions at 4.5:1 or better.
GREEN = [0.1, 0.5, 0.22, 1]
BLUE = [0.15, 0.35, 0.8, 1]
ORANGE = [0.72, 0.3, 0.03, 1]
GREY = [0.3, 0.32, 0.4, 1]
PANEL = [0.13, 0.14, 0.2, 0.96]
PLATE = [0.06, 0.07, 0.1, 0.85]
WHITE = [1, 1, 1, 1]
TAP = 130  # the short side of every tap target


def rect(size, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot), "sizeDelta": list(size)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [0, 0]}


def image(sprite="Ui_RoundRect", color=WHITE, raycast=True, **extra):
    c = {"type": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}
    c.update(extra)
    return c


def text(value, size=48, color=WHITE, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color,
         "raycastTarget": False}
    c.update(extra)
    return c


def call(target, component, method, argument=None):
    c = {"target": target, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def label(value, size=48, color=WHITE):
    """A text filling its parent's rectangle, centred."""
    return {"name": "Label", "components": [text(value, size, color)]}


def button(name, pos, size, color, caption, calls, caption_size=52, active=True,
           anchor=(0.5, 0.5)):
    o = {"name": name, "position": [pos[0], pos[1], 0],
         "components": [rect(size, anchor), image("Ui_RoundRect", color),
                        {"type": "UIButton", "onClick": calls}],
         "children": [label(caption, caption_size)]}
    if not active:
        o["active"] = False
    return o


def picture(name, pos, size, sprite, color=WHITE, raycast=False, anchor=(0.5, 0.5), **extra):
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [rect(size, anchor), image(sprite, color, raycast, **extra)]}


def words(name, pos, size, value, font=48, color=WHITE, anchor=(0.5, 0.5)):
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [rect(size, anchor), text(value, font, color)]}


def bleed():
    """Fills the parent and reaches 1200 units past each of its edges: a
    shade inside the safe area still covers the whole screen."""
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "sizeDelta": [2400, 2400]}


def plated(name, pos, size, value, font=48, color=WHITE, anchor=(0.5, 0.5), extra=None):
    """A text on a dark rounded plate of its own size."""
    comps = [text(value, font, color)] + ([extra] if extra else [])
    return {"name": name, "position": [pos[0], pos[1], 0],
            "components": [rect(size, anchor), image("Ui_RoundRect", PLATE, False)],
            "children": [{"name": "Label", "components": comps}]}


def backdrop(color):
    """A full-screen shade under a canvas group: the group fades, the shade
    keeps taps from reaching what lies beneath."""
    return {"name": "Backdrop", "components": [bleed(), {"type": "CanvasGroup"}],
            "children": [{"name": "Shade", "components": [image("Ui_Square", color)]}]}


# The first-start walkthrough of Level 1, inside the in-play panel ----------------
GP = "InPlay/Guide/"
guide = {
    "name": "Guide",
    "components": [stretch(), {
        "type": "FirstPlayGuide", "hint": GP + "Hint", "hintText": GP + "Hint/Label",
        "skipButton": GP + "Skip", "key": "OnOff",
        "steps": ["Drag anywhere to aim the beam at a robot",
                  "Marked! Now tap the red power key",
                  "Switched off! Clear every room to walk on"]}],
    "children": [
        # Hung from the top, under the progress bar, above the room's robots.
        plated("Hint", (0, -640), (1000, 130), "", 44, anchor=(0.5, 1)),
        button("Skip", (330, -800), (260, TAP), GREY, "SKIP TIPS",
               [call("InPlay/Guide", "FirstPlayGuide", "Skip")], 40, anchor=(0.5, 1))]}

# The in-play panel -----------------------------------------------------------
PROGRESS_Y = -470  # from the top edge
in_play = {
    "name": "InPlay", "active": False,
    "components": [{
        "type": "BossPanal",
        "bossHealth": "InPlay/BossHealth", "bossProcess": "InPlay/LevelProgress",
        "returnBtn": "InPlay/Return", "skipBtn": "InPlay/Skip",
        "bossPreview": "InPlay/BossPreview", "levelsPreview": "InPlay/LevelsPreview",
        "levelProcessUI": "InPlay/LevelProgress", "canvas": "",
        "tutorialUI": "InPlay/Tutorial"}],
    "children": [
        {"name": "LevelProgress",
         "components": [stretch(), {
             "type": "LevelProcessUI",
             "levels": ["InPlay/LevelProgress/Marker %d" % i for i in range(8)],
             "bossImgsList": ["Ui_Boss_0%d" % i for i in range(4)],
             "bossImg": "InPlay/LevelProgress/Boss"}],
         "children": [picture("Marker %d" % i, (-70, PROGRESS_Y), (720, 90), "Ui_Level_%d" % i,
                              anchor=(0.5, 1)) for i in range(8)] + [
             picture("Boss", (370, PROGRESS_Y), (130, 130), "Ui_Boss_00", anchor=(0.5, 1))]},
        {"name": "BossHealth", "active": False,
         "components": [stretch(), {
             "type": "BossHealthUI", "bossIconCurrent": "InPlay/BossHealth/Icon",
             "bossIconList": ["Ui_Boss_00", "Ui_Boss_01", "Ui_Boss_02"]}],
         "children": [
             picture("Frame", (50, PROGRESS_Y), (760, 80), "Ui_RoundRect", [0.1, 0.1, 0.12, 0.9],
                     anchor=(0.5, 1)),
             {"name": "Bar", "position": [50, PROGRESS_Y, 0],
              "components": [rect((730, 52), (0.5, 1)),
                             image("Ui_Square", [0.9, 0.2, 0.2, 1], False,
                                   fillMethod="Horizontal"),
                             {"type": "BossHealth"}]},
             picture("Icon", (-390, PROGRESS_Y), (140, 140), "Ui_Boss_00", anchor=(0.5, 1))]},
        button("Return", (-300, 0.44 * H), (240, TAP), GREY, "BACK",
               [call("", "ADS", "ShowInterstitialBackBtn")], 48),
        button("Skip", (280, 0.44 * H), (240, TAP), ORANGE, "SKIP",
               [call("", "ADS", "ShowRewardedAdSkipBtn")], 48),
        picture("BossPreview", (140, 0.35 * H), (110, 110), "Ui_Boss_03"),
        {"name": "LevelsPreview", "position": [-47, 0.35 * H, 0],
         "components": [rect((260, 100)), image("Ui_RoundRect", PLATE, False)],
         "children": [{"name": "Label", "components": [
             text("LEVEL 1", 44), {"type": "LevelNumberText", "prefix": "LEVEL "}]}]},
        {"name": "Tutorial", "active": False,
         "components": [stretch(), {"type": "TutorialController",
                                    "arrowImg": "InPlay/Tutorial/Arrow"}],
         "children": [
             picture("Arrow", (130, -150), (150, 150), "Ui_Arrow", [1, 0.85, 0.15, 1]),
             plated("Hint", (0, 0), (900, 130), "Tap a button of the remote!", 54)]},
        guide,
    ]}

# The settings panel and the shop, inside the start panel ------------------------
def toggle(name, y, caption, component, on_calls, off_calls):
    return {"name": name, "position": [0, y, 0],
            "components": [rect((640, 140)), component],
            "children": [
                words("Caption", (-150, 0), (340, 110), caption, 48),
                {"name": "On", "position": [170, 0, 0],
                 "components": [rect((220, TAP)), image("Ui_RoundRect", GREEN),
                                {"type": "UIButton", "onClick": on_calls}],
                 "children": [label("ON", 48)]},
                {"name": "Off", "position": [170, 0, 0], "active": False,
                 "components": [rect((220, TAP)), image("Ui_RoundRect", GREY),
                                {"type": "UIButton", "onClick": off_calls}],
                 "children": [label("OFF", 48)]}]}


SP = "Start/SettingsPanel/Box/"
settings = {
    "name": "SettingsPanel", "active": False,
    "components": [bleed(), image("Ui_Square", [0, 0, 0, 0.6])],
    "children": [{
        "name": "Box", "components": [rect((800, 760)), image("Ui_Panel", PANEL)],
        "children": [
            words("Title", (0, 280), (700, 110), "SETTINGS", 72),
            # Sound: the picture shows the state; pressing it switches.
            toggle("Sound", 90, "SOUND",
                   {"type": "OnOffUIBtn", "btnOn": SP + "Sound/On", "btnOff": SP + "Sound/Off"},
                   [call(SP + "Sound", "OnOffUIBtn", "TurnOff")],
                   [call(SP + "Sound", "OnOffUIBtn", "TurnOn")]),
            toggle("Vibration", -70, "VIBRATION",
                   {"type": "VibrationInput", "btnOn": SP + "Vibration/On",
                    "btnOff": SP + "Vibration/Off"},
                   [call(SP + "Vibration", "VibrationInput", "SetVibrat", False)],
                   [call(SP + "Vibration", "VibrationInput", "SetVibrat", True)]),
            button("Close", (0, -260), (400, TAP), BLUE, "CLOSE",
                   [call("Start", "StartGamePanal", "CloseSetting")])]}]}


def shop_entry(i):
    x = -215 if i % 2 == 0 else 215
    y = 170 if i < 2 else -290
    path = "Start/ShopPanel/Box/Entry %d" % i
    return {
        "name": "Entry %d" % i, "position": [x, y, 0],
        "components": [rect((390, 430)), image("Ui_Panel", [0.22, 0.24, 0.32, 1]),
                       {"type": "SkinButtonUI", "isAviable": i == 0},
                       {"type": "UIButton",
                        "onClick": [call("Start/ShopPanel", "ShoppingSystem", "SelectSkin", i)]}],
        "children": [
            # Child 0: the preview; child 1: the lock overlay with the ad button.
            {"name": "Preview",
             "components": [rect((390, 430)), {"type": "Image", "raycastTarget": False,
                                                "color": [0, 0, 0, 0]}],
             "children": [picture("Skin", (0, 0), (240, 240), "RemoteSkin_0%d" % i),
                          words("Name", (0, 170), (360, 70), "SKIN %d" % (i + 1), 44)]},
            # Below the name, which stays readable on a locked skin.
            {"name": "Lock", "active": i != 0, "position": [0, -45, 0],
             "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                             "sizeDelta": [0, -90]},
                            image("Ui_Panel", [0, 0, 0, 0.7])],
             "children": [
                 picture("Padlock", (0, 75), (150, 150), "Ui_Lock"),
                 {"name": "Unlock", "position": [0, -85, 0],
                  "components": [rect((320, TAP)), image("Ui_RoundRect", ORANGE),
                                 {"type": "UIButton", "onClick": [
                                     call("", "ADS", "ShowRewardedAdGetSkinBtn", i)]}],
                  "children": [label("WATCH AD", 44)]}]}]}


shop = {
    "name": "ShopPanel", "active": False,
    "components": [bleed(), image("Ui_Square", [0, 0, 0, 0.6]), {
        "type": "ShoppingSystem",
        "listOfSkin": ["Start/ShopPanel/Box/Entry %d" % i for i in range(4)],
        "textures": ["RemoteSkin_0%d" % i for i in range(4)],
        "UIButtonList": ["Start/ShopPanel/Box/Entry %d" % i for i in range(4)]}],
    "children": [{
        "name": "Box", "components": [rect((940, 1340)), image("Ui_Panel", PANEL)],
        "children": [words("Title", (0, 540), (800, 110), "SKINS", 72)] +
                    [shop_entry(i) for i in range(4)] +
                    [button("Close", (0, -590), (400, TAP), BLUE, "CLOSE",
                            [call("Start", "StartGamePanal", "CloseShop")])]}]}

start = {
    "name": "Start",
    "components": [{
        "type": "StartGamePanal", "playButton": "Start/Play", "settingButton": "Start/Settings",
        "disableAdButton": "Start/RemoveAds", "shopButton": "Start/ShopButton",
        "settingPanal": "Start/SettingsPanel", "shoppingPanal": "Start/ShopPanel"}],
    "children": [
        plated("Title", (0, 280), (760, 220), "ZAPPER", 150),
        {"name": "Level", "position": [0, 100, 0],
         "components": [rect((420, 110)), image("Ui_RoundRect", PLATE, False)],
         "children": [{"name": "Label", "components": [
             text("LEVEL 1", 64), {"type": "LevelNumberText", "prefix": "LEVEL "}]}]},
        button("Play", (0, -0.25 * H), (480, 170), GREEN, "PLAY",
               [call("Start", "StartGamePanal", "StartGame")], 84),
        button("Settings", (-300, 0.44 * H), (270, TAP), BLUE, "SETTINGS",
               [call("Start", "StartGamePanal", "ShowSetting")], 44),
        button("RemoveAds", (-300, 0.35 * H), (270, TAP), GREY, "NO ADS",
               [call("Start", "StartGamePanal", "BlockAds")], 44),
        button("ShopButton", (279, 0.4 * H), (270, TAP), ORANGE, "SHOP",
               [call("Start", "StartGamePanal", "ShowShop")], 48),
        settings, shop]}

# The clear-room and game-over panels ------------------------------------------
PP = "ClearRoom/PowerProgress/"
clear_room = {
    "name": "ClearRoom", "active": False,
    "components": [{
        "type": "ClearRoomPanal", "background": "ClearRoom/Backdrop",
        "nextButton": "ClearRoom/Next", "winImg": "ClearRoom/WinBanner",
        "powerProcess": "ClearRoom/PowerProgress", "unlockPowerButton": "ClearRoom/Unlock"}],
    "children": [
        backdrop([0.02, 0.05, 0.1, 0.8]),
        {"name": "WinBanner", "position": [0, 0.35 * H, 0],
         "components": [rect((960, 240)), image("Ui_WinBanner", WHITE, False)],
         "children": [plated("Label", (0, 12), (800, 130), "LEVEL CLEARED!", 76)]},
        {"name": "PowerProgress", "position": [0, 60, 0],
         "components": [rect((420, 560)), {
             "type": "PowerProcessUI", "powerImgList": ["Ui_Power_0%d" % i for i in range(4)],
             "powerIcon": PP + "Icon", "fillUp": PP + "Fill", "processTxt": PP + "Percent"}],
         "children": [
             words("Caption", (0, 240), (420, 80), "NEXT POWER", 52),
             picture("Icon", (0, 20), (320, 320), "Ui_Power_00", [0.3, 0.3, 0.35, 0.6]),
             picture("Fill", (0, 20), (320, 320), "Ui_Power_00", fillMethod="Vertical"),
             words("Percent", (0, -220), (420, 110), "33%", 90)]},
        button("Next", (0, -0.25 * H), (480, 170), GREEN, "NEXT",
               [call("", "ADS", "ShowInterstitialNextBtn")], 84),
        {"name": "Unlock", "position": [0, -0.25 * H, 0], "active": False,
         "components": [rect((960, 170))],
         "children": [
             button("GetIt", (-235, 0), (450, 160), ORANGE, "TAKE IT (AD)",
                    [call("", "ADS", "ShowRewardedAdGetItBtn")], 50),
             button("LostIt", (235, 0), (450, 160), GREY, "NO, THANKS",
                    [call("", "ADS", "ShowInterstitialLostItBtn")], 50)]}]}

game_over = {
    "name": "GameOver", "active": False,
    "components": [{
        "type": "GameOverPanal", "background": "GameOver/Backdrop",
        "retryButton": "GameOver/Retry", "skipButton": "GameOver/Skip",
        "loseImg": "GameOver/LoseBanner"}],
    "children": [
        backdrop([0.12, 0.02, 0.02, 0.8]),
        {"name": "LoseBanner", "position": [0, 0.3 * H, 0],
         "components": [rect((960, 240)), image("Ui_LoseBanner", WHITE, False)],
         "children": [plated("Label", (0, 12), (860, 130), "YOU WERE CAUGHT!", 72)]},
        button("Retry", (0, -0.26 * H), (480, 170), GREEN, "RETRY",
               [call("", "ADS", "ShowInterstitialRetryBtn")], 84),
        button("Skip", (0, -0.11 * H), (480, 150), ORANGE, "SKIP (AD)",
               [call("", "ADS", "ShowRewardedAdSkipBtn")], 60)]}

internet = {
    "name": "Internet", "active": False,
    "components": [bleed(), image("Ui_Square", [0.05, 0.05, 0.08, 0.92])],
    "children": [
        picture("Icon", (0, 150), (260, 260), "Ui_NoInternet"),
        words("Message", (0, -110), (940, 220),
              "No internet connection.\nConnect to keep playing.", 56)]}

canvas = {
    "name": "Canvas",
    "components": [
        {"type": "Canvas", "referenceResolution": [1080, 1920], "screenMatchMode": "Expand",
         "fitSafeArea": True},
        {"type": "RectTransform"},
        {"type": "UIController", "canvas": "", "startGamePanal": "Start",
         "gameOverPanal": "GameOver", "clearRoomPanal": "ClearRoom",
         "enterBossLevelPanal": "InPlay", "internetRequiredPanel": "Internet"},
        {"type": "ADS"}],
    # Later children draw on top and take taps first.
    "children": [in_play, start, clear_room, game_over, internet]}

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "..", "templates", "Canvas.json")
with open(out, "w") as f:
    json.dump(canvas, f, indent=1)
    f.write("\n")
