#!/usr/bin/env python3
"""Writes the dress-up challenge's SVG art: the figure and every wardrobe item.

Run from the repository root: tools/makeup_art/dress_up_art.py. Every layer picture is drawn on
the figure's own 500 x 1000 canvas (y down), so a slot only has to sit where the figure sits.
Landmarks: head centre (250, 150), shoulders y 270, waist y 470, hips y 540, feet y 960; the
figure's right hand waves beside the head at (105, 300), its left hand hangs at (372, 560).
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INK = "#3B3355"
SKIN, SKIN_DARK = "#FFD9C4", "#F2B49C"
W, H = 500, 1000


# What the close-ups show (the head, the waving hand, the upper body) is drawn twice as large as
# the figure's canvas, each layer cut to the part of the canvas its items can cover; the scene
# places and scales each slot to match (dress_up_scene.py reads CROPS and CLOSE_SCALE).
CLOSE_SCALE = 2
# Closer still: the head's and the hand's close views show these at about three times the
# canvas's size on a full-size screen.
SCALES = {"Hairs": 3, "Glasses": 3, "Necklace": 3, "Bracelate": 4,
          "DressUp/figure_head": 3, "DressUp/figure_arm": 3}
# The figure's face and waving arm again, cut from the same drawing at three times the size and
# laid over the body where they lie (their cuts run through solid skin or empty canvas).
DETAILS = {"DressUp/figure_head": (150, 50, 350, 268), "DressUp/figure_arm": (40, 270, 200, 452)}
CROPS = {  # folder -> (x0, y0, x1, y1) on the figure's canvas
    "DressUp/figure": (30, 40, 470, 1000),
    "DressUp/outfit_start": (140, 250, 360, 610),
    "Dresses": (100, 255, 400, 935),
    "Tops": (140, 245, 360, 500),
    "Bottoms": (130, 460, 370, 940),
    "Hairs": (130, 0, 370, 410),
    "Glasses": (150, 110, 350, 190),
    "Bracelate": (70, 345, 130, 410),
    "Necklace": (200, 255, 300, 350),
}


def write(rel, body, w=W, h=H, defs="", crop=None, scale=1):
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    d = f"<defs>{defs}</defs>\n" if defs else ""
    x0, y0, x1, y1 = crop or (0, 0, w, h)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{(x1 - x0) * scale}" height="{(y1 - y0) * scale}" '
                f'viewBox="{x0} {y0} {x1 - x0} {y1 - y0}">\n{d}{body}</svg>\n')


def dark(c, k=0.22):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(round(v * (1 - k)) for v in (r, g, b))


def light(c, k=0.4):
    r, g, b = (int(c[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(round(v + (255 - v) * k) for v in (r, g, b))


# The waving arm: the upper arm hangs beside the body (the mirror of the other one), the forearm
# rises outwards from the elbow and the open hand waves at the height of the chest.
ELBOW = (145, 423)
WRIST = (95, 372)


def waving_arm():
    ex, ey = ELBOW
    wx, wy = WRIST
    fx, fy = wx - ex, wy - ey
    n = math.hypot(fx, fy)
    dx, dy = fx / n, fy / n          # along the forearm, towards the hand
    px, py = -dy, dx                 # across it
    def at(t, u):                    # t along the forearm from the wrist, u across it
        return f"{wx + dx * t + px * u:.1f} {wy + dy * t + py * u:.1f}"
    fore = (f'<path d="M{ex + px * 13:.1f} {ey + py * 13:.1f} L{at(0, 10)} L{at(0, -10)} '
            f'L{ex - px * 13:.1f} {ey - py * 13:.1f} Z" fill="{SKIN}"/>'
            f'<circle cx="{ex}" cy="{ey}" r="13" fill="{SKIN}"/>')
    upper = (f'<path d="M182 276 C156 276 144 300 142 330 C138 360 134 390 132 420 L158 426 C160 396 168 364 182 336 Z" '
             f'fill="{SKIN}"/>')
    # The hand bends up at the wrist, so the fingers point nearly straight up: four fanned about
    # the hand's direction, and the thumb to the side of the body.
    ha = math.atan2(dy, dx) + 0.55
    hx, hy = math.cos(ha), math.sin(ha)
    qx, qy = -hy, hx
    cx, cy = wx + hx * 15, wy + hy * 15
    fingers = ""
    for u, spread, length in [(-10, -0.2, 21), (-3.5, -0.06, 26), (3.5, 0.06, 27), (10, 0.2, 23)]:
        a = ha + spread
        bx, by = cx + hx * 8 + qx * u, cy + hy * 8 + qy * u
        fingers += f'<path d="M{bx:.1f} {by:.1f} L{bx + math.cos(a) * length:.1f} {by + math.sin(a) * length:.1f}"/>'
    tb = (cx + qx * 12, cy + qy * 12)
    ta = ha + 0.9
    fingers += f'<path d="M{tb[0]:.1f} {tb[1]:.1f} L{tb[0] + math.cos(ta) * 17:.1f} {tb[1] + math.sin(ta) * 17:.1f}"/>'
    palm = (f'<ellipse cx="{cx:.1f}" cy="{cy:.1f}" rx="17" ry="19" fill="{SKIN}" '
            f'transform="rotate({math.degrees(ha) + 90:.1f} {cx:.1f} {cy:.1f})"/>')
    return f"""
  {upper}
  {fore}
  <g stroke="{SKIN}" stroke-width="10" stroke-linecap="round">{fingers}</g>
  {palm}"""


def figure():
    # One skin colour for every part; parts overlap generously so that no seam shows where they
    # meet. Arms and legs taper (shoulder to elbow to wrist, hip to knee to ankle).
    shade = f'fill="{SKIN_DARK}" opacity="0.45"'
    legs = ""
    for flip in (False, True):
        def x(v):
            return 500 - v if flip else v
        legs += f"""
  <path d="M{x(190)} 520 C{x(184)} 610 {x(196)} 690 {x(210)} 752 C{x(196)} 800 {x(196)} 866 {x(216)} 930
           C{x(204)} 942 {x(186)} 950 {x(186)} 962 C{x(186)} 972 {x(232)} 972 {x(240)} 964 C{x(242)} 952 {x(238)} 944 {x(236)} 930
           C{x(240)} 870 {x(242)} 806 {x(239)} 752 C{x(246)} 690 {x(252)} 620 {x(254)} 520 Z" fill="{SKIN}"/>
  <path d="M{x(214)} 744 Q{x(225)} 756 {x(236)} 744" fill="none" stroke="{SKIN_DARK}" stroke-width="4" stroke-linecap="round" opacity="0.7"/>"""
    body = f"""
  <ellipse cx="250" cy="975" rx="150" ry="18" fill="{INK}" opacity="0.15"/>
  {legs}
{waving_arm()}
  <path d="M318 276 C344 276 356 300 358 330 C362 360 366 390 368 420 L342 426 C340 396 332 364 318 336 Z" fill="{SKIN}"/>
  <path d="M341 414 L368 412 C374 458 380 500 382 534 L358 540 C352 500 346 458 341 414 Z" fill="{SKIN}"/>
  <path d="M356 540 C352 556 356 574 368 580 C382 584 390 570 388 552 C387 540 380 532 370 532 C362 532 358 534 356 540 Z" fill="{SKIN}"/>
  <path d="M358 548 C350 552 350 562 358 566" fill="none" stroke="{SKIN_DARK}" stroke-width="3" stroke-linecap="round"/>
  <path d="M180 272 C214 258 286 258 320 272 C334 280 338 296 334 314 C326 380 306 430 302 470
           C300 500 312 520 306 550 L194 550 C188 520 200 500 198 470 C194 430 174 380 166 314 C162 296 166 280 180 272 Z" fill="{SKIN}"/>
  <path d="M230 196 L232 262 Q250 278 268 262 L270 196 Z" fill="{SKIN}"/>
  <path d="M231 214 Q250 246 269 214 L269 200 L231 200 Z" {shade}/>
  <circle cx="250" cy="150" r="86" fill="{SKIN}"/>
  <path d="M196 218 Q250 246 304 218 Q282 236 250 237 Q218 236 196 218 Z" {shade}/>
  <ellipse cx="166" cy="160" rx="14" ry="20" fill="{SKIN}"/>
  <ellipse cx="168" cy="161" rx="7" ry="11" {shade}/>
  <ellipse cx="334" cy="160" rx="14" ry="20" fill="{SKIN}"/>
  <ellipse cx="332" cy="161" rx="7" ry="11" {shade}/>
  <ellipse cx="218" cy="152" rx="11" ry="14" fill="{INK}"/>
  <ellipse cx="282" cy="152" rx="11" ry="14" fill="{INK}"/>
  <circle cx="214" cy="146" r="4.5" fill="#FFFFFF"/><circle cx="278" cy="146" r="4.5" fill="#FFFFFF"/>
  <circle cx="222" cy="158" r="2" fill="#FFFFFF"/><circle cx="286" cy="158" r="2" fill="#FFFFFF"/>
  <path d="M204 142 Q206 136 210 134 M290 134 Q294 136 296 142" fill="none" stroke="{INK}" stroke-width="3" stroke-linecap="round"/>
  <path d="M200 126 Q218 116 236 124 M264 124 Q282 116 300 126" fill="none" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
  <ellipse cx="194" cy="182" rx="17" ry="10" fill="#FF9CB4" opacity="0.55"/>
  <ellipse cx="306" cy="182" rx="17" ry="10" fill="#FF9CB4" opacity="0.55"/>
  <path d="M246 164 Q250 176 257 171" fill="none" stroke="{SKIN_DARK}" stroke-width="4" stroke-linecap="round"/>
