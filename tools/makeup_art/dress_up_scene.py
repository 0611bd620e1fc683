#!/usr/bin/env python3
"""Writes assets/Scenes/Dress_Up.json, the dress-up challenge's scene.

Run from anywhere: tools/makeup_art/dress_up_scene.py. The figure stands in the world, framed by
four cameras that move and zoom together: layer 0 (main camera) the backdrop, the body and the
clothes, layer 1 hair and glasses, layer 2 necklace, bracelet and bag, layer 3 the lips.
"""
import json
import os

from dress_up_art import CLOSE_SCALE, CROPS, DETAILS, SCALES
from make_up_scene import button, comp, image, leave_question, obj, rect, text

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "assets", "Scenes", "Dress_Up.json")

# (label, icon, button colour, item operation, resource folder, items); the category number is
# the place in this list. 5 and 6 get the close framings of the head and the waving hand.
CATEGORIES = [
    ("Dresses", "dress", "round_coral", "DressSelected", "Dresses", 7),
    ("Tops", "top", "round_sky", "TopSelected", "Tops", 5),
    ("Bottoms", "bottom", "round_mint", "BottomSelected", "Bottoms", 5),
    ("Hair", "hair", "round_lavender", "HairSelected", "Hairs", 5),
    ("Shoes", "shoes", "round_sunny", "ShoesSelected", "Shoes", 5),
    ("Glasses", "glasses", "round_sky", "SelectedGlasses", "Glasses", 5),
    ("Bracelets", "bracelet", "round_coral", "SelectedBracelate", "Bracelate", 5),
    ("Necklaces", "necklace", "round_lavender", "SelectedNeckless", "Necklace", 6),
    ("Bags", "bag", "round_mint", "SelectedBag", "Bags", 4),
    ("Scenes", "scene", "round_sunny", "SelectedEarRings", "Backgrounds", 4),
]
CAM_POS = [0, -12, -10]
LIST_HEIGHT = 1140  # the side panel's view of a list
FIGURE_SCALE = 3.65  # with the model's 0.57: 0.0208 world units a pixel of the figure's canvas
MODEL_Y = -7.975     # the figure's middle: the top of its hair 110 below the screen's top at full view


def sprite(name, s, order, layer, alpha=1.0, enabled=True, tag=None, children=None, **kw):
    c = comp("SpriteRenderer", sprite=s, sortingOrder=order, color=[1, 1, 1, alpha])
    if not enabled:
        c["enabled"] = False
    d = obj(name, layer=layer, components=[c], children=children, **kw)
    if tag:
        d["tag"] = tag
    return d


def placed(crop, size=CLOSE_SCALE):
    """Where a layer cut to crop (figure canvas pixels) sits on the figure, and its scale: its
    picture is drawn size times larger than the canvas."""
    if crop is None:
        return [0, 0, 0], 1.0
    x0, y0, x1, y1 = crop
    return [round(((x0 + x1) / 2 - 250) / 100, 4), round((500 - (y0 + y1) / 2) / 100, 4), 0], 1 / size


def at_place(d, crop, parent_crop=None, size=CLOSE_SCALE):
    """Puts d where its crop sits, inside a parent placed by parent_crop."""
    pos, scale = placed(crop, size)
    ppos, pscale = placed(parent_crop)
    pos = [round((pos[i] - ppos[i]) / pscale, 4) for i in range(2)] + [0]
    scale = scale / pscale
    if any(pos):
        d["pos"] = pos
    if scale != 1:
        d["scale"] = [scale, scale, 1]
    return d


def slot(name, tag, s, order, layer, alpha=1.0, enabled=True, children_first=None, folder=None, parent_crop=None):
    incoming = sprite("Incoming", s, order + 1, layer, 0.0)
    return at_place(sprite(name, s, order, layer, alpha, enabled, tag, [incoming] + (children_first or [])),
                    CROPS.get(folder), parent_crop, SCALES.get(folder, CLOSE_SCALE))


