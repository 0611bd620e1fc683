#!/usr/bin/env python3
"""Writes assets/Scenes/Make_Up.json, the make-up challenge's scene.

Run from anywhere: tools/makeup_art/make_up_scene.py. The scene is committed; this script keeps its
many similar buttons and the world layout (face, painted layers, brushes, lenses) consistent.

World layout: four cameras look at the face, each drawing one layer, in depth order:
layer 0 (main camera) the backdrop and the face, layer 1 the painted make-up, layer 2 the fringe
and the lipstick sparkles, layer 3 the brush tray and the lens case. All four zoom together.
"""
import json
import math
import os

from makeup_art import CLOSED_CROP, FRINGE_CROP

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Scenes", "Make_Up.json")

ITEMS = 6
FONT = "Comfortaa-Bold"
INK = "#3B3355"


def comp(type_, **fields):
    d = {"type": type_}
    d.update(fields)
    return d


def obj(name, components=None, children=None, **kw):
    d = {"name": name}
    d.update(kw)
    if components:
        d["components"] = components
    if children:
        d["children"] = children
    return d


def rect(x, y, w, h, anchor=(0.5, 0.5)):
    return {"anchor": list(anchor), "pos": [x, y], "size": [w, h]}


def image(sprite, raycast=False, color=None):
    c = comp("Image", sprite=sprite, raycastTarget=raycast)
    if color:
        c["color"] = color
    return c


def text(t, size, color=INK, align="MiddleCenter"):
    return comp("Text", text=t, fontSize=size, color=color, alignment=align, font=FONT, raycastTarget=False)


def button(op, arg=None):
    b = {"target": "Main Camera", "op": op}
    if arg is not None:
        b["arg"] = arg
    return comp("Button", onClick=[b])


def leave_question(title, note):
    """The question back asks before the scene is left, as the spa asks it: a shade over the whole
    screen that takes every tap, a card, Stay and Leave. Scaled to 0 while closed."""
    def choice(name, x, sprite, op):
        return obj(name, rect=rect(x, -150, 320, 130), components=[image(sprite, True), button(op)],
                   children=[obj("Label", rect=rect(0, 8, 300, 110), components=[text(name, 54, "#FFFFFF")])])
    return obj("Leave Panel", tag="BackPanel", scale=[0, 0, 1],
               rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
               components=[comp("Image", color="#3B335566", raycastTarget=True)], children=[
        obj("Card", rect=rect(0, 0, 880, 600), components=[image("Art/UI/panel")], children=[
            obj("Title", rect=rect(0, 150, 760, 100), components=[text(title, 66)]),
            obj("Note", rect=rect(0, 50, 760, 80), components=[text(note, 36, "#3B3355B3")]),
            choice("Stay", -190, "Art/UI/button_green", "NoToLeave"),
            choice("Leave", 190, "Art/UI/button_coral", "YesToLeave"),
        ])])


def rot(deg, d):
    a = math.radians(deg)
    return [round(-d * math.sin(a), 3), round(d * math.cos(a), 3)]


# --- World -----------------------------------------------------------------------------------------
def cameras():
    main = obj("Main Camera", tag="MainCamera", pos=[0, 0, -10], components=[
        comp("Camera", orthographicSize=5, depth=0, cullingMask=1, backgroundColor="#FBE3EE", clearFlags="SolidColor"),
        {"type": "MakeUp", **MAKEUP_FIELDS},
        comp("Test"),
    ])
    extra = []
    for i, (name, mask) in enumerate([("Paint Camera", 2), ("Hairs Camera", 4), ("Front Camera", 8)]):
        extra.append(obj(name, pos=[0, 0, -10], components=[
            comp("Camera", orthographicSize=5, depth=i + 1, cullingMask=mask, clearFlags="Nothing")]))
    return [main] + extra


