#!/usr/bin/env python3
"""Writes assets/Scenes/Coloring.json: the colouring challenge's scene.

The layout lives here as code so that rows of buttons stay evenly spaced; run it again after a
change (python3 tools/coloring_scene.py) and commit both files.
"""
import json
import os

INK = "#3B3355"
MGR = "ColoringManager"
FONT = "Comfortaa-Bold"


def rect(x, y, w, h, anchor=(0.5, 0.5), pivot=None):
    r = {"anchor": list(anchor), "pos": [x, y], "size": [w, h]}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def image(sprite, color=None, hit=False):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": hit}
    if color:
        c["color"] = color
    return c


def text(t, size, color=INK, align="MiddleCenter"):
    return {"type": "Text", "text": t, "fontSize": size, "color": color, "alignment": align, "font": FONT,
            "raycastTarget": False}


def button(*calls, interactable=True):
    on = []
    for call in calls:
        op, arg = (call if isinstance(call, tuple) else (call, None))
        b = {"target": MGR, "op": op}
        if arg is not None:
            b["arg"] = arg
        on.append(b)
    return {"type": "Button", "interactable": interactable, "onClick": on}


def obj(name, r=None, comps=None, children=None, **extra):
    o = {"name": name}
    o.update(extra)
    if r:
        o["rect"] = r
    o["components"] = comps or []
    if children:
        o["children"] = children
    return o


def round_button(name, x, y, size, sprite, icon, *calls, icon_name="Icon", icon_color=None):
    return obj(name, rect(x, y, size, size), [image(sprite, hit=True), button(*calls)],
               [obj(icon_name, rect(0, 4, size * 0.55, size * 0.55), [image(icon, icon_color)])])


def label_button(name, x, y, w, h, sprite, label, *calls):
    return obj(name, rect(x, y, w, h), [image(sprite, hit=True), button(*calls)],
               [obj("Label", rect(0, 6, w - 40, h - 30), [text(label, 46, "#FFFFFF")])])


def shade(name, children, active=False):
    return obj(name, rect(0, 0, 1080, 1920, anchor=(0.5, 0.5)),
               [image("Art/UI/square", "#3B335599", hit=True)], children, active=active)


SWATCHES = ["#FF7A7A", "#E0596A", "#FFB0AA", "#FFC94D", "#E8A12F", "#FFE59A", "#5FD3B5", "#3BAA8F",
            "#A8EDD9", "#5AB8FF", "#3A8CE0", "#A68CFF", "#7E63E6", "#9C6B4E", "#3B3355", "#FFFFFF"]
TOOLS = [("Pencil", "pencil", 0), ("Crayon", "crayon", 1), ("Glitter", "glitter", 2), ("Bucket", "bucket", 0),
         ("Stamp", "stamp", 0), ("Pattern", "pattern", 0), ("Eraser", "eraser", 0)]
LOCKED = {"Glitter"}
STAMPS = 5
PATTERNS = 5


def picture_count():
    """The outline pictures are assets/Coloring/0.svg, 1.svg, ... without a gap."""
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Coloring")
    n = 0
    while os.path.exists(os.path.join(folder, "%d.svg" % n)):
        n += 1
    return n


def tools():
    out = []
    for i, (name, art, texture) in enumerate(TOOLS):
        calls = [("brushSelection", texture), "selectDrawMode", "disableZoom"]
        if name == "Bucket":
            calls.append("toggleFloodFillTypesMenu")
        lock = obj("Lock", rect(38, 60, 64, 64), [image("Coloring/UI/lock_badge")], active=name in LOCKED)
        out.append(obj(name, rect(-420 + 140 * i, -628, 130, 180), [image("Coloring/Tools/" + art, hit=True),
                                                                   button(*calls)], [lock]))
    return out


def swatches():
    out = [obj("Random", rect(70, 0, 112, 112, anchor=(0, 0.5)),
               [image("Coloring/UI/swatch_random", hit=True), button("colorSelection")])]
    for k, c in enumerate(SWATCHES, start=1):
        out.append(obj("Swatch %d" % k, rect(70 + 128 * k, 0, 112, 112, anchor=(0, 0.5)),
                       [image("Coloring/UI/swatch", c, hit=True), button("colorSelection")],
                       [obj("Ring", rect(0, 0, 112, 112), [image("Coloring/UI/swatch_ring")])]))
    return out


def row(name, prefix, count, op, active):
    kids = []
    for i in range(count):
        x = -((count - 1) * 150) / 2 + 150 * i
        kids.append(obj("%s %d" % (name[:-1], i), rect(x, 0, 124, 124),
                        [image("Coloring/UI/swatch", "#FFF6E9", hit=True), button(op)],
                        [obj("Ring", rect(0, 0, 124, 124), [image("Coloring/UI/swatch_ring")]),
                         obj("Picture", rect(0, 0, 84, 84), [image(prefix + str(i))])],
                        **({"scale": [0.75, 0.75, 1]} if i == 0 else {})))
    return obj(name, rect(60, -818, 860, 150), [], kids, active=active)


