#!/usr/bin/env python3
"""Writes the game's levels: one trick each, easiest first, in three worlds.

Each level is a template under content/levels/game/ with its question on the screen, a text
hint and the level-complete step; its solution script (and the same script with the first
gesture changed, which must not solve it) goes to content/levels/game/solutions.json. The
script also writes the level and world rows of the game sheet, the level art atlas, the
catalogue entries and the level texts of the localization sheet. Run it from anywhere:
    python3 tools/make_levels.py
"""
import copy
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CONTENT = os.path.join(ROOT, "content")


def ref(obj, comp):
    return {"object": obj, "component": comp}


# Level objects drawn from the vector art of content/art (tools/make_art.py): the art's file and
# the scale it is drawn at. The other names are shapes of the level atlas (ART below).
VECTOR_ART = {
    "Cloud": ("cloud", 1), "Sun": ("sun", 1), "Moon": ("moon", 1),
    "StarBig": ("star", 1), "StarSmall": ("star", 0.55), "Dot": ("star", 0.3),
    "Cat": ("cat", 1), "Bush": ("bush", 1), "Balloon": ("balloon", 1), "Pump": ("pump", 1), "Rocket": ("rocket", 1),
    "Tree": ("tree", 1), "Apple": ("apple", 1), "Key": ("key", 1), "Lock": ("lock", 1),
    "Bowl": ("bowl", 1), "Fish": ("fish", 1), "Door": ("door", 1), "Ball": ("ball", 1),
    "Basket": ("basket", 1), "Gift": ("gift", 1), "Feather": ("feather", 1), "Weight": ("weight", 1),
    "Spider": ("spider", 1), "Machine": ("machine", 1), "MachineLight": ("machine_light", 1),
    # Drawn by the lever level's skeleton, not by a sprite of their own.
    "MachineLever": ("machine_lever", 1), "MachineNeedle": ("machine_needle", 1),
}


def art_address_of(file):
    return "Art_" + file.title().replace("_", "")


def art_address(art):
    """The catalogue address of a level picture: a vector art file's own entry, else the atlas."""
    if art in VECTOR_ART:
        return art_address_of(VECTOR_ART[art][0])
    return "LevelArt[%s]" % art


def sprite(name, pos, art, order=0, scale=None, color=None, extra=None, children=None, active=True):
    node = {"name": name, "transform": {"position": list(pos)},
            "components": [{"type": "engine.SpriteRenderer",
                            "fields": {"sprite": art_address(art), "sortingOrder": order}}]}
    if color:
        node["components"][0]["fields"]["color"] = color
    drawn = VECTOR_ART.get(art, (None, 1))[1]
    if drawn != 1:
        scale = [c * drawn for c in (scale or (1, 1, 1))[:2]] + [(scale or (1, 1, 1))[2]]
    if scale:
        node["transform"]["scale"] = list(scale)
    if extra:
        node["components"] += extra
    if children:
        node["children"] = children
    if not active:
        node["active"] = False
    return node


def area(name, pos, size):
    return {"name": name, "transform": {"position": list(pos)},
            "components": [{"type": "VisualFlow.BoxArea", "fields": {"size": list(size)}}]}


def draggable(name, pos, art, size=(1.2, 1.2), order=2, lock=None):
    drag = {"type": "VisualFlow.Draggable"}
    if lock:
        drag["fields"] = {lock: True}
    # The grip is a little in front of the piece, so a finger picks the piece before the area
    # it lies in.
    grip = {"name": "Grip", "transform": {"position": [0, 0, -0.1]},
            "components": [{"type": "engine.BoxCollider2D", "fields": {"size": list(size)}}]}
    return sprite(name, pos, art, order=order, extra=[{"type": "engine.Selectable"}, drag],
                  children=[grip])


def canvas(name, children, order=10):
    return {"name": name,
            "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
            "components": [
                {"type": "engine.Canvas", "fields": {"sortingOrder": order}},
                {"type": "engine.CanvasScaler",
                 "fields": {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
                            "matchWidthOrHeight": 0.5}},
                {"type": "engine.GraphicRaycaster"}],
            "children": children}


def label(name, anchor, size, text_id, font, text="", color="#FFFFFF"):
    return {"name": name,
            "rectTransform": {"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": list(size)},
            "components": [
                {"type": "engine.Label",
                 "fields": {"text": text, "fontSize": font, "color": color, "raycastTarget": False}},
                {"type": "Rook.Localization.TextLocalizer",
                 "fields": {"id": text_id}}]}


def wire_label_localizers(node, path):
    """Points each TextLocalizer at the label on its own object."""
    here = path + "/" + node["name"] if path else node["name"]
    for comp in node.get("components", []):
        if comp["type"] == "Rook.Localization.TextLocalizer":
            comp["fields"]["textComponent"] = ref(here, "engine.Label")
    for child in node.get("children", []):
        wire_label_localizers(child, here)