"""
    write("DressUp/figure", body, crop=CROPS["DressUp/figure"], scale=CLOSE_SCALE)
    for name, crop in DETAILS.items():
        write(name, body, crop=crop, scale=SCALES[name])
    # The starting outfit: a plain tee and shorts.
    write("DressUp/outfit_start", crop=CROPS["DressUp/outfit_start"], scale=CLOSE_SCALE, body=f"""
  <path d="M178 272 Q250 254 322 272 L346 320 L322 334 L318 470 L182 470 L178 334 L154 320 Z" fill="#EBDCC6"/>
  <path d="M214 268 Q250 292 286 268" fill="none" stroke="#D6C4AA" stroke-width="8"/>
  <path d="M182 466 L318 466 L324 600 L262 600 L250 560 L238 600 L176 600 Z" fill="#A9DBFF"/>
  <path d="M182 466 L318 466 L318 482 L182 482 Z" fill="#5AB8FF"/>
""")


DRESSES = [("#FF7A9C", "flare"), ("#A68CFF", "long"), ("#5FD3B5", "dots"), ("#FFC94D", "flare"), ("#5AB8FF", "long"), ("#E0596A", "dots"),
           ("#FFB0CF", "long")]


def dress(c, style):
    hem = 720 if style != "long" else 900
    spread = 140 if style == "flare" else 100
    dots = ""
    if style == "dots":
        dots = "".join(f'<circle cx="{x}" cy="{y}" r="9" fill="#FFFFFF" opacity="0.8"/>'
                       for x, y in [(220, 540), (280, 560), (200, 620), (260, 640), (310, 620), (240, 690), (180, 690)])
    return f"""
  <path d="M190 270 Q250 262 310 270 L322 330 Q330 420 306 470 L{250 + spread} {hem} Q250 {hem + 24} {250 - spread} {hem} L194 470 Q170 420 178 330 Z" fill="{c}"/>
  <path d="M194 470 Q250 490 306 470" fill="none" stroke="{dark(c)}" stroke-width="14"/>
  <path d="M206 276 Q250 320 294 276" fill="none" stroke="{light(c)}" stroke-width="8" stroke-linecap="round"/>
  <path d="M{250 - spread + 20} {hem - 20} Q250 {hem} {250 + spread - 20} {hem - 20}" fill="none" stroke="{light(c)}" stroke-width="8" opacity="0.7"/>
  {dots}