def world():
    cams = [obj("Main Camera", tag="MainCamera", pos=CAM_POS, components=[
        comp("Camera", orthographicSize=15, depth=0, cullingMask=1, backgroundColor="#FBE3EE", clearFlags="SolidColor"),
        {"type": "Dressup", **DRESSUP_FIELDS},
        {"type": "MakeUp", **MAKEUP_FIELDS},
        comp("AudioSource", clip="Sounds/Pick", volume=0.5, playOnAwake=False),
    ])]
    for i, (name, mask) in enumerate([("Hair Camera", 2), ("Accessory Camera", 4), ("Front Camera", 8)]):
        cams.append(obj(name, pos=CAM_POS, components=[
            comp("Camera", orthographicSize=15, depth=i + 1, cullingMask=mask, clearFlags="Nothing")]))
    backdrop = slot("Backdrop", None, "Challages_Res/DressUp/Backgrounds/0", -10, 0)
    backdrop.pop("tag", None)
    backdrop["pos"] = [0, -12, 5]
    backdrop["scale"] = [1.65, 1.65, 1]
    lips = obj("Lips", layer=3, pos=[0, 3.0, 0], scale=[0.125, 0.125, 1], children=[
        sprite("Smile", "MakeUp/lips_smile", 2, 3, active=False),
        sprite("Rest", "MakeUp/lips_rest", 2, 3, children=[sprite("Overlay", None, 3, 3, 0.0)]),
        sprite("Kiss", "MakeUp/lips_kiss", 2, 3, active=False),
    ])
    start = CROPS["DressUp/outfit_start"]
    outfit = at_place(sprite("Outfit", "DressUp/outfit_start", 2, 0, tag="ModelDress", children=[
        slot("Bottom", None, "Challages_Res/DressUp/Bottoms/0", 3, 0, 0.0, folder="Bottoms", parent_crop=start),
        slot("Dress", None, None, 7, 0, 0.0, folder="Dresses", parent_crop=start),
        slot("Top", None, "Challages_Res/DressUp/Tops/0", 5, 0, 0.0, folder="Tops", parent_crop=start),
    ]), start)
    # The figure fills the screen between the top buttons and the progress bar, its head high
    # enough that the close framings of the head and the waving hand show each in the middle of
    # the free screen.
    figure = obj("Figure", scale=[FIGURE_SCALE, FIGURE_SCALE, 1], children=[
        at_place(sprite("Body", "DressUp/figure", 0, 0), CROPS["DressUp/figure"]),
        *[at_place(sprite(name.split("_")[-1].capitalize(), name, 1, 0), crop, size=SCALES[name])
          for name, crop in DETAILS.items()],
        outfit,
        slot("Shoes", "Shoes", "Challages_Res/DressUp/Shoes/0", 9, 0, enabled=False),
        slot("Hair", "Hair", "Challages_Res/DressUp/Hairs/0", 0, 1, folder="Hairs"),
        slot("Glasses", "Glasses", None, 5, 1, folder="Glasses"),
        slot("Necklace", "Neckless", None, 0, 2, folder="Necklace"),
        slot("Bracelet", "Bracelate", None, 2, 2, folder="Bracelate"),
        slot("Bag", "Bag", None, 4, 2),
        lips,
    ])
    return cams + [backdrop, obj("Model", pos=[0, MODEL_Y, 0], scale=[0.57, 0.57, 1], children=[figure])]


def category_bar():
    rows = []
    for r in range(2):
        buttons = []
        for k in range(5):
            c = r * 5 + k
            label, icon, bg, *_ = CATEGORIES[c]
            buttons.append(obj(label, rect=rect(-400 + 200 * k, 0, 130, 130), components=[
                image(f"Art/Home/{bg}", True), button("CatagorySelection", c)], children=[
                obj("Icon", rect=rect(0, 4, 84, 84), components=[image(f"DressUp/Icons/cat_{icon}")]),
                obj("Label", rect=rect(0, -86, 200, 44), components=[text(label, 30)])]))
        rows.append(obj(f"Row {r + 1}", rect=rect(0, 100 - 190 * r, 1040, 170), children=buttons))
    return obj("Category Bar", active=False, rect=rect(0, 215, 1060, 420, (0.5, 0)),
               components=[image("Art/UI/panel", False, "#FFFFFFEE")],
               children=[obj("Inner", rect=rect(0, 0, 1040, 380), children=[
                   obj("Groups", rect=rect(0, 0, 1040, 380), children=rows)])])