def answer_button(parent, name, anchor, text, correct):
    path = parent + "/" + name
    return {"name": name,
            "rectTransform": {"anchorMin": list(anchor), "anchorMax": list(anchor), "sizeDelta": [260, 150]},
            "components": [
                {"type": "engine.Image", "fields": {"color": "#3399FF"}},
                {"type": "engine.Button"},
                {"type": "VisualFlow.Answer", "fields": {"answerBtn": path, "correct": correct}}],
            "children": [
                {"name": "Label", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "engine.Label",
                                 "fields": {"text": text, "fontSize": 56, "raycastTarget": False}}]}]}


def popup(name, color, text):
    return {"name": name,
            "rectTransform": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5],
                              "sizeDelta": [760, 200], "scale": [0, 0, 0]},
            "components": [{"type": "engine.Image", "fields": {"color": color, "raycastTarget": False}}],
            "children": [
                {"name": "Label", "rectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                 "components": [{"type": "engine.Label",
                                 "fields": {"text": text, "fontSize": 52, "raycastTarget": False}}]}]}


def level(address, background, objects, steps):
    """Wraps a level's objects and mechanic steps: timeline, player, hint, question, win step."""
    first = steps[0]
    script_children = steps + [{"name": "Solved", "components": [{"type": "Game.LevelComplete"}]}]
    first_type = first["components"][-1]["type"]
    root = {
        "name": "Level",
        "components": [
            {"type": "VisualFlow.Timeline",
             "fields": {"startingAction": ref("Level/Script", "VisualFlow.Sequence")}},
            {"type": "Game.LevelPlayer", "fields": {"timeline": ref("Level", "VisualFlow.Timeline")}},
            {"type": "Game.HintPlayer",
             "fields": {"hints": [ref("Level/Hints/Text", "VisualFlow.ShowTextHint")]}}],
        "children": [sprite("Backdrop", (0, 0, 2), background, order=-10)] + SCENERY[background] + objects + [
            {"name": "Script", "components": [{"type": "VisualFlow.Sequence"}],
             "children": script_children},
            {"name": "Hints", "children": [
                {"name": "Text", "components": [
                    {"type": "VisualFlow.ShowTextHint",
                     "fields": {"hintTextId": "Hint_" + address,
                                "hintedAction": ref("Level/Script/" + first["name"], first_type)}}]}]},
            canvas("Question", [label("Text", (0.5, 0.86), (980, 220), "Question_" + address, 60,
                                      color=QUESTION_COLOR[background])], order=8)]}
    wire_label_localizers(root, "")
    return {"root": root}


# What stands on each backdrop behind the level's objects, clear of the question and the buttons.
SCENERY = {
    "Sky": [sprite("CloudLeft", (-3.2, 4.6, 1.9), "Cloud", order=-9),
            sprite("CloudRight", (3.4, -3.2, 1.9), "Cloud", order=-9)],
    "Meadow": [sprite("Sun", (3.6, 5.0, 1.9), "Sun", order=-9)],
    "Dusk": [sprite("Sun", (-3.6, 4.6, 1.9), "Sun", order=-9, color="#FFB870")],
    "Night": [sprite("Moon", (3.6, 5.0, 1.9), "Moon", order=-9)],
}

# The question's colour on each backdrop: dark on the bright ones, white at night.
QUESTION_COLOR = {"Sky": "#1D3557", "Meadow": "#1D3557", "Dusk": "#5C2E0E", "Night": "#FFFFFF"}


def step(name, type_, fields=None, pos=None, comps_before=None, children=None):
    node = {"name": name, "components": (comps_before or []) + [{"type": type_, "fields": fields or {}}]}
    if pos is not None:
        node["transform"] = {"position": list(pos)}
    if children:
        node["children"] = children
    return node


# --- the art: one atlas of bright, simple shapes -------------------------------------------

def circle(name, d, color):
    return {"name": name, "shape": "ellipse", "size": [d, d], "color": color}


def star_points(r_out, r_in, n=5):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi / 2 + i * math.pi / n
        pts.append([round(r * math.cos(a), 3), round(r * math.sin(a), 3)])
    return pts