"""


TOPS = [("#FF8A4D", "tee"), ("#5FD3B5", "stripes"), ("#A68CFF", "hoodie"), ("#FF7A9C", "tee"), ("#FFC94D", "stripes")]


def top(c, style):
    extra = ""
    if style == "stripes":
        extra = "".join(f'<rect x="178" y="{y}" width="144" height="14" fill="#FFFFFF" opacity="0.75"/>' for y in range(300, 470, 40))
    if style == "hoodie":
        extra = f'<path d="M206 272 Q250 330 294 272" fill="{dark(c)}"/><rect x="214" y="400" width="72" height="40" rx="14" fill="{dark(c)}"/>'
    return f"""
  <path d="M176 270 Q250 252 324 270 L352 326 L326 344 L322 486 L178 486 L174 344 L148 326 Z" fill="{c}"/>
  {extra}
  <path d="M212 266 Q250 294 288 266" fill="none" stroke="{dark(c)}" stroke-width="8"/>
  <rect x="178" y="478" width="144" height="12" rx="6" fill="{dark(c)}"/>
"""


BOTTOMS = [("#3A8CE0", "jeans"), ("#FF7A7A", "skirt"), ("#3B3355", "jeans"), ("#FFC94D", "skirt"), ("#A68CFF", "skirt")]


def bottom(c, style):
    if style == "skirt":
        return f"""
  <path d="M184 470 L316 470 L356 660 Q250 684 144 660 Z" fill="{c}"/>
  <path d="M184 470 L316 470 L318 494 L182 494 Z" fill="{dark(c)}"/>
  <path d="M200 520 L186 650 M250 520 L250 670 M300 520 L314 650" stroke="{dark(c)}" stroke-width="6" opacity="0.6"/>