# The face's pictures are rendered this many times larger than they show (makeup_art.py), so the
# objects that show them are scaled down by as much.
FACE_SCALE = 2
HALF = [1 / FACE_SCALE, 1 / FACE_SCALE, 1]


def face_place(crop):
    """Where a picture cut to crop of the 600 x 820 face canvas sits on the head."""
    x0, y0, x1, y1 = crop
    return [round(((x0 + x1) / 2 - 300) / 100, 4), round((410 - (y0 + y1) / 2) / 100, 4), 0]


def eye(name, x, lid):
    return obj(name, pos=[x, -0.15, 0], children=[
                   obj("White", scale=HALF, components=[comp("SpriteRenderer", sprite="MakeUp/eye_white", sortingOrder=2)]),
                   obj("Iris", tag="Eye", scale=[0.4, 0.4, 1], components=[
                       comp("SpriteRenderer", sprite="MakeUp/iris", sortingOrder=3),
                       comp("CircleCollider2D", radius=0.45, isTrigger=True)]),
                   obj("Lid", scale=HALF, components=[comp("SpriteRenderer", sprite=lid, sortingOrder=4)]),
               ])


def paint_layer(name, painter, texture, order):
    return obj(name, layer=1, components=[
        comp("QuadRenderer", size=[4.8, 4.8], texture=texture, sortingOrder=order),
        comp("MeshCollider"),
        comp(painter, texMR=f"Model/Head/Paint/{name}", referenceTexMR=f"Model/Head/Paint/{name}/Reference"),
    ], children=[obj("Reference", layer=1, active=False, components=[
        comp("QuadRenderer", size=[4.8, 4.8], texture="MakeUp/layer_blank")])])


def model():
    sparkles = [obj(f"Sparkle{k}", layer=2, pos=[0, 0, 0], components=[comp(
        "ParticleSystem", sprite="Art/Decor/sparkle", startSize=0.35 - 0.1 * k, startSpeed=2.4 + k, speedJitter=0.6,
        lifetime=0.8, gravity=[0, -1.5], burstCount=12, spread=360, fadeOut=True, playOnAwake=False, loop=False,
        sortingOrder=5, randomSeed=7 + k)]) for k in range(2)]
    # The head is drawn a little larger than the model's own scale shows it.
    return obj("Model", pos=[0, 0.55, 0], scale=[0.65, 0.65, 1], children=[obj("Head", scale=[1.2, 1.2, 1], children=[
        # The face picture reaches below the mirror (1000 high, not 820): its centre is 0.9 lower.
        obj("Face", pos=[0, -0.9, 0], scale=HALF, components=[comp("SpriteRenderer", sprite="MakeUp/face", sortingOrder=0)]),
        eye("Eye Left", -0.85, "MakeUp/eye_lid"),
        eye("Eye Right", 0.85, "MakeUp/eye_lid_right"),
        obj("Eyes Closed", active=False, pos=face_place(CLOSED_CROP), scale=HALF, components=[comp("SpriteRenderer", sprite="MakeUp/eyes_closed", sortingOrder=4)]),
        obj("Lips", pos=[0, -1.55, 0], scale=HALF, components=[comp("AudioSource", clip="Sounds/Pick", volume=0.6, playOnAwake=False)], children=[
            obj("Smile", active=False, components=[comp("SpriteRenderer", sprite="MakeUp/lips_smile", sortingOrder=3)]),
            obj("Rest", components=[comp("SpriteRenderer", sprite="MakeUp/lips_rest", sortingOrder=3)], children=[
                obj("Overlay", components=[comp("SpriteRenderer", sprite=None, color=[1, 1, 1, 0], sortingOrder=4)])]),
            obj("Kiss", active=False, components=[comp("SpriteRenderer", sprite="MakeUp/lips_kiss", sortingOrder=3)]),
        ]),
        obj("Lip Sparkles", pos=[0, -1.55, 0], layer=2, children=sparkles),
        obj("Paint", pos=[0, -0.3, 0], layer=1, children=[
            paint_layer("Blush", "BlushPaint", "MakeUp/layer_blush", 1),
            paint_layer("Shade", "EyeShadePaint", "MakeUp/layer_shade", 2),
            paint_layer("Lashes", "MakeupPaint", "MakeUp/layer_lashes", 3),
        ]),
        obj("Fringe", layer=2, pos=face_place(FRINGE_CROP), scale=HALF, components=[comp("SpriteRenderer", sprite="MakeUp/hair_front", sortingOrder=0)]),
    ])])