def side_panel():
    lists = []
    for c, (label, _icon, _bg, op, folder, count) in enumerate(CATEGORIES):
        items = []
        # Every item of a list shows whole in the panel: a long list sits closer together.
        pitch = min(172, (LIST_HEIGHT - 20) // count)
        side = min(150, pitch - 12)
        for i in range(count):
            kids = [] if folder == "Backgrounds" else [
                obj("Lock", rect=rect(side / 3, side / 3, 60, 60), components=[image("MakeUp/lock_badge")])]
            items.append(obj(f"Item {i}", rect=rect(0, -10 - pitch / 2 - pitch * i, side, side, (0.5, 1)),
                             components=[image(f"DressUp/Icons/{folder}/{i}", True), button(op, i)],
                             children=kids))
        lists.append(obj(label, active=(c == 0), rect={**rect(0, 0, 200, 20 + pitch * count, (0.5, 1)), "pivot": [0.5, 1]},
                         children=items))
    return [
        obj("Side Panel Shown", rect=rect(-130, 1130, 10, 10, (1, 0))),
        obj("Side Panel", rect=rect(240, 1130, 230, 1180, (1, 0)),
            components=[image("Art/UI/panel", False, "#FFFFFFEE")], children=[
                obj("Items", rect=rect(0, 0, 210, LIST_HEIGHT), components=[
                    comp("Image", sprite=None, color=[1, 1, 1, 0], raycastTarget=True),
                    comp("ScrollRect", content="Canvas/UI/Side Panel/Items/Dresses", horizontal=False, vertical=True),
                    comp("Mask")], children=lists)]),
    ]


def screen():
    top = [
        obj("Home", rect=rect(100, -100, 140, 140, (0, 1)),
            components=[image("Art/UI/home_button", True), button("Go_Home")],
            children=[obj("Icon", rect=rect(0, 6, 77, 77), components=[image("Art/Icons/home")])]),
        obj("Coins", rect=rect(285, -100, 200, 80, (0, 1)), children=[
            obj("Pill", rect=rect(0, 0, 200, 80), components=[image("Art/UI/pill", False, "#FFFFFFDD")], children=[
                obj("Amount", rect=rect(26, 2, 120, 70), components=[text("0", 40)]),
                obj("Coin", rect=rect(-62, 2, 60, 60), components=[image("Art/UI/coin")])])]),
        obj("Tick", rect=rect(-100, -100, 150, 150, (1, 1)), scale=[0, 0, 1],
            components=[image("Art/Home/round_mint", True), button("On_tick_Click")],
            children=[obj("Icon", rect=rect(0, 6, 82, 82), components=[image("Art/Icons/tick")])]),
        # The progress bar rises from behind the category bar to just above it.
        obj("Progress Shown", rect=rect(0, 470, 10, 10, (0.5, 0))),
        obj("Progress", rect=rect(0, 300, 560, 64, (0.5, 0)), components=[image("Art/UI/bar_frame")], children=[
            obj("Fill", rect=rect(0, 0, 540, 46), components=[comp(
                "Image", sprite="Art/UI/bar_fill", imageType="Filled", fillMethod="Horizontal", fillOrigin=0,
                fillAmount=0, raycastTarget=False)])]),
    ]
    # The intro is modal: a shade over the whole screen takes every tap that misses its card's
    # button, so nothing under it (the category bar) reacts while it shows.
    popup = obj("Welcome", tag="PopUpManu", rect={"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
                components=[image("Art/UI/square", True, "#3B335540")], children=[
        obj("Card", rect=rect(0, 40, 820, 560), components=[image("Art/UI/panel", True)]),
        obj("Title", rect=rect(0, 210, 760, 100), components=[text("Dress her up!", 64)]),
        obj("Note", rect=rect(0, 80, 720, 140), components=[
            text("Pick a category below,\nthen tap an item to try it on.", 36, "#3B3355CC")]),
        obj("Go", rect=rect(0, -120, 400, 140), components=[image("Art/UI/button_green", True), button("HidePopUpManu")],
            children=[obj("Label", rect=rect(0, 8, 360, 120), components=[text("Let's go!", 54, "#FFFFFF")])]),
    ])
    toast = obj("Toast", rect=rect(0, 560, 900, 140, (0.5, 0)), components=[
        image("Art/Home/toast"), comp("CanvasGroup", alpha=0, blocksRaycasts=False), comp("Toast")], children=[
        obj("Message", rect=rect(40, 4, 740, 120), components=[{**text("", 36, "#FFFFFF"), "bestFit": True}])])
    return obj("Canvas", components=[comp("Canvas", sortingOrder=0)], children=[
        obj("UI", rect=rect(0, 0, 1080, 1920), children=top + side_panel() + [category_bar(), popup]),
        toast,
        leave_question("Leave the dress-up?", "Your outfit will not be kept.")])


DRESSUP_FIELDS = {
    "lowerBar": "Canvas/UI/Category Bar",
    "sidePanel": ["Canvas/UI/Side Panel Shown", "Canvas/UI/Side Panel"],
    "earRings": "Backdrop",
    "makeUpCams": ["Main Camera", "Hair Camera", "Accessory Camera", "Front Camera"],
    "Progress_bar": ["Canvas/UI/Progress", "Canvas/UI/Progress Shown"],
    "CoinCounter": "Canvas/UI/Coins",
}
MAKEUP_FIELDS = {
    "Model": "Model",
    "modelLips": "Model/Figure/Lips",
    "click": "Canvas/UI/Tick",
    "background": "Backdrop",
    "cnvasForDisable": "Canvas/UI",
    "leavePanel": "Canvas/Leave Panel",
}


def scene():
    return {"name": "Dress_Up", "objects": world() + [screen()]}


if __name__ == "__main__":
    with open(OUT, "w") as f:
        json.dump(scene(), f, indent=1)
        f.write("\n")