"""
    return f"""
  <path d="M182 470 L318 470 L310 930 L262 930 L250 580 L238 930 L190 930 Z" fill="{c}"/>
  <path d="M182 470 L318 470 L318 494 L182 494 Z" fill="{dark(c)}"/>
  <path d="M198 900 L236 900 M264 900 L302 900" stroke="{light(c)}" stroke-width="8"/>
  <path d="M222 510 Q226 540 210 550" fill="none" stroke="{light(c)}" stroke-width="5"/>
"""


HAIRS = [("#6A5A94", "long"), ("#E8A12F", "bun"), ("#7A4B3A", "bob"), ("#E0596A", "long"), ("#3B3355", "bun")]


def hair(c, style):
    d = dark(c)
    fringe = f'<path d="M164 136 C160 66 210 50 250 52 C300 50 344 76 336 134 C320 100 290 88 262 94 C240 108 200 114 164 136 Z" fill="{c}"/>'
    if style == "long":
        back = f'<path d="M160 150 C150 60 350 60 340 150 L356 380 Q300 400 290 300 L210 300 Q200 400 144 380 Z" fill="{d}" mask="url(#face)"/>'
    elif style == "bun":
        back = f'<circle cx="250" cy="46" r="46" fill="{d}"/><circle cx="250" cy="42" r="36" fill="{c}"/>' \
               f'<path d="M162 160 C150 70 350 70 338 160 Z" fill="{d}" mask="url(#face)"/>'
    else:
        back = f'<path d="M158 150 C150 60 350 60 342 150 L346 226 Q326 236 318 200 L182 200 Q174 236 154 226 Z" fill="{d}" mask="url(#face)"/>'
    # The back of the hair leaves the face free.
    mask = '<mask id="face"><rect width="500" height="1000" fill="#FFFFFF"/><circle cx="250" cy="150" r="86" fill="#000000"/></mask>'
    return mask + back + fringe + f'<path d="M200 80 Q240 62 290 74" fill="none" stroke="{light(c)}" stroke-width="8" stroke-linecap="round"/>'


SHOES = ["#E0596A", "#3B3355", "#FFFFFF", "#A68CFF", "#FFC94D"]


def shoes(c):
    return f"""
  <path d="M196 934 L240 934 Q246 962 238 972 L180 972 Q168 972 172 958 Q180 944 196 934 Z" fill="{c}" stroke="{dark(c, 0.35)}" stroke-width="4"/>
  <path d="M260 934 L304 934 Q320 944 328 958 Q332 972 320 972 L262 972 Q254 962 260 934 Z" fill="{c}" stroke="{dark(c, 0.35)}" stroke-width="4"/>
  <rect x="174" y="966" width="68" height="10" rx="5" fill="{dark(c, 0.35)}"/><rect x="258" y="966" width="68" height="10" rx="5" fill="{dark(c, 0.35)}"/>