# Each brush's picture points straight up; `lean` turns it so that at its painting angle the tip
# leans a little towards the face.
BRUSHES = [("Shade Brush", "MakeUp/Brushes/shade_0", 0, 20), ("Mascara Wand", "MakeUp/Brushes/lashes_0", 85, -65),
           ("Blush Brush", "MakeUp/Brushes/blush_0", 80, -60)]
SHOWN = [2.0, -1.15, 0]
HIDDEN = [4.4, -1.15, 0]


def tray():
    kids = []
    for name, sprite, _drag, lean in BRUSHES:
        kids.append(obj(name, tag="Brush", layer=3, active=False, pos=[0, -0.4, 0], components=[
            comp("CircleCollider2D", radius=1.1, isTrigger=True), comp("BrushMovement")], children=[
            obj("Tip", layer=3, pos=rot(lean, 2.25) + [0]),
            obj("Art", layer=3, pos=rot(lean, 0.6) + [0], rot=[0, 0, lean],
                components=[comp("SpriteRenderer", sprite=sprite, sortingOrder=2)]),
        ]))
    kids.append(obj("Rest Anchor", layer=3, pos=[0, -0.4, 0]))
    return [
        obj("Brush Shown", layer=3, pos=SHOWN, children=[obj("Slot", layer=3, pos=[0, 0.35, 0])]),
        obj("Brush Hidden", layer=3, pos=HIDDEN),
        obj("Brush Tray", layer=3, pos=HIDDEN, scale=[0.45, 0.45, 1],
            components=[comp("SpriteRenderer", sprite="MakeUp/tray", sortingOrder=3)], children=kids),
        obj("Lens Case", layer=3, pos=HIDDEN, scale=[0.5, 0.5, 1], children=[
            obj(f"Lens {side}", tag="Eye Ball", layer=3, pos=[x, 0.05, 0], rot=[-30, 0, 0], components=[
                comp("SpriteRenderer", sprite="MakeUp/Lenses/0", sortingOrder=2, enabled=False),
                comp("CircleCollider2D", radius=0.5, isTrigger=True, enabled=False),
                comp("BrushMovement"), comp("EyeBall")])
            for side, x in (("Left", -0.7), ("Right", 0.7))] + [
            obj("Plate", layer=3, active=False, components=[comp("SpriteRenderer", sprite="MakeUp/lens_case", sortingOrder=1)])]),
    ]


# --- Screen ----------------------------------------------------------------------------------------
CATEGORIES = [("Lenses", "lens", "round_sky", "Selected_EyeBall", "MakeUp/Lenses/{}"),
              ("Lipstick", "lipstick", "round_coral", "Selected_Lipstick", "MakeUp/Items/lipstick_{}"),
              ("Eye Shade", "shade", "round_lavender", "Selected_EyeShade", "MakeUp/Items/shade_{}"),
              ("Mascara", "lashes", "round_mint", "Selected_EyeLashes", "MakeUp/Items/lashes_{}"),
              ("Blush", "blush", "round_sunny", "Selected_Blush", "MakeUp/Items/blush_{}")]


def round_button(name, x, y, size, sprite, op, icon, arg=None, anchor=(0.5, 0.5), scale=None, extra_children=None, **kw):
    kids = [obj("Icon", rect=rect(0, 6, size * 0.55, size * 0.55), components=[image(icon)])]
    d = obj(name, rect=rect(x, y, size, size, anchor), components=[image(sprite, True), button(op, arg)],
            children=(extra_children or []) + kids, **kw)
    if scale is not None:
        d["scale"] = scale
    return d