def top_bar():
    icons = [("Undo", "Coloring/Icons/undo", "unDo", "round_sky"), ("Redo", "Coloring/Icons/redo", "reDo", "round_sky"),
             ("Zoom", "Coloring/Icons/zoom", "toggleZoom", "round_mint"),
             ("Recenter", "Coloring/Icons/recenter", "resetCamera", "round_mint"),
             ("Clear", "Coloring/Icons/trash", "showConfirmationPanel", "button_coral"),
             ("Save", "Coloring/Icons/save", "downloadImageToGallery", "button_round"),
             ("Share", "Coloring/Icons/share", "share", "button_round")]
    kids = []
    for i, (name, icon, op, sprite) in enumerate(icons):
        sp = "Art/UI/" + sprite
        if sprite == "button_coral":
            sp = "Art/UI/badge"
        kids.append(round_button(name, -390 + 130 * i, 0, 118, sp, icon, op,
                                 icon_color="#FFFFFF59" if name in ("Undo", "Redo", "Zoom") else None))
    bar = obj("Bar", rect(0, 0, 980, 160), [image("Coloring/UI/bar")])
    return obj("TopIcons", rect(0, 640, 980, 160), [], [bar] + kids)


def scene():
    coin = obj("CoinCounter", rect(-215, 852, 230, 96), [], [
        obj("Pill", rect(18, 0, 190, 86), [image("Art/UI/pill")],
            [obj("Amount", rect(22, 4, 120, 70), [text("0", 44)])]),
        obj("Coin", rect(-82, 2, 88, 88), [image("Art/UI/coin")])])
    header = obj("Header", rect(0, 0, 1080, 1920), [], [
        round_button("Home", -450, 852, 124, "Art/UI/round_sky", "Art/Icons/home",
                     "showLeavePanel"),
        coin,
        obj("Title", rect(120, 852, 420, 100), [text("Colour me!", 56)]),
        obj("Done", rect(440, 852, 150, 150), [image("Art/UI/round_mint", hit=True), button("done", interactable=False)],
            [obj("Icon", rect(0, 6, 90, 90), [image("Art/Icons/tick")])], scale=[0, 0, 1]),
    ])
    def fill_button(name, texture):
        # Child 0: the lock mark (the glitter fill is bought with the glitter brush); child 1: the
        # ring that marks the active fill.
        lock = obj("Lock", rect(36, 38, 56, 56), [image("Coloring/UI/lock_badge")], active=name in LOCKED)
        ring = obj("Chosen", rect(0, 0, 132, 132), [image("Coloring/UI/fill_chosen")], active=False)
        return obj(name, rect(0, 0, 112, 112), [image("Coloring/UI/fill_" + name.lower(), hit=True),
                                                button(("SelectBucket", texture))], [lock, ring])

    fill_menu = obj("FillTypes", rect(0, -520, 150, 420, pivot=(0.5, 0)), [image("Coloring/UI/bar")],
                    [fill_button("Plain", 0), fill_button("Crayon", 1), fill_button("Glitter", 2)], scale=[1, 0, 1])
    # Choosing a texture folds the menu away again, off the picture (SelectBucket does it).
    # The fill menu's children sit in the menu's own frame: its pivot is at the bottom.
    for i, c in enumerate(fill_menu["children"]):
        c["rect"]["pos"] = [0, -140 + 140 * i]
    palette = obj("Palette", rect(60, -818, 860, 150), [
        {"type": "RectMask2D"}, image("Art/UI/square", "#FFFFFF00", hit=True),
        {"type": "ScrollRect", "content": "Canvas/Bottom/Palette/Colors", "vertical": False, "horizontal": True}],
        [obj("Colors", rect(0, 0, 70 + 128 * len(SWATCHES) + 70, 150, anchor=(0, 0.5), pivot=(0, 0.5)), [],
             swatches())])
    bottom = obj("Bottom", rect(0, 0, 1080, 1920), [], [
        obj("Panel", rect(0, -812, 1120, 330), [image("Coloring/UI/bar")]),
        obj("Tools", rect(0, 0, 1080, 1920), [], tools()),
        obj("Chosen", rect(-462, -818, 120, 120), [image("Coloring/UI/swatch", SWATCHES[0])],
            [obj("Ring", rect(0, 0, 120, 120), [image("Coloring/UI/swatch_ring")]),
             obj("Icon", rect(0, 0, 60, 60), [image("Coloring/Icons/palette", "#FFFFFFCC")])]),
        palette,
        row("Stickers", "Coloring/Stamps/", STAMPS, "stickerSelection", False),
        row("Patterns", "Coloring/Patterns/", PATTERNS, "patternSelection", False),
        fill_menu,
    ])
    picker = obj("Picker", rect(0, 150, 640, 384), [image("Coloring/UI/picker", hit=True),
                                                    {"type": "ColorPicker", "knob": "Canvas/ColorShade/ColorPanel/Picker/Knob"}],
                 [obj("Knob", rect(0, 0, 64, 64), [image("Coloring/UI/knob")])])
    color_panel = shade("ColorShade", [obj("ColorPanel", rect(0, 0, 900, 1100), [image("Art/UI/panel", hit=True)], [
        obj("Title", rect(0, 430, 760, 100), [text("Mix your colour", 60)]),
        picker,
        obj("Before", rect(-160, -170, 150, 150), [image("Coloring/UI/swatch", "#FF7A7A")],
            [obj("Ring", rect(0, 0, 150, 150), [image("Coloring/UI/swatch_ring")])]),
        obj("BeforeLabel", rect(-160, -275, 260, 60), [text("Before", 36)]),
        obj("Now", rect(160, -170, 150, 150), [image("Coloring/UI/swatch", "#FF7A7A")],
            [obj("Ring", rect(0, 0, 150, 150), [image("Coloring/UI/swatch_ring")])]),
        obj("NowLabel", rect(160, -275, 260, 60), [text("New", 36)]),
        label_button("Reset", -270, -420, 250, 120, "Art/UI/button_blue", "Reset", "default_color_set"),
        label_button("Cancel", 0, -420, 250, 120, "Art/UI/button_coral", "Cancel", "no"),
        label_button("Ok", 270, -420, 250, 120, "Art/UI/button_green", "OK", "yes"),
    ])])

    def question(name, title, line, left, right):
        return shade(name + "Shade", [obj(name + "Panel", rect(0, 0, 860, 620), [image("Art/UI/panel", hit=True)], [
            obj("Title", rect(0, 170, 760, 100), [text(title, 60)]),
            obj("Line", rect(0, 40, 740, 140), [text(line, 38, "#3B3355CC")]),
            label_button("No", -190, -180, 320, 130, "Art/UI/button_blue", left[0], left[1]),
            label_button("Yes", 190, -180, 320, 130, "Art/UI/button_coral", right[0], right[1]),
        ])])

    confirm = question("Confirm", "Start over?", "This wipes the whole picture\nclean again.",
                       ("Keep", "hideConfirmationPanel"), ("Clear", "clearImage"))
    leave = question("Leave", "Leave the picture?", "Your colouring is kept\nin your works folder.",
                     ("Stay", "noSave"), ("Leave", "saveImagetoPrsistentPath"))

    def tip(y, art, line):
        return [obj("Tip", rect(-300, y, 130, 160), [image(art)]),
                obj("TipText", rect(90, y, 560, 150), [text(line, 38, INK, "MiddleLeft")])]

    tutorial = shade("Tutorial", [obj("TutorialPanel", rect(0, 0, 900, 1200), [image("Art/UI/panel", hit=True)], [
        obj("Title", rect(0, 470, 760, 110), [text("Let's colour!", 66)]),
        *tip(270, "Coloring/Tools/bucket", "Pick the bucket and tap\na shape to fill it."),
        *tip(80, "Coloring/Tools/pencil", "Drag a brush to paint;\nit stays inside the lines."),
        *tip(-110, "Coloring/Tools/stamp", "Stamps and patterns add\nfun and sparkle."),
        obj("DontAsk", rect(-190, -300, 80, 80), [image("Coloring/UI/swatch", "#EBDCC6", hit=True),
                                                  button("onDontAskAgainClick")],
            [obj("Tick", rect(0, 4, 60, 60), [image("Art/Icons/tick", "#5FD3B5")], active=False)]),
        obj("DontAskText", rect(90, -300, 480, 80), [text("Don't show again", 38, INK, "MiddleLeft")]),
        label_button("Start", 0, -460, 420, 140, "Art/UI/button_green", "Let's go!", "hideTutorial"),
    ])], active=False)
    # The tip speaks from just above the palette, its tail on the swatch the hand points at (the
    # book moves the bubble along the palette and the tail under the swatch).
    color_tutorial = obj("ColorTutorial", rect(0, 0, 1080, 1920), [], [
        obj("Bubble", rect(0, -628, 640, 140), [image("Coloring/UI/tip_bubble")],
            [obj("Text", rect(0, 3, 600, 116), [text("Tap it again to mix\nyour very own colour!", 38)])]),
        obj("Tail", rect(0, -718, 60, 44), [image("Coloring/UI/tip_tail")]),
    ], active=False)
    hand = obj("Hand", rect(0, -880, 150, 150), [image("Art/Icons/hand")], active=False)
    toast = obj("Toast", rect(0, -330, 760, 120), [image("Art/UI/pill"), {"type": "CanvasGroup", "alpha": 0,
                                                                          "blocksRaycasts": False},
                                                   {"type": "Toast"}],
                [obj("Message", rect(0, 6, 700, 100), [text("", 42)])])

    canvas = obj("Canvas", None, [{"type": "Canvas", "sortingOrder": 0}],
                 [header, top_bar(), bottom, color_tutorial, hand, confirm, leave, color_panel, tutorial, toast])

    manager = {"type": "ColoringManager",
               "brushes": "Canvas/Bottom/Tools", "colors": "Canvas/Bottom/Palette/Colors",
               "stickers": "Canvas/Bottom/Stickers", "patterns": "Canvas/Bottom/Patterns",
               "meshDrawingCanvas": "DrawingCanvas", "colorPalletePanel": "Canvas/ColorShade",
               "confirmationPanel": "Canvas/ConfirmShade", "leavePanel": "Canvas/LeaveShade",
               "colorTutorial": "Canvas/ColorTutorial", "hand": "Canvas/Hand", "tutorial": "Canvas/Tutorial",
               "tipBubble": "Canvas/ColorTutorial/Bubble", "tipTail": "Canvas/ColorTutorial/Tail",
               "checkMark": "Canvas/Header/Done",
               "currentColor": "Canvas/ColorShade/ColorPanel/Now",
               "perviousColor": "Canvas/ColorShade/ColorPanel/Before",
               "ColorPalleteColor": "Canvas/Bottom/Chosen",
               "topIconList": "Canvas/TopIcons", "bottomIconList": "Canvas/Bottom",
               "FloodFillTypesMenu": "Canvas/Bottom/FillTypes",
               "zoomIcon": "Canvas/TopIcons/Zoom/Icon", "undoButton": "Canvas/TopIcons/Undo/Icon",
               "redoButton": "Canvas/TopIcons/Redo/Icon",
               "zoomEnableColor": "#FFFFFF", "zoomDisableColor": "#FFFFFF59",
               "colorpicker": "Canvas/ColorShade/ColorPanel/Picker",
               "CoinCounter": "Canvas/Header/CoinCounter",
               "music": "Sounds/Coloring"}
    drawing = obj("DrawingCanvas", None, [
        {"type": "QuadRenderer", "size": [1000, 1000], "sortingOrder": 1},
        {"type": "MeshCollider"},
        {"type": "Pigmora", "undoEnabled": True, "limit": 12, "useAdditiveColors": False,
         "useLockArea": True, "useMaskLayerOnly": True, "useThreshold": True, "paintThreshold": 128,
         "customBrushes": ["Coloring/Stamps/%d" % i for i in range(STAMPS)],
         "customPatterns": ["Coloring/Patterns/%d" % i for i in range(PATTERNS)],
         "crayonTexture": "Coloring/Textures/crayon", "glitterTexture": "Coloring/Textures/glitter",
         "scaleArea": "DrawingCanvas/ScaleArea", "outlineRenderer": "DrawingCanvas/Outline",
         "pictureCount": picture_count()}], [
        obj("Paper", None, [{"type": "QuadRenderer", "size": [1040, 1040], "texture": "Coloring/UI/paper",
                             "sortingOrder": 0}], pos=[0, -6, 0]),
        obj("Outline", None, [{"type": "QuadRenderer", "size": [1000, 1000], "sortingOrder": 2}]),
        obj("ScaleArea", None, [], [obj("BottomLeft"), obj("UpperLeft"), obj("UpperRight"), obj("BottomRight")]),
    ], pos=[0, 0, 0])
    camera = obj("Main Camera", None, [
        {"type": "Camera", "orthographicSize": 1000, "backgroundColor": "#FFF6E9"},
        {"type": "CameraController", "lerpZoom": 1000, "maxZoom": 1000, "vertixVal": 500,
         "DrawingCanvas": "DrawingCanvas", "ScaleAble": "DrawingCanvas/ScaleArea", "Bounds": "Bounds"}],
        tag="MainCamera", pos=[0, 0, -10])
    backdrop = obj("Backdrop", None, [{"type": "QuadRenderer", "size": [1200, 2100], "texture": "Coloring/UI/backdrop",
                                       "sortingOrder": -1}], pos=[0, 0, 5])
    return {"name": "Coloring", "objects": [
        camera, backdrop, drawing,
        obj("Bounds", None, [], [obj("ScreenBottomLeft"), obj("ScreenUpperLeft"), obj("ScreenUpperRight"),
                                 obj("ScreenBottomRight")]),
        obj(MGR, None, [manager], tag=MGR),
        canvas]}


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "..", "assets", "Scenes", "Coloring.json")
    with open(out, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