"""


BRACELETS = ["#FFC94D", "#5FD3B5", "#FF7A9C", "#5AB8FF", "#A68CFF"]


def bracelet_beads():
    """Five beads round the wrist of the waving arm, a little towards the elbow, bowed towards the hand."""
    ex, ey = ELBOW
    wx, wy = WRIST
    n = math.hypot(wx - ex, wy - ey)
    dx, dy = (wx - ex) / n, (wy - ey) / n
    px, py = -dy, dx
    cx, cy = wx - dx * 6, wy - dy * 6
    return [(cx + px * u + dx * (2 - abs(u) * 0.12), cy + py * u + dy * (2 - abs(u) * 0.12)) for u in (-10, -3.4, 3.4, 10)]


BRACELET_AT = (WRIST[0] + 3, WRIST[1] + 3)


def bracelet(c):
    pts = bracelet_beads()
    band = (f'<path d="M{pts[0][0]:.1f} {pts[0][1]:.1f} L{pts[-1][0]:.1f} {pts[-1][1]:.1f}" stroke="{dark(c)}" '
            f'stroke-width="3" stroke-linecap="round"/>')
    beads = "".join(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="5.6" fill="{c if k % 2 else light(c)}" stroke="{dark(c)}" stroke-width="1.6"/>'
                    f'<circle cx="{x - 1.6:.1f}" cy="{y - 1.8:.1f}" r="1.6" fill="#FFFFFF" opacity="0.8"/>'
                    for k, (x, y) in enumerate(pts))
    return band + beads


NECKLACES = ["#FFC94D", "#FF7A9C", "#5FD3B5", "#FFFFFF", "#A68CFF", "#5AB8FF"]


def necklace(c):
    return f"""
  <path d="M214 266 Q250 318 286 266" fill="none" stroke="{dark(c)}" stroke-width="5"/>
  <path d="M250 300 L264 318 L250 338 L236 318 Z" fill="{c}" stroke="{dark(c)}" stroke-width="3"/>
  <circle cx="246" cy="314" r="3" fill="#FFFFFF"/>