ART = [
    {"name": "Sky", "shape": "rectangle", "size": [12, 20], "color": "#BFE9FF"},
    {"name": "Meadow", "shape": "rectangle", "size": [12, 20], "color": "#C8F2C2"},
    {"name": "Dusk", "shape": "rectangle", "size": [12, 20], "color": "#FFE0B2"},
    {"name": "Night", "shape": "rectangle", "size": [12, 20], "color": "#3A3F7A"},
    {"name": "StarBig", "shape": "polygon", "points": star_points(1.0, 0.42), "color": "#FFC93C"},
    {"name": "StarSmall", "shape": "polygon", "points": star_points(0.55, 0.23), "color": "#FFC93C"},
    {"name": "Cat", "shape": "roundedRectangle", "size": [2.2, 1.4], "radius": 0.6, "color": "#FF9F43"},
    {"name": "CatEar", "shape": "polygon", "points": [[-0.3, 0], [0.3, 0], [0, 0.5]], "color": "#FF9F43"},
    {"name": "Eye", "shape": "ellipse", "size": [0.28, 0.12], "color": "#3B3B58"},
    {"name": "Balloon", "shape": "ellipse", "size": [1.2, 1.5], "color": "#FF5E78"},
    {"name": "Pump", "shape": "roundedRectangle", "size": [0.8, 1.6], "radius": 0.15, "color": "#5C6BC0"},
    {"name": "Rocket", "shape": "polygon",
     "points": [[0, 1.0], [0.4, 0.3], [0.4, -0.7], [0.7, -1.0], [-0.7, -1.0], [-0.4, -0.7], [-0.4, 0.3]],
     "color": "#EF5350"},
    {"name": "Tree", "shape": "ellipse", "size": [3.6, 3.0], "color": "#43A047"},
    {"name": "Trunk", "shape": "rectangle", "size": [0.6, 2.4], "color": "#8D6E63"},
    circle("Apple", 0.8, "#E53935"),
    {"name": "Key", "shape": "polygon",
     "points": [[-0.45, -0.15], [0.1, -0.15], [0.1, -0.35], [0.25, -0.35], [0.25, -0.15], [0.45, -0.15],
                [0.45, 0.15], [-0.45, 0.15]], "color": "#F2C230"},
    {"name": "Lock", "shape": "roundedRectangle", "size": [1.2, 1.2], "radius": 0.2, "color": "#78909C"},
    {"name": "Bowl", "shape": "ellipse", "size": [3.0, 2.4], "color": "#81D4FA"},
    {"name": "Fish", "shape": "polygon", "points": [[0.6, 0], [0.1, 0.35], [-0.3, 0.1], [-0.6, 0.35],
                                                    [-0.6, -0.35], [-0.3, -0.1], [0.1, -0.35]],
     "color": "#FF7043"},
    {"name": "Door", "shape": "roundedRectangle", "size": [1.6, 2.8], "radius": 0.1, "color": "#A1887F"},
    {"name": "Frame", "shape": "rectangle", "size": [1.8, 3.0], "color": "#4E342E"},
    circle("Ball", 1.0, "#E8533A"),
    {"name": "Basket", "shape": "polygon", "points": [[-0.9, 0.5], [0.9, 0.5], [0.6, -0.5], [-0.6, -0.5]],
     "color": "#C28E5C"},
    circle("Bush", 1.6, "#2E7D32"),
    circle("Dot", 0.5, "#FFFFFF"),
    {"name": "Window", "shape": "roundedRectangle", "size": [3.4, 3.4], "radius": 0.2, "color": "#E3F2FD"},
    {"name": "Gift", "shape": "roundedRectangle", "size": [1.4, 1.2], "radius": 0.1, "color": "#AB47BC"},
    {"name": "Feather", "shape": "ellipse", "size": [0.5, 1.6], "color": "#FFFFFF"},
    {"name": "Weight", "shape": "polygon", "points": [[-0.8, -0.6], [0.8, -0.6], [0.5, 0.6], [-0.5, 0.6]],
     "color": "#546E7A"},
    {"name": "Spider", "shape": "ellipse", "size": [1.3, 1.0], "color": "#3B3B58"},
    {"name": "Leg", "shape": "rectangle", "size": [1.1, 0.1], "color": "#3B3B58"},
]


ART = [a for a in ART if a["name"] not in VECTOR_ART and a["name"] not in ("CatEar", "Eye", "Trunk", "Leg")]