def category_bar():
    buttons = []
    for k, (label, icon, bg, _op, _pic) in enumerate(CATEGORIES):
        x = -400 + 200 * k
        buttons.append(obj(label, rect=rect(x, 20, 170, 170), components=[image(f"Art/Home/{bg}", True), button("SelectedItem", k)],
                           children=[obj("Icon", rect=rect(0, 6, 100, 100), components=[image(f"MakeUp/Icons/{icon}")]),
                                     obj("Label", rect=rect(0, -112, 200, 50), components=[text(label, 30)])]))
    return obj("Category Bar", rect=rect(0, 170, 1040, 300, (0.5, 0)), components=[image("Art/UI/panel", False, "#FFFFFFEE")],
               children=[obj("Inner", rect=rect(0, 0, 1040, 300), children=[
                   obj("Groups", rect=rect(0, 0, 1040, 300), children=[
                       obj("Group", rect=rect(0, 0, 1040, 300), children=buttons)])])])


def item_panels():
    panels = []
    for k, (label, _icon, _bg, op, pic) in enumerate(CATEGORIES):
        items = []
        for i in range(ITEMS):
            x = -430 + 172 * i
            items.append(obj(f"Item {i}", rect=rect(x, 0, 150, 150),
                             components=[image(pic.format(i), True), button(op)],
                             children=[obj("Lock", rect=rect(52, 52, 64, 64), components=[image("MakeUp/lock_badge")])]))
        panels.append(obj(label, active=(k == 0), rect=rect(0, 0, 1040, 200), children=items))
    return panels


def screen():
    top = [
        round_button("Home", 100, -100, 140, "Art/UI/home_button", "Go_Home", "Art/Icons/home", anchor=(0, 1)),
        obj("Menu Button", rect=rect(250, -100, 140, 140, (0, 1)),
            components=[image("Art/Home/round_lavender", True), button("ToggleManu")],
            children=[obj("Open", rect=rect(0, 6, 80, 80), components=[image("MakeUp/Icons/menu")]),
                      obj("Close", active=False, rect=rect(0, 6, 76, 76), components=[image("Art/Icons/close")])]),
        obj("Menu", tag="ToggleManu", rect=rect(250, -260, 140, 140, (0, 1)), children=[
            round_button("Save", 0, 0, 130, "Art/Home/round_mint", "SaveSS", "MakeUp/Icons/save", scale=[0, 0, 1]),
            round_button("Share", 0, -150, 130, "Art/Home/round_sky", "ShareSS", "Art/Share/share", scale=[0, 0, 1]),
        ]),
        obj("Title", rect=rect(60, -100, 420, 110, (0.5, 1)), components=[image("Art/UI/pill", False, "#FFFFFFDD")],
            children=[obj("Text", rect=rect(0, 4, 400, 90), components=[text("Make Up", 48)])]),
        obj("Coins", rect=rect(-110, -230, 220, 80, (1, 1)), components=[image("Art/UI/pill", False, "#FFFFFFDD")],
            children=[obj("Coin", rect=rect(-62, 2, 60, 60), components=[image("Art/UI/coin")]),
                      obj("Amount", rect=rect(26, 2, 120, 70), components=[text("0", 40)])]),
        round_button("Tick", -100, -100, 150, "Art/Home/round_mint", "On_tick_Click", "Art/Icons/tick", anchor=(1, 1),
                     scale=[0, 0, 1]),
    ]
    bottom = [
        obj("Indicator", rect=rect(0, 170, 1080, 420, (0.5, 0)), components=[image("Art/Home/glow", False, [1, 1, 1, 0])]),
        category_bar(),
        obj("Panel Frame", rect=rect(0, 170, 1040, 300, (0.5, 0)), scale=[1, 0, 1],
            components=[image("Art/UI/panel", False, "#FFFFFFEE")], children=[
                obj("Panels", rect=rect(0, -10, 1040, 220), components=[
                    comp("Image", sprite=None, color=[1, 1, 1, 0], raycastTarget=True),
                    comp("ScrollRect", content="Canvas/UI/Panel Frame/Panels/Lenses", horizontal=True, vertical=False)],
                    children=item_panels())]),
        round_button("Close Panel", 440, 350, 110, "Art/Home/round_coral", "LowerSelectionButton", "MakeUp/Icons/down",
                     anchor=(0.5, 0), scale=[0, 0, 1]),
    ]
    toast_ = obj("Toast", tag="Toast", rect=rect(0, 560, 860, 120, (0.5, 0)),
                 components=[image("Art/Home/toast", False, [1, 1, 1, 0])],
                 children=[obj("Text", rect=rect(40, 4, 740, 100), components=[text("", 38, [1, 1, 1, 0])])])
    return obj("Canvas", components=[comp("Canvas", sortingOrder=0)], children=[
        obj("UI", rect=rect(0, 0, 1080, 1920), children=top + bottom),
        toast_,
        leave_question("Leave the make-up?", "Your look will not be kept."),
    ])