"""


GLASSES = [("#3B3355", "round"), ("#FF7A9C", "heart"), ("#5AB8FF", "square"), ("#FFC94D", "star"), ("#A68CFF", "round")]


def glasses(c, style):
    def lens(cx):
        if style == "square":
            return f'<rect x="{cx - 26}" y="126" width="52" height="44" rx="10" fill="{light(c, 0.6)}" fill-opacity="0.55" stroke="{c}" stroke-width="7"/>'
        if style == "heart":
            return (f'<path d="M{cx} 174 L{cx - 28} 144 Q{cx - 30} 122 {cx - 12} 122 Q{cx} 124 {cx} 136 Q{cx} 124 {cx + 12} 122 '
                    f'Q{cx + 30} 122 {cx + 28} 144 Z" fill="{light(c, 0.5)}" fill-opacity="0.7" stroke="{c}" stroke-width="6"/>')
        if style == "star":
            return (f'<path d="M{cx} 118 L{cx + 9} 140 L{cx + 30} 142 L{cx + 13} 156 L{cx + 19} 178 L{cx} 166 L{cx - 19} 178 '
                    f'L{cx - 13} 156 L{cx - 30} 142 L{cx - 9} 140 Z" fill="{light(c, 0.5)}" fill-opacity="0.7" stroke="{c}" stroke-width="5"/>')
        return f'<circle cx="{cx}" cy="150" r="27" fill="{light(c, 0.6)}" fill-opacity="0.55" stroke="{c}" stroke-width="7"/>'
    return lens(218) + lens(282) + f'<path d="M244 146 Q250 140 256 146" fill="none" stroke="{c}" stroke-width="6"/>' \
        f'<path d="M190 144 L168 138 M310 144 L332 138" stroke="{c}" stroke-width="6" stroke-linecap="round"/>'


BAGS = ["#E0596A", "#5FD3B5", "#FFC94D", "#A68CFF"]


def bag(c):
    return f"""
  <path d="M348 566 Q372 520 396 566" fill="none" stroke="{dark(c)}" stroke-width="8"/>
  <rect x="334" y="560" width="80" height="70" rx="18" fill="{c}"/>
  <rect x="334" y="560" width="80" height="24" rx="12" fill="{dark(c)}"/>
  <circle cx="374" cy="586" r="7" fill="#FFC94D"/>
"""


BACKGROUNDS = [("#FBE3EE", "#FFB0CF"), ("#E3F4FF", "#A9DBFF"), ("#E6FBF3", "#A8EDD9"), ("#FFF4D6", "#FFE59A")]


def background(c1, c2, k):
    shapes = "".join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="{c2}" opacity="0.6"/>'
                     for x, y, r in [(120, 300, 90), (940, 420, 140), (200, 1500, 160), (900, 1700, 110), (540, 900, 60)])
    stage = f'<ellipse cx="540" cy="1700" rx="560" ry="200" fill="{c2}"/><ellipse cx="540" cy="1680" rx="520" ry="170" fill="{light(c2, 0.5)}"/>'
    stars = "".join(f'<path d="M{x} {y - 26} L{x + 8} {y - 8} L{x + 26} {y} L{x + 8} {y + 8} L{x} {y + 26} L{x - 8} {y + 8} '
                    f'L{x - 26} {y} L{x - 8} {y - 8} Z" fill="#FFFFFF" opacity="0.85"/>'
                    for x, y in [(160 + 40 * k, 700), (880, 260 + 30 * k), (760, 1100), (300, 1150)])
    return f'<rect width="1080" height="1920" fill="{c1}"/>{shapes}{stage}{stars}'


def icon_card(inner_svg_rel_body, scale, tx, ty):
    """A 160 x 160 button showing a part of a layer picture, scaled into the card."""
    return f"""
  <rect x="8" y="14" width="144" height="144" rx="40" fill="{INK}" opacity="0.16"/>
  <rect x="8" y="6" width="144" height="144" rx="40" fill="#FFFFFF"/>
  <g transform="translate({tx} {ty}) scale({scale})">{inner_svg_rel_body}</g>