def make_levels():
    L = {}
    T = {}  # address -> (question, hint, win)
    S = {}  # address -> {"solution": [...], "wrong": [...]}

    # 1. Tap an area.
    L["L1"] = level("L1", "Sky", [
        sprite("Small1", (-1.8, 1.5, 0), "StarSmall"),
        sprite("Big", (1.2, -0.2, 0), "StarBig", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1.8, 1.8]}}]),
        sprite("Small2", (-1.2, -2.2, 0), "StarSmall"),
    ], [step("TapTheBiggestStar", "VisualFlow.TapArea", {"target": "Level/Big"})])
    T["L1"] = ("Tap the biggest star.", "The biggest one is on the right.", "Bright idea!")
    S["L1"] = {"solution": [{"tap": "Big"}], "wrong": [{"tap": "Small1"}]}

    # 2. Hold: the balloon is the one bone of its skeleton (BALLOON_SKELETON), which the "inflate"
    # animation scales up while the pump is held.
    L["L2"] = level("L2", "Meadow", [
        {"name": "Balloon", "transform": {"position": [0, BALLOON_KNOT, 0]},
         "components": [
             {"type": "engine.SkeletonAnimation", "fields": {"skeletonDataAsset": "Skeleton_Balloon"}},
             {"type": "engine.SkeletonRenderer", "fields": {"sortingOrder": 0}}]},
        sprite("Pump", (0, -2, 0), "Pump", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1, 1.8]}}]),
    ], [step("HoldThePump", "VisualFlow.HoldToPlaySpineAnimation",
             {"targetArea": "Level/Pump", "skeletonAnimation": ref("Level/Balloon", "engine.SkeletonAnimation"),
              "animation": "inflate", "track": 0, "completeAnimDuration": 1.0})])
    T["L2"] = ("Blow up the balloon.", "Hold the pump down for a while.", "Pop-ular choice!")
    S["L2"] = {"solution": [{"hold": "Pump", "seconds": 1.5}], "wrong": [{"tap": "Pump"}]}

    # 3. Swipe.
    L["L3"] = level("L3", "Sky", [
        sprite("Rocket", (0, -1.8, 0), "Rocket", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1.4, 2]}}]),
    ], [step("LaunchTheRocket", "VisualFlow.Swipe", {"startingArea": "Level/Rocket", "direction": "Up"})])
    T["L3"] = ("Send the rocket to the moon.", "Swipe up from the rocket.", "To the moon and back!")
    S["L3"] = {"solution": [{"swipe": "Rocket", "direction": "Up"}],
               "wrong": [{"swipe": "Rocket", "direction": "Down"}]}

    # 4. Tap anywhere: every tap counts, the gameplay screen's buttons too.
    L["L4"] = level("L4", "Night", [
        sprite("Cat", (0, -0.5, 0), "Cat"),
    ], [step("WakeTheCat", "VisualFlow.TapScreen")])
    T["L4"] = ("The cat is asleep. Wake it up!", "Tap anywhere on the screen.", "Good morning, kitty!")
    S["L4"] = {"solution": [{"tap": "Level"}], "wrong": [{"swipe": "Cat", "direction": "Left"}]}

    # 5. Shake.
    L["L5"] = level("L5", "Meadow", [
        sprite("Tree", (0, 0.6, 0), "Tree"),
        sprite("Apple", (0.6, 0.3, -0.1), "Apple", order=1),
    ], [step("ShakeTheTree", "VisualFlow.ShakeDevice", {"accelerationMagnitude": 2.0})])
    T["L5"] = ("The apple won't fall. Get it down!", "Shake your phone.", "An apple a day!")
    S["L5"] = {"solution": [{"shake": True}], "wrong": [{"tap": "Apple"}]}

    # 6. Drag in.
    key = draggable("Key", (0, -2.2, 0), "Key", size=(1.2, 0.8))
    L["L6"] = level("L6", "Dusk", [
        sprite("Lock", (0, 1.2, 0), "Lock", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1.2, 1.2]}}]),
        sprite("Bush", (-1.8, -0.4, 0), "Bush"),
        key,
    ], [step("PutTheKeyInTheLock", "VisualFlow.DragIn",
             {"targetArea": "Level/Lock", "selectable": "Level/Key", "dragTranslate": "Level/Key",
              "checkTargetOnFingerUp": True})])
    T["L6"] = ("Open the lock.", "Drag the key into the lock.", "Unlocked!")
    S["L6"] = {"solution": [{"drag": "Key", "onto": "Lock"}], "wrong": [{"drag": "Key", "onto": "Bush"}]}

    # 7. Drag out.
    L["L7"] = level("L7", "Sky", [
        sprite("Bowl", (0, 0, 0), "Bowl", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [2.6, 2.0]}}]),
        draggable("Fish", (0, 0, 0), "Fish"),
        area("Sea", (0, -3, 0), (4, 1)),
    ], [step("FreeTheFish", "VisualFlow.DragOut",
             {"escapeArea": "Level/Bowl", "selectable": "Level/Fish", "dragTranslate": "Level/Fish",
              "checkTargetOnFingerUp": True})])
    T["L7"] = ("The fish wants to be free.", "Drag the fish out of the bowl.", "Swim away, little fish!")
    S["L7"] = {"solution": [{"drag": "Fish", "onto": "Sea"}], "wrong": [{"drag": "Fish", "onto": "Bowl"}]}

    # 8. Drag along an axis.
    L["L8"] = level("L8", "Dusk", [
        sprite("Frame", (0, -0.5, 0.2), "Frame"),
        draggable("Door", (0, -0.5, 0), "Door", size=(1.6, 2.8), lock="LockY"),
        area("Open", (2.2, -0.5, 0), (1.2, 3)),
        area("Above", (0, 2.5, 0), (1.2, 1)),
    ], [step("SlideTheDoor", "VisualFlow.DragLockAxis",
             {"targetArea": "Level/Open", "selectable": "Level/Door", "dragTranslate": "Level/Door",
              "orientation": "Horizontal", "checkTargetOnFingerUp": True})])
    T["L8"] = ("Get through the door.", "The door slides sideways.", "Open sesame!")
    S["L8"] = {"solution": [{"drag": "Door", "onto": "Open"}], "wrong": [{"drag": "Door", "onto": "Above"}]}

    # 9. Drag onto a place.
    L["L9"] = level("L9", "Meadow", [
        sprite("Basket", (0, 2.4, 0), "Basket", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1.4, 1.2]}}]),
        sprite("Ball", (1.6, -2, 0), "Ball", order=1),
        area("Grass", (-1.8, 0, 0), (1, 1)),
    ], [step("CarryTheBall", "VisualFlow.DragToWorld",
             {"targetTransform": "Level/Ball", "selectable": "Level/Script/CarryTheBall",
              "headerGraphic": "Level/Script/CarryTheBall/Header", "targetArea": "Level/Basket"},
             pos=(1.6, -2, 0),
             comps_before=[{"type": "engine.BoxCollider2D", "fields": {"size": [1, 1]}},
                           {"type": "engine.Selectable"}, {"type": "VisualFlow.Draggable"}],
             children=[{"name": "Header", "components": [
                 {"type": "engine.SpriteRenderer", "fields": {"sprite": art_address("Ball"), "color": "#FFFFFFC0", "sortingOrder": 3}},
                 {"type": "VisualFlow.SpriteHeader",
                  "fields": {"spriteRenderer": ref("Level/Script/CarryTheBall/Header", "engine.SpriteRenderer")}}]}])])
    T["L9"] = ("Put the ball away.", "The ball goes in the basket.", "Nothing but net!")
    S["L9"] = {"solution": [{"drag": "Script/CarryTheBall", "onto": "Basket"}],
               "wrong": [{"drag": "Script/CarryTheBall", "onto": "Grass"}]}

    # 10. Scan.
    L["L10"] = level("L10", "Night", [
        # Faint in the dark room, so a player looks for it with the magnifier.
        sprite("Hidden", (1.5, 1.6, 0), "Key", color="#FFFFFF38", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1, 1]}}]),
        # A plain spot for the wrong script: an area there would take the scanner's pick-up.
        {"name": "Corner", "transform": {"position": [-1.5, 1.6, 0]}},
    ], [step("ScanForTheKey", "VisualFlow.Scan",
             {"target": "Level/Hidden", "scannerTemplate": "Scan_Scanner", "scannerStartingPosition": [0, 0, 0]},
             pos=(0, -2, 0))])
    T["L10"] = ("It's dark. Find the lost key.", "Move the magnifier around the top of the room.", "Found it!")
    S["L10"] = {"solution": [{"drag": "Script/ScanForTheKey/Scan_Scanner", "onto": "Hidden"}],
                "wrong": [{"drag": "Script/ScanForTheKey/Scan_Scanner", "onto": "Corner"}]}

    # 11. Scrub an animation: the machine's lever and its gauge's needle are bones of one skeleton
    # (LEVER_SKELETON), so dragging the knob down turns both; when the lever is down the light
    # comes on.
    mx, my = MACHINE
    k = MACHINE_SCALE
    hinge = (mx + k * LEVER_HINGE[0], my + k * LEVER_HINGE[1])
    knob_up, knob_down = lever_knob(LEVER_UP), lever_knob(LEVER_UP + LEVER_SWING)
    L["L11"] = level("L11", "Dusk", [
        sprite("Machine", (mx, my, 0), "Machine", scale=(k, k, 1), children=[
            {"name": "Mechanism", "transform": {"position": [0, 0, -0.01]},
             "components": [
                 {"type": "engine.SkeletonAnimation", "fields": {"skeletonDataAsset": "Skeleton_Lever"}},
                 {"type": "engine.SkeletonRenderer", "fields": {"sortingOrder": 1}}]},
            sprite("LightOn", (LIGHT[0], LIGHT[1], -0.02), "MachineLight", order=2, active=False)]),
        area("Top", (round(hinge[0] + k * knob_up[0], 3), round(hinge[1] + k * knob_up[1], 3), 0), (1.2, 1)),
        area("Bottom", (round(hinge[0] + k * knob_down[0], 3), round(hinge[1] + k * knob_down[1], 3), 0), (1.2, 1)),
    ], [step("PullTheLever", "VisualFlow.DragSpineAnim",
             {"startArea": "Level/Top", "endArea": "Level/Bottom", "orientation": "Vertical", "animation": "pull",
              "skeletonAnimation": ref("Level/Machine/Mechanism", "engine.SkeletonAnimation")}),
        step("LightUp", "VisualFlow.SetActiveSceneObject", {"go": "Level/Machine/LightOn", "active": True})])
    T["L11"] = ("Turn the machine on.", "Pull the lever all the way down.", "It's alive!")
    S["L11"] = {"solution": [{"drag": "Top", "onto": "Bottom"}], "wrong": [{"drag": "Bottom", "onto": "Top"}]}

    # 12. Draw through points.
    dots = []
    for name, pos in (("Left", (-1.5, -1, 0)), ("Top", (0, 1.5, 0)), ("Right", (1.5, -1, 0))):
        dots.append(sprite(name, pos, "Dot", order=1))
    L["L12"] = level("L12", "Night", [], [
        step("ConnectTheDots", "VisualFlow.Draw",
             {"lineWidth": 0.12, "checkBoxSize": [0.6, 0.6, 1], "pointRoot": "Level/Script/ConnectTheDots/Points"},
             comps_before=[{"type": "engine.LineRenderer"}],
             children=[{"name": "Points", "children": dots}])])
    T["L12"] = ("Draw a roof over the stars.", "Join the three dots in one line.", "What a view!")
    S["L12"] = {"solution": [{"draw": ["Script/ConnectTheDots/Points/Left", "Script/ConnectTheDots/Points/Top",
                                       "Script/ConnectTheDots/Points/Right"]}],
                "wrong": [{"draw": ["Script/ConnectTheDots/Points/Left"]}]}

    # 13. Erase a mask: built on the stain level's eraser.
    erase = json.load(open(os.path.join(CONTENT, "levels", "erase_stain.json")))["root"]
    by_name = {c["name"]: c for c in erase["children"]}
    rub = by_name["Script"]["children"][0]
    L["L13"] = level("L13", "Sky", [
        by_name["Eraser"], sprite("Window", (0, 0, 0.6), "Window", order=-1), by_name["Stain"], by_name["Brush"],
    ], [rub])
    T["L13"] = ("The window is dirty. Clean it!", "Rub the stain, but mind the eye.", "Squeaky clean!")
    S["L13"] = {"solution": [{"rub": ["Script/RubTheStainAway/Points/A", "Script/RubTheStainAway/Points/B"]}],
                "wrong": [{"rub": ["Script/RubTheStainAway/Points/A"]}]}

    # 14. Scratch away.
    scratch = json.load(open(os.path.join(CONTENT, "levels", "scratch_card.json")))["root"]
    by_name = {c["name"]: c for c in scratch["children"]}
    prize = sprite("Prize", (0, 0, 0.5), "Gift")
    L["L14"] = level("L14", "Meadow", [prize, by_name["Cover"]], by_name["Script"]["children"])
    T["L14"] = ("What's under the cover?", "Scratch the grey card away.", "A present for you!")
    S["L14"] = {"solution": [{"scratch": "Cover", "size": [2.6, 2.6]}],
                "wrong": [{"scratch": "Cover", "size": [0.4, 0.4]}]}

    # 15. Choose the right answer.
    base = "Level/Script/WhichIsHeavier"
    L["L15"] = level("L15", "Dusk", [
        sprite("Feather", (-1.4, 0.4, 0), "Feather"), sprite("Weight", (1.4, 0.2, 0), "Weight"),
    ], [step("WhichIsHeavier", "VisualFlow.MakeChoice",
             {"wrongAnswerPopup": base + "/Canvas/TryAgain", "noProvePopup": base + "/Canvas/NotYet"},
             children=[canvas("Canvas", [
                 answer_button(base + "/Canvas", "Feathers", (0.2, 0.2), "Feathers", False),
                 answer_button(base + "/Canvas", "Iron", (0.5, 0.2), "Iron", False),
                 answer_button(base + "/Canvas", "Same", (0.8, 0.2), "Same", True),
                 popup("TryAgain", "#D9443BF0", "Not quite. Think again!"),
                 popup("NotYet", "#5A6170F0", "Not yet!")])])])
    T["L15"] = ("Which is heavier: a kilo of feathers or a kilo of iron?", "Read the question again.",
                "A kilo is a kilo!")
    S["L15"] = {"solution": [{"answer": 2}], "wrong": [{"answer": 1}]}

    # 16. Count.
    base = "Level/Script/HowManyLegs"
    L["L16"] = level("L16", "Sky", [sprite("Spider", (0, 0, 0), "Spider")], [
        step("HowManyLegs", "VisualFlow.CountsNumber",
             {"wrongAnswerPopup": base + "/Canvas/TryAgain", "noProvePopup": base + "/Canvas/NotYet"},
             children=[canvas("Canvas", [
                 answer_button(base + "/Canvas", "Six", (0.2, 0.2), "6", False),
                 answer_button(base + "/Canvas", "Eight", (0.5, 0.2), "8", True),
                 answer_button(base + "/Canvas", "Ten", (0.8, 0.2), "10", False),
                 popup("TryAgain", "#D9443BF0", "Count again!"),
                 popup("NotYet", "#5A6170F0", "Not yet!")])])])
    T["L16"] = ("How many legs does the spider have?", "Count both sides.", "Eight it is!")
    S["L16"] = {"solution": [{"answer": 1}], "wrong": [{"answer": 0}]}

    # 18. Two tricks in a row: the key into the lock, then a count whose answers wait for the lock;
    # its one hint is a path from the key to the lock.
    base = "Level/Script/HowManyLegs"
    key = sprite("Key", (0, -2, 0), "Key", order=2, extra=[
        {"type": "engine.BoxCollider2D", "fields": {"size": [1, 1]}},
        {"type": "engine.Selectable"}, {"type": "VisualFlow.Draggable"}], children=[
        {"name": "Header", "transform": {"position": [0, 0, 0.05], "scale": [1.6, 1.6, 1]},
         "components": [
             {"type": "engine.SpriteRenderer", "fields": {"sprite": "Drag_HighlightGlow", "sortingOrder": 1}},
             {"type": "VisualFlow.SpriteHeader",
              "fields": {"spriteRenderer": ref("Level/Key/Header", "engine.SpriteRenderer")}}]}])
    L["L18"] = level("L18", "Meadow", [
        sprite("Lock", (0, 1.5, 0), "Lock", extra=[{"type": "VisualFlow.BoxArea", "fields": {"size": [1.2, 1.2]}}]),
        sprite("Spider", (-2.6, 3.6, 0.1), "Spider", scale=(0.85, 0.85, 1)),
        key,
    ], [step("PutTheKeyInTheLock", "VisualFlow.DragIn",
             {"targetArea": "Level/Lock", "selectable": "Level/Key", "dragTranslate": "Level/Key",
              "headerGraphic": "Level/Key/Header", "checkTargetOnFingerUp": True, "checkFx": True}),
        step("HowManyLegs", "VisualFlow.MakeChoice",
             {"wrongAnswerPopup": base + "/Canvas/TryAgain", "noProvePopup": base + "/Canvas/LockFirst"},
             children=[canvas("Canvas", [
                 answer_button(base + "/Canvas", "Six", (0.3, 0.15), "6", False),
                 answer_button(base + "/Canvas", "Eight", (0.7, 0.15), "8", True),
                 popup("TryAgain", "#D9443BF0", "Not quite. Count again!"),
                 popup("LockFirst", "#5A6170F0", "Open the lock first")])])])
    path_hint(L["L18"]["root"], "PutTheKeyInTheLock", (0, -2, -0.1))
    T["L18"] = ("Open the lock, then count the spider's legs.", "Drag the key into the lock.",
                "Unlocked, and eight legs it is!")
    S["L18"] = {"solution": [{"drag": "Key", "onto": "Lock"}, {"answer": 1}],
                "wrong": [{"drag": "Key", "onto": "Hints/Pointer"}, {"answer": 1}]}
    return L, T, S