MAKEUP_FIELDS = {
    "lowerSelectionPanel": "Canvas/UI/Category Bar",
    "ObjectPanels": "Canvas/UI/Panel Frame/Panels",
    "LowerButton": "Canvas/UI/Close Panel",
    "Model": "Model",
    "modelEyeBalls": ["Model/Head/Eye Left/Iris", "Model/Head/Eye Right/Iris"],
    "modelLips": "Model/Head/Lips",
    "brushBase": ["Brush Tray", "Brush Shown", "Brush Hidden"],
    "eyeBallsBase": "Lens Case",
    "paintCam": "Paint Camera",
    "hairsCam": "Hairs Camera",
    "mostfront": "Front Camera",
    "openEyeItems": ["Model/Head/Eye Left", "Model/Head/Eye Right"],
    "closeEyeItems": ["Model/Head/Eyes Closed"],
    "refEyeShadeTex": "MakeUp/layer_shade",
    "refBlushTex": "MakeUp/layer_blush",
    "eyeLashesTex": ["MakeUp/layer_lashes", "MakeUp/layer_blank"],
    "transparent": "MakeUp/layer_blank",
    "shadesIcons": [f"MakeUp/Brushes/shade_{i}" for i in range(ITEMS)],
    "lashesIcons": [f"MakeUp/Brushes/lashes_{i}" for i in range(ITEMS)],
    "blushIcons": [f"MakeUp/Brushes/blush_{i}" for i in range(ITEMS)],
    "lipstickColors": ["#E8455A", "#FF7AA8", "#B0306A", "#E8957A", "#9A5CE0", "#FF8A4D"],
    "lipPS": "Model/Head/Lip Sparkles",
    "background": "Backdrop",
    "camera": ["Main Camera", "Paint Camera", "Hairs Camera", "Front Camera"],
    "eyeBallPlate": "Lens Case/Plate",
    "indicator": "Canvas/UI/Indicator",
    "cnvasForDisable": "Canvas/UI",
    "click": "Canvas/UI/Tick",
    "coinText": "Canvas/UI/Coins/Amount",
    "leavePanel": "Canvas/Leave Panel",
    "menuButton": "Canvas/UI/Menu Button",
    "makeUpBG": "MakeUp/backdrop",
}


def scene():
    return {"name": "Make_Up", "objects": cameras() + [
        obj("Backdrop", pos=[0, 0, 5], components=[comp("SpriteRenderer", sprite="MakeUp/backdrop", sortingOrder=-10)]),
        model()] + tray() + [screen()]}


if __name__ == "__main__":
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