"""


def main():
    figure()
    kinds = [
        ("Dresses", [dress(c, s) for c, s in DRESSES], 0.2, (80 - 250 * 0.2, 72 - 500 * 0.2)),
        ("Tops", [top(c, s) for c, s in TOPS], 0.4, (80 - 250 * 0.4, 78 - 380 * 0.4)),
        ("Bottoms", [bottom(c, s) for c, s in BOTTOMS], 0.22, (80 - 250 * 0.22, 78 - 700 * 0.22)),
        ("Hairs", [hair(c, s) for c, s in HAIRS], 0.42, (80 - 250 * 0.42, 80 - 180 * 0.42)),
        ("Shoes", [shoes(c) for c in SHOES], 0.75, (80 - 250 * 0.75, 78 - 955 * 0.75)),
        ("Glasses", [glasses(c, s) for c, s in GLASSES], 0.75, (80 - 250 * 0.75, 78 - 150 * 0.75)),
        ("Bracelate", [bracelet(c) for c in BRACELETS], 1.6, (80 - BRACELET_AT[0] * 1.6, 78 - BRACELET_AT[1] * 1.6)),
        ("Necklace", [necklace(c) for c in NECKLACES], 1.4, (80 - 250 * 1.4, 78 - 300 * 1.4)),
        ("Bags", [bag(c) for c in BAGS], 1.2, (80 - 374 * 1.2, 78 - 580 * 1.2)),
    ]
    for folder, bodies, scale, (tx, ty) in kinds:
        for n, b in enumerate(bodies):
            if folder in CROPS:
                write(f"Challages_Res/DressUp/{folder}/{n}", b, crop=CROPS[folder], scale=SCALES.get(folder, CLOSE_SCALE))
            else:
                write(f"Challages_Res/DressUp/{folder}/{n}", b)
            write(f"DressUp/Icons/{folder}/{n}", icon_card(b, scale, tx, ty), 160, 160)
    for n, (c1, c2) in enumerate(BACKGROUNDS):
        body = background(c1, c2, n)
        write(f"Challages_Res/DressUp/Backgrounds/{n}", body, 1080, 1920)
        write(f"DressUp/Icons/Backgrounds/{n}", icon_card(body, 0.075, 40, 6), 160, 160)
    write("DressUp/blank", '<rect width="500" height="1000" fill="#FFFFFF" opacity="0"/>')

    # Category icons, white on the round buttons.
    icons = {
        "dress": '<path d="M46 24 L74 24 L78 46 L96 100 Q60 110 24 100 L42 46 Z" fill="#FFFFFF"/>',
        "top": '<path d="M36 30 Q60 22 84 30 L104 50 L92 62 L86 56 L86 98 L34 98 L34 56 L28 62 L16 50 Z" fill="#FFFFFF"/>',
        "bottom": '<path d="M34 22 L86 22 L92 100 L68 100 L60 50 L52 100 L28 100 Z" fill="#FFFFFF"/>',
        "hair": '<path d="M24 70 C20 20 100 20 96 70 L100 100 Q84 104 80 80 L40 80 Q36 104 20 100 Z" fill="#FFFFFF"/>',
        "shoes": '<path d="M20 70 L56 70 Q64 90 56 96 L18 96 Q10 90 20 70 Z M64 60 L94 60 Q106 76 100 96 L68 96 Z" fill="#FFFFFF"/>',
        "glasses": '<circle cx="38" cy="62" r="20" fill="none" stroke="#FFFFFF" stroke-width="9"/><circle cx="82" cy="62" r="20" fill="none" stroke="#FFFFFF" stroke-width="9"/><path d="M56 60 Q60 56 64 60" stroke="#FFFFFF" stroke-width="7" fill="none"/>',
        "bracelet": '<circle cx="60" cy="62" r="30" fill="none" stroke="#FFFFFF" stroke-width="12" stroke-dasharray="10 6"/>',
        "necklace": '<path d="M26 30 Q60 96 94 30" fill="none" stroke="#FFFFFF" stroke-width="8"/><path d="M60 70 L74 86 L60 104 L46 86 Z" fill="#FFFFFF"/>',
        "bag": '<path d="M40 46 Q60 10 80 46" fill="none" stroke="#FFFFFF" stroke-width="9"/><rect x="24" y="44" width="72" height="56" rx="16" fill="#FFFFFF"/>',
        "scene": '<rect x="20" y="26" width="80" height="68" rx="14" fill="#FFFFFF"/><path d="M28 86 L52 58 L68 74 L78 64 L94 86 Z" fill="#A68CFF"/><circle cx="80" cy="44" r="8" fill="#FFC94D"/>',
    }
    for name, g in icons.items():
        shadow = g.replace("#FFFFFF", INK)
        write(f"DressUp/Icons/cat_{name}", f'<g transform="translate(0 4)" opacity="0.2">{shadow}</g>{g}', 120, 120)


if __name__ == "__main__":
    main()