def path_hint(root, hinted, start):
    """Gives a level a pointer that shows the way of its drag as its one hint, in place of the text."""
    hints = next(c for c in root["children"] if c["name"] == "Hints")
    hints["children"] = [
        {"name": "Pointer", "transform": {"position": list(start)},
         "components": [
             {"type": "engine.SkeletonAnimation"},
             {"type": "engine.SpriteRenderer", "fields": {"sprite": "Level_Pointer", "sortingOrder": 5}},
             {"type": "VisualFlow.SpineHintGraphic", "fields": {"skeletonAnimation": "Level/Hints/Pointer"}}]},
        {"name": "ShowTheWay",
         "components": [{"type": "VisualFlow.ShowHintPath",
                         "fields": {"hintedAction": "Level/Script/" + hinted, "hintGraphic": "Level/Hints/Pointer",
                                    "moveDuration": 1.0}}]}]
    player = next(c for c in root["components"] if c["type"] == "Game.HintPlayer")
    player["fields"]["hints"] = [ref("Level/Hints/ShowTheWay", "VisualFlow.ShowHintPath")]


# The lever level's machine: its centre in world units and the scale it is drawn at; the lever's
# hinge, the gauge and the light on top are offsets from its centre at scale 1 (where
# tools/make_art.py draws them on the machine's picture, 1/80 of a unit to its pixel).
MACHINE = (-1.0, -0.6)
MACHINE_SCALE = 1.3
LEVER_HINGE = (1.75, -0.275)
LIGHT = (-1.0, 1.4)
GAUGE = (0.55, 0.0)
LEVER_LENGTH = 1.67   # hinge to knob
LEVER_UP = -30        # the lever's rest angle, counter-clockwise from straight up
LEVER_SWING = -120    # how far pulling it down turns it
NEEDLE_REST, NEEDLE_SWING = 60, -120


def lever_knob(angle):
    import math
    a = math.radians(angle)
    return (round(-LEVER_LENGTH * math.sin(a), 3), round(LEVER_LENGTH * math.cos(a), 3))


# The balloon of the hold level: its knot stays where the Balloon object stands while it grows
# from BALLOON_SIZES[0] to BALLOON_SIZES[1] of its picture (3.2 units high, its knot at the bottom).
BALLOON_KNOT = -1.0
BALLOON_SIZES = (0.4, 0.9)
BALLOON_HALF = 1.6
BALLOON_SKELETON = {
    "name": "balloon",
    "bones": [{"name": "root"},
              {"name": "balloon", "parent": "root", "y": BALLOON_HALF * BALLOON_SIZES[0],
               "scaleX": BALLOON_SIZES[0], "scaleY": BALLOON_SIZES[0]}],
    "slots": [{"name": "balloon", "bone": "balloon", "attachment": "balloon"}],
    "skins": [{"name": "default", "attachments": [{"slot": "balloon", "name": "balloon", "sprite": "Art_Balloon"}]}],
    "animations": [{"name": "inflate", "duration": 1.0, "bones": {"balloon": {
        "translate": [{"time": 0, "y": 0}, {"time": 1, "y": round(BALLOON_HALF * (BALLOON_SIZES[1] - BALLOON_SIZES[0]), 3)}],
        "scale": [{"time": 0, "x": 1, "y": 1},
                  {"time": 1, "x": round(BALLOON_SIZES[1] / BALLOON_SIZES[0], 4),
                   "y": round(BALLOON_SIZES[1] / BALLOON_SIZES[0], 4)}]}}}],
}

LEVER_SKELETON = {
    "name": "lever",
    "bones": [{"name": "root"},
              {"name": "needle", "parent": "root", "x": GAUGE[0], "y": GAUGE[1], "rotation": NEEDLE_REST},
              {"name": "lever", "parent": "root", "x": LEVER_HINGE[0], "y": LEVER_HINGE[1], "rotation": LEVER_UP}],
    "slots": [{"name": "needle", "bone": "needle", "attachment": "needle"},
              {"name": "lever", "bone": "lever", "attachment": "lever"}],
    "skins": [{"name": "default", "attachments": [
        {"slot": "needle", "name": "needle", "sprite": "Art_MachineNeedle"},
        {"slot": "lever", "name": "lever", "sprite": "Art_MachineLever"}]}],
    "animations": [{"name": "pull", "duration": 1.0, "bones": {
        "lever": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": LEVER_SWING}]},
        "needle": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": NEEDLE_SWING}]}}}],
}

# A map cell has six level slots. Every world but the last fills its cell: slots left over are
# numbered on past the game's last level, which only makes sense after it, in the last world.
WORLDS = [("World1", 6), ("World2", 6), ("World3", 5)]


def write_json(path, data, indent=1):
    with open(path, "w") as f:
        json.dump(data, f, indent=indent)
        f.write("\n")


def main():
    levels, texts, solutions = make_levels()
    out = os.path.join(CONTENT, "levels", "game")
    os.makedirs(out, exist_ok=True)
    for address, data in levels.items():
        write_json(os.path.join(out, "level_%02d.json" % int(address[1:])), data)
    write_json(os.path.join(out, "solutions.json"), solutions)
    write_json(os.path.join(CONTENT, "sprites", "level_art.json"), {"pixelsPerUnit": 100, "sprites": ART})

    # The catalogue: the level entries replace the old ones, in place.
    cat_path = os.path.join(CONTENT, "catalog.json")
    cat = json.load(open(cat_path))
    entries = [e for e in cat["assets"] if e.get("address") not in levels and
               not e.get("file", "").startswith(("levels/game/", "levels/odd_one"))]
    entries = [e for e in entries if e.get("address") not in ("LevelArt", "LevelSolutions", "Skeleton_Balloon",
                                                              "Skeleton_Lever")]
    new = [{"address": a, "type": "template", "file": "levels/game/level_%02d.json" % int(a[1:])} for a in levels]
    files = sorted({f for f, _ in VECTOR_ART.values()})
    entries = [e for e in entries if not e.get("address", "").startswith("Art_")]
    new += [{"address": art_address_of(f), "type": "sprite", "file": "art/%s.svg" % f} for f in files]
    # The map's world pictures and statues are vector art too.
    for e in entries:
        for kind, name in (("Map_Background_", "map_background_"), ("Map_Statue_", "statue_")):
            if e.get("address", "").startswith(kind):
                e["file"] = "art/%s%s.svg" % (name, e["address"][len(kind):])
    new += [{"address": "LevelArt", "type": "atlas", "file": "sprites/level_art.json"},
            {"address": "LevelSolutions", "type": "text", "file": "levels/game/solutions.json"},
            {"address": "Skeleton_Balloon", "type": "skeleton", "file": "skeletons/balloon.json"},
            {"address": "Skeleton_Lever", "type": "skeleton", "file": "skeletons/lever.json"}]
    cat["assets"] = entries + new
    with open(cat_path, "w") as f:
        f.write("{\n  \"assets\": [\n")
        f.write(",\n".join("    " + json.dumps(e) for e in cat["assets"]))
        f.write("\n  ]\n}\n")

    write_json(os.path.join(CONTENT, "skeletons", "balloon.json"), BALLOON_SKELETON, indent=2)
    write_json(os.path.join(CONTENT, "skeletons", "lever.json"), LEVER_SKELETON, indent=2)

    # The game sheet: level rows in order, worlds with their capacity.
    sheet_path = os.path.join(CONTENT, "data", "game_sheet.json")
    sheet = json.load(open(sheet_path))
    # The key-and-spider level closes the last world.
    order = list(levels)
    rows = {"Levels": [{"Id": a[1:], "TemplateAddress": a} for a in order],
            "Maps": [{"Id": w, "BackgroundKey": "Map_Background_%d" % (i + 1), "StatueKey": "Map_Statue_%d" % (i + 1),
                      "Capacity": cap} for i, (w, cap) in enumerate(WORLDS)]}
    assert sum(c for _, c in WORLDS) == len(order)
    sheet["fields"]["_cachedJsonData"] = json.dumps(rows)
    write_json(sheet_path, sheet, indent=2)

    # The texts: level texts replaced, every other text kept in its place.
    loc_path = os.path.join(CONTENT, "data", "localization.json")
    loc = json.load(open(loc_path))
    data = json.loads(loc["fields"]["_cachedJsonData"])
    mine = set()
    for a in levels:
        mine |= {"Question_" + a, "Hint_" + a, a.replace("L", "W_")}
    def is_level_text(i):
        return i in mine or (i.startswith("W_") and i[2:].isdigit() and int(i[2:]) <= 17) or \
            (i.startswith("Hint_L") and i[6:].isdigit() and int(i[6:]) == 17)
    kept = [t for t in data["Texts"] if not is_level_text(t["Id"])]
    for a, (q, h, w) in texts.items():
        kept += [{"Id": "Question_" + a, "English": q}, {"Id": "Hint_" + a, "English": h},
                 {"Id": a.replace("L", "W_"), "English": w}]
    data["Texts"] = kept
    loc["fields"]["_cachedJsonData"] = json.dumps(data)
    write_json(loc_path, loc, indent=2)


if __name__ == "__main__":
    main()
