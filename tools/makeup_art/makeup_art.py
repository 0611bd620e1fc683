#!/usr/bin/env python3
"""Writes the make-up challenge's SVG art: the face and its overlays, the item pictures, the
finished make-up pictures the brushes reveal, the brushes and the bar icons.

Run from the repository root: tools/makeup_art/makeup_art.py. The SVGs it writes are committed;
the build renders them like every other picture.

Face geometry (the face pictures are 600 x 820, y down): the painted layers cover the square
x 60..540, y 200..680 of the face, which is 480 x 480 pixels of layer. Layer pixel (lx, ly), ly
counted from the bottom, is face point (60 + lx, 680 - ly). The eyes sit at layer (155, 255) and
(325, 255), the cheeks at (118, 175) and (362, 175), the lips at (240, 115).
"""
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
INK = "#3B3355"

SKIN, SKIN_DARK, SKIN_LIGHT = "#FFD9C4", "#F2B49C", "#FFE9DD"
HAIR, HAIR_DARK, HAIR_LIGHT = "#6A5A94", "#4A3F70", "#8C7DBB"

LENSES = [("#5AB8FF", "#3A8CE0"), ("#5FD3B5", "#3BAA8F"), ("#A68CFF", "#7E63E6"),
          ("#FFC94D", "#C9892A"), ("#FF7A9C", "#E0596A"), ("#9BA6C9", "#66709A")]
LIPSTICKS = ["#E8455A", "#FF7AA8", "#B0306A", "#E8957A", "#9A5CE0", "#FF8A4D"]
SHADES = ["#A68CFF", "#5AB8FF", "#5FD3B5", "#FFC94D", "#FF7A7A", "#C26BC9"]
LASHES = ["#2E2840", "#6B3F2A", "#2F4FA8", "#6B2E8C", "#1F7A64", "#C2405A"]
BLUSHES = ["#FF7A7A", "#FF8FB8", "#FFAA80", "#E58CE0", "#E0596A", "#FFB36B"]
NATURAL_LIPS = "#EE8F8F"


def write(rel, w, h, body, defs="", scale=1, crop=None):
    """Writes a w x h drawing; scale > 1 renders it that many times larger (the scene shows it
    1/scale as large), for pictures the camera brings close. crop (x0, y0, x1, y1) keeps only that
    part of the drawing (the scene places the picture at the part's centre)."""
    path = os.path.join(ROOT, rel + ".svg")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    d = f"<defs>{defs}</defs>\n" if defs else ""
    x0, y0, x1, y1 = crop or (0, 0, w, h)
    with open(path, "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{round((x1 - x0) * scale)}" '
                f'height="{round((y1 - y0) * scale)}" viewBox="{x0} {y0} {x1 - x0} {y1 - y0}">\n{d}{body}</svg>\n')


def shade(hex_colour, k):
    """Mixes a colour towards black (k < 0) or white (k > 0)."""
    r, g, b = (int(hex_colour[i:i + 2], 16) for i in (1, 3, 5))
    t = 255 if k > 0 else 0
    k = abs(k)
    r, g, b = (round(c + (t - c) * k) for c in (r, g, b))
    return f"#{r:02X}{g:02X}{b:02X}"


# --- The face -----------------------------------------------------------------------------------
EYES = [(215, 425), (385, 425)]          # face points
# The face's pictures are drawn twice as large as the face's own units: the painting zoom brings
# them close, and at the screen's size they stay sharp.
FACE_SCALE = 2
FACE_H = 1000  # the face picture reaches below the mirror; the torso ends at the mirror's glass
# The mirror's glass (the backdrop's inner ellipse) in face points: the reflection ends there.
GLASS = (300, 429, 372, 551)
# The parts of the face's canvas that the fringe and the closed eyes cover (make_up_scene.py
# places them at these parts' centres).
FRINGE_CROP = (80, 110, 530, 372)
CLOSED_CROP = (150, 380, 450, 470)
CHEEKS = [(178, 505), (422, 505)]


def face():
    body = f"""
  <path d="M300 46 C120 46 52 170 56 330 C60 470 70 600 96 700 C120 780 190 800 240 790 L360 790
           C410 800 480 780 504 700 C530 600 540 470 544 330 C548 170 480 46 300 46 Z" fill="{HAIR_DARK}"/>
  <path d="M300 58 C136 58 70 176 74 332 C78 470 88 590 110 684 C130 760 190 772 236 766 L364 766
           C410 772 470 760 490 684 C512 590 522 470 526 332 C530 176 464 58 300 58 Z" fill="{HAIR}"/>
  <g clip-path="url(#glass)">
    <path d="M10 1000 C20 780 150 712 230 704 L370 704 C450 712 580 780 590 1000 Z" fill="#A68CFF"/>
    <path d="M24 1000 C34 792 150 724 230 716 L300 716 L370 716 C450 724 566 792 576 1000 Z" fill="#BBA6FF" opacity="0.6"/>
  </g>
  <path d="M250 640 L250 722 C270 750 330 750 350 722 L350 640 Z" fill="{SKIN_DARK}"/>
  <ellipse cx="300" cy="722" rx="52" ry="18" fill="{SKIN_DARK}"/>
  <ellipse cx="92" cy="455" rx="34" ry="50" fill="{SKIN_DARK}"/>
  <ellipse cx="508" cy="455" rx="34" ry="50" fill="{SKIN_DARK}"/>
  <ellipse cx="96" cy="455" rx="22" ry="34" fill="{SKIN}"/>
  <ellipse cx="504" cy="455" rx="22" ry="34" fill="{SKIN}"/>
  <circle cx="92" cy="506" r="9" fill="#FFC94D"/>
  <circle cx="508" cy="506" r="9" fill="#FFC94D"/>
  <path d="M300 190 C430 190 512 270 512 420 C512 560 430 690 300 690 C170 690 88 560 88 420
           C88 270 170 190 300 190 Z" fill="{SKIN}"/>
  <path d="M120 560 C160 650 230 690 300 690 C370 690 440 650 480 560 C430 640 370 672 300 672
           C230 672 170 640 120 560 Z" fill="{SKIN_DARK}" opacity="0.55"/>
  <ellipse cx="230" cy="260" rx="70" ry="34" fill="{SKIN_LIGHT}" opacity="0.7"/>
  <path d="M160 356 Q214 326 266 350" fill="none" stroke="{HAIR_DARK}" stroke-width="13" stroke-linecap="round"/>
  <path d="M334 350 Q386 326 440 356" fill="none" stroke="{HAIR_DARK}" stroke-width="13" stroke-linecap="round"/>
  <path d="M292 470 Q300 500 286 510 Q300 518 312 510" fill="none" stroke="{SKIN_DARK}" stroke-width="8"
        stroke-linecap="round" stroke-linejoin="round"/>
  <circle cx="150" cy="540" r="4" fill="{SKIN_DARK}"/><circle cx="166" cy="552" r="3.5" fill="{SKIN_DARK}"/>
  <circle cx="450" cy="540" r="4" fill="{SKIN_DARK}"/><circle cx="434" cy="552" r="3.5" fill="{SKIN_DARK}"/>
"""
    cx, cy, rx, ry = GLASS
    glass = f'<clipPath id="glass"><ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}"/></clipPath>'
    write("MakeUp/face", 600, FACE_H, body, glass, scale=FACE_SCALE)

    fringe = f"""
  <path d="M92 360 C80 230 160 136 300 130 C440 136 520 230 508 360 C496 300 470 262 430 236
           C420 278 380 300 330 290 C360 270 372 244 370 222 C330 262 250 286 160 280
           C130 300 104 330 92 360 Z" fill="{HAIR_DARK}"/>
  <path d="M98 344 C92 236 168 146 300 142 C432 146 506 236 500 344 C488 292 462 258 424 232
           C412 270 376 288 336 282 C362 262 370 238 366 214 C326 252 250 274 164 268
           C134 288 110 316 98 344 Z" fill="{HAIR}"/>
  <path d="M170 200 C220 166 300 156 360 170" fill="none" stroke="{HAIR_LIGHT}" stroke-width="14"
        stroke-linecap="round" opacity="0.8"/>
  <path d="M440 150 C462 122 500 120 512 146 C528 176 500 200 470 186 C488 170 478 150 440 150 Z" fill="#FF7A9C"/>
  <circle cx="478" cy="160" r="22" fill="#FF9CB4"/>
  <circle cx="478" cy="160" r="9" fill="#FFC94D"/>
"""
    write("MakeUp/hair_front", 600, 820, fringe, scale=FACE_SCALE, crop=FRINGE_CROP)

    closed = ""
    for (x, y) in EYES:
        closed += f"""
  <path d="M{x - 54} {y - 6} Q{x} {y - 34} {x + 54} {y - 6} Q{x} {y + 24} {x - 54} {y - 6} Z" fill="{SKIN_DARK}" opacity="0.45"/>
  <path d="M{x - 52} {y} Q{x} {y + 26} {x + 52} {y}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>
  <path d="M{x - 36} {y + 12} l-8 10 M{x - 12} {y + 18} l-3 12 M{x + 12} {y + 18} l3 12 M{x + 36} {y + 12} l8 10"
        stroke="{INK}" stroke-width="5" stroke-linecap="round"/>"""
    write("MakeUp/eyes_closed", 600, 820, closed, scale=FACE_SCALE, crop=CLOSED_CROP)

    # One open eye, 130 x 80, centred: the white, and (separately) the lid line drawn over the iris.
    white = f"""
  <path d="M10 44 Q65 -4 120 44 Q65 84 10 44 Z" fill="#FFFFFF"/>
  <path d="M14 46 Q65 80 116 46 Q65 70 14 46 Z" fill="#EDE6F5"/>
"""
    write("MakeUp/eye_white", 130, 80, white, scale=FACE_SCALE)
    # The lashes flick outwards, at the eye's outer corner: the left end for the left eye.
    lid = f"""
  <path d="M8 46 Q65 -6 122 46" fill="none" stroke="{INK}" stroke-width="8" stroke-linecap="round"/>
  <path d="M16 36 l-11 -9 M11 44 l-9 -3" stroke="{INK}" stroke-width="5" stroke-linecap="round"/>
"""
    write("MakeUp/eye_lid", 130, 80, lid, scale=FACE_SCALE)
    # The right eye is the mirror of the left one.
    write("MakeUp/eye_lid_right", 130, 80, f'<g transform="translate(130 0) scale(-1 1)">{lid}</g>', scale=FACE_SCALE)


def lens(rel, base, dark, natural=False):
    spokes = ""
    for k in range(12):
        a = k * math.pi / 6
        spokes += (f'<path d="M{60 + 22 * math.cos(a):.1f} {60 + 22 * math.sin(a):.1f} '
                   f'L{60 + 46 * math.cos(a + 0.12):.1f} {60 + 46 * math.sin(a + 0.12):.1f}" '
                   f'stroke="{shade(base, 0.35)}" stroke-width="5" stroke-linecap="round" opacity="0.7"/>')
    ring = "" if natural else f'<circle cx="60" cy="60" r="57" fill="none" stroke="#FFFFFF" stroke-width="4" opacity="0.7"/>'
    body = f"""
  <circle cx="60" cy="60" r="54" fill="{dark}"/>
  <circle cx="60" cy="60" r="48" fill="{base}"/>
  {spokes}
  <circle cx="60" cy="60" r="21" fill="{INK}"/>
  <circle cx="44" cy="42" r="11" fill="#FFFFFF" opacity="0.9"/>
  <circle cx="78" cy="76" r="5" fill="#FFFFFF" opacity="0.7"/>
  {ring}
"""
    write(rel, 120, 120, body)


# --- Lips -----------------------------------------------------------------------------------------
def lips_rest(c):
    return f"""
  <path d="M12 44 Q40 14 68 22 Q80 28 92 22 Q120 14 148 44 Q120 80 80 80 Q40 80 12 44 Z" fill="{shade(c, -0.25)}"/>
  <path d="M14 42 Q40 16 68 24 Q80 30 92 24 Q120 16 146 42 Q118 74 80 74 Q42 74 14 42 Z" fill="{c}"/>
  <path d="M14 42 Q80 56 146 42" fill="none" stroke="{shade(c, -0.4)}" stroke-width="4" stroke-linecap="round"/>
  <ellipse cx="62" cy="60" rx="16" ry="5" fill="#FFFFFF" opacity="0.45"/>
"""


def lips_smile(c):
    return f"""
  <path d="M6 30 Q80 44 154 30 Q140 86 80 86 Q20 86 6 30 Z" fill="{shade(c, -0.25)}"/>
  <path d="M8 30 Q80 42 152 30 Q138 80 80 80 Q22 80 8 30 Z" fill="{c}"/>
  <path d="M20 38 Q80 50 140 38 Q128 58 80 60 Q32 58 20 38 Z" fill="#FFFFFF"/>
  <path d="M8 30 Q40 18 80 26 Q120 18 152 30 Q80 40 8 30 Z" fill="{shade(c, -0.1)}"/>
  <ellipse cx="60" cy="72" rx="14" ry="4" fill="#FFFFFF" opacity="0.4"/>
"""


def lips_kiss(c):
    return f"""
  <ellipse cx="80" cy="50" rx="40" ry="32" fill="{shade(c, -0.25)}"/>
  <ellipse cx="80" cy="48" rx="38" ry="29" fill="{c}"/>
  <ellipse cx="80" cy="50" rx="14" ry="9" fill="{shade(c, -0.45)}"/>
  <ellipse cx="66" cy="34" rx="10" ry="4" fill="#FFFFFF" opacity="0.45"/>
"""


def lips():
    write("MakeUp/lips_rest", 160, 90, lips_rest(NATURAL_LIPS), scale=FACE_SCALE)
    write("MakeUp/lips_smile", 160, 90, lips_smile(NATURAL_LIPS), scale=FACE_SCALE)
    write("MakeUp/lips_kiss", 160, 90, lips_kiss(NATURAL_LIPS), scale=FACE_SCALE)
    for i, c in enumerate(LIPSTICKS):
        write(f"Challages_Res/Lips/{i}", 160, 90, lips_smile(c), scale=FACE_SCALE)
        write(f"Challages_Res/Lips/{i + 12}", 160, 90, lips_kiss(c), scale=FACE_SCALE)
        write(f"Challages_Res/Lips/{i + 24}", 160, 90, lips_rest(c), scale=FACE_SCALE)


# --- Finished make-up pictures (480 x 480 layer space, y down: svg y = 480 - ly) -------------------
LAYER_EYES = [(155, 225), (325, 225)]
LAYER_CHEEKS = [(118, 305), (362, 305)]


def eye_shades():
    for i, c in enumerate(SHADES):
        body = ""
        for k, (x, y) in enumerate(LAYER_EYES):
            s = -1 if k == 0 else 1        # outer corner side
            ox = x + s * 62
            body += f"""
  <path d="M{x - 56} {y - 6} Q{x} {y - 46} {x + 56} {y - 6} L{ox} {y - 22} Q{x} {y - 78} {2 * x - ox} {y - 14} Z"
        fill="{c}" opacity="0.85"/>
  <path d="M{x - 40} {y - 20} Q{x} {y - 50} {x + 40} {y - 20}" fill="none" stroke="{shade(c, 0.45)}"
        stroke-width="8" stroke-linecap="round" opacity="0.8"/>
  <circle cx="{x - 16}" cy="{y - 40}" r="3" fill="#FFFFFF" opacity="0.9"/>
  <circle cx="{x + 18}" cy="{y - 36}" r="2.5" fill="#FFFFFF" opacity="0.9"/>"""
        write(f"Challages_Res/Eye Shades/{i}", 480, 480, body)


def eye_lashes():
    for i, c in enumerate(LASHES):
        body = ""
        for k, (x, y) in enumerate(LAYER_EYES):
            body += (f'<path d="M{x - 58} {y + 2} Q{x} {y - 52} {x + 58} {y + 2}" fill="none" stroke="{c}" '
                     f'stroke-width="9" stroke-linecap="round"/>')
            for j in range(7):
                t = (j + 0.5) / 7
                # a point on the lid curve and its outward direction
                bx = (1 - t) ** 2 * (x - 58) + 2 * (1 - t) * t * x + t * t * (x + 58)
                by = (1 - t) ** 2 * (y + 2) + 2 * (1 - t) * t * (y - 52) + t * t * (y + 2)
                ang = math.pi * (1.05 + 0.9 * t)
                ln = 20 + 10 * math.sin(t * math.pi)
                ex, ey = bx + ln * math.cos(ang), by + ln * math.sin(ang)
                cx_, cy_ = bx + ln * 0.5 * math.cos(ang - 0.3), by + ln * 0.5 * math.sin(ang - 0.3)
                body += (f'<path d="M{bx:.1f} {by:.1f} Q{cx_:.1f} {cy_:.1f} {ex:.1f} {ey:.1f}" fill="none" '
                         f'stroke="{c}" stroke-width="5" stroke-linecap="round"/>')
        write(f"Challages_Res/Eye Lashes/{i}", 480, 480, body)


def blushes():
    for i, c in enumerate(BLUSHES):
        defs = (f'<radialGradient id="b"><stop offset="0" stop-color="{c}" stop-opacity="0.8"/>'
                f'<stop offset="0.6" stop-color="{c}" stop-opacity="0.5"/>'
                f'<stop offset="1" stop-color="{c}" stop-opacity="0"/></radialGradient>')
        body = ""
        for (x, y) in LAYER_CHEEKS:
            body += f'<ellipse cx="{x}" cy="{y}" rx="64" ry="46" fill="url(#b)"/>'
            body += f'<path d="M{x - 20} {y - 6} l10 -10 M{x} {y - 4} l10 -10 M{x + 20} {y - 2} l10 -10" ' \
                    f'stroke="{shade(c, -0.2)}" stroke-width="4" stroke-linecap="round" opacity="0.5"/>'
        write(f"Challages_Res/Blush/{i}", 480, 480, body, defs)


def blank_layers():
    for name in ("layer_shade", "layer_lashes", "layer_blush", "layer_blank"):
        write(f"MakeUp/{name}", 480, 480, '<rect width="480" height="480" fill="#FFFFFF" opacity="0"/>\n')


# --- Brushes (pointing straight up, 80 x 320; the tip is near the top) ---------------------------
def brush_shade(c):
    return f"""
  <rect x="30" y="150" width="20" height="166" rx="10" fill="#7E63E6"/>
  <rect x="33" y="150" width="8" height="160" rx="4" fill="#A68CFF"/>
  <path d="M26 112 L54 112 L50 156 L30 156 Z" fill="#C9C3D9"/>
  <path d="M30 112 L38 112 L36 156 L32 156 Z" fill="#FFFFFF" opacity="0.7"/>
  <path d="M24 114 C22 70 30 34 40 18 C50 34 58 70 56 114 Z" fill="{INK}" opacity="0.85"/>
  <path d="M28 70 C30 44 36 28 40 22 C44 28 50 44 52 70 Q40 78 28 70 Z" fill="{c}"/>
"""


def brush_lashes(c):
    bristles = "".join(f'<path d="M{30 if j % 2 else 50} {22 + j * 8} L{40 + (-14 if j % 2 else 14)} {22 + j * 8}" '
                       f'stroke="{INK}" stroke-width="4" stroke-linecap="round"/>' for j in range(10))
    return f"""
  <rect x="28" y="150" width="24" height="166" rx="12" fill="{shade(c, 0.15)}"/>
  <rect x="32" y="156" width="8" height="150" rx="4" fill="#FFFFFF" opacity="0.45"/>
  <rect x="26" y="136" width="28" height="20" rx="6" fill="#FFC94D"/>
  <rect x="37" y="90" width="6" height="50" fill="#C9C3D9"/>
  <rect x="31" y="16" width="18" height="82" rx="9" fill="{c}"/>
  {bristles}
"""


def brush_blush(c):
    return f"""
  <rect x="30" y="170" width="20" height="146" rx="10" fill="#E0596A"/>
  <rect x="33" y="170" width="7" height="140" rx="3.5" fill="#FFB0AA"/>
  <path d="M22 132 L58 132 L52 176 L28 176 Z" fill="#FFC94D"/>
  <path d="M27 132 L36 132 L34 176 L30 176 Z" fill="#FFE59A"/>
  <path d="M12 134 C4 90 16 30 40 10 C64 30 76 90 68 134 Z" fill="#FFF6E9"/>
  <path d="M16 110 C12 78 20 40 40 22 C60 40 68 78 64 110 Q40 122 16 110 Z" fill="{c}"/>
  <path d="M26 60 C30 44 36 34 40 30" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.6"/>
"""


def brushes():
    for i, c in enumerate(SHADES):
        write(f"MakeUp/Brushes/shade_{i}", 80, 320, brush_shade(c))
    for i, c in enumerate(LASHES):
        write(f"MakeUp/Brushes/lashes_{i}", 80, 320, brush_lashes(c))
    for i, c in enumerate(BLUSHES):
        write(f"MakeUp/Brushes/blush_{i}", 80, 320, brush_blush(c))
    write("MakeUp/tray", 200, 180, f"""
  <rect x="14" y="46" width="172" height="126" rx="36" fill="{INK}" opacity="0.18"/>
  <rect x="14" y="38" width="172" height="126" rx="36" fill="#E0596A"/>
  <rect x="14" y="32" width="172" height="120" rx="36" fill="#FF7A7A"/>
  <rect x="30" y="44" width="140" height="22" rx="11" fill="#FFB0AA" opacity="0.8"/>
  <circle cx="100" cy="108" r="18" fill="#FFF6E9"/>
  <path d="M92 108 l6 6 l12 -14" fill="none" stroke="#E0596A" stroke-width="5" stroke-linecap="round" stroke-linejoin="round"/>
""")
    write("MakeUp/lens_case", 300, 160, f"""
  <rect x="10" y="34" width="280" height="120" rx="60" fill="{INK}" opacity="0.18"/>
  <rect x="10" y="24" width="280" height="120" rx="60" fill="#3BAA8F"/>
  <rect x="10" y="18" width="280" height="118" rx="59" fill="#5FD3B5"/>
  <circle cx="80" cy="77" r="48" fill="#A8EDD9"/>
  <circle cx="220" cy="77" r="48" fill="#A8EDD9"/>
  <circle cx="80" cy="77" r="40" fill="#FFFFFF" opacity="0.7"/>
  <circle cx="220" cy="77" r="40" fill="#FFFFFF" opacity="0.7"/>
""")


# --- Item buttons and the category bar ------------------------------------------------------------
def card(inner, bg="#FFFFFF"):
    return f"""
  <rect x="8" y="14" width="144" height="144" rx="40" fill="{INK}" opacity="0.16"/>
  <rect x="8" y="6" width="144" height="144" rx="40" fill="{bg}"/>
  {inner}
"""


def items():
    for i, (b, d) in enumerate(LENSES):
        lens(f"MakeUp/Lenses/{i}", b, d)
    lens("MakeUp/iris", "#A0705A", "#6B4532", natural=True)
    for i, c in enumerate(LIPSTICKS):
        write(f"MakeUp/Items/lipstick_{i}", 160, 160, card(f"""
  <rect x="56" y="84" width="48" height="56" rx="10" fill="#3B3355"/>
  <rect x="60" y="70" width="40" height="18" rx="4" fill="#FFC94D"/>
  <path d="M64 72 L64 40 Q64 26 92 20 L96 20 L96 72 Z" fill="{c}"/>
  <path d="M68 70 L68 42 Q68 34 76 30 L76 70 Z" fill="#FFFFFF" opacity="0.45"/>"""))
    for i, c in enumerate(SHADES):
        write(f"MakeUp/Items/shade_{i}", 160, 160, card(f"""
  <rect x="26" y="32" width="108" height="92" rx="24" fill="#EBDCC6"/>
  <circle cx="80" cy="78" r="36" fill="{shade(c, -0.2)}"/>
  <circle cx="80" cy="75" r="33" fill="{c}"/>
  <circle cx="68" cy="64" r="8" fill="#FFFFFF" opacity="0.6"/>
  <circle cx="92" cy="86" r="3" fill="#FFFFFF" opacity="0.8"/>"""))
    for i, c in enumerate(LASHES):
        write(f"MakeUp/Items/lashes_{i}", 160, 160, card(f"""
  <g transform="rotate(35 80 80)">
    <rect x="66" y="58" width="28" height="84" rx="12" fill="{shade(c, 0.15)}"/>
    <rect x="70" y="64" width="8" height="70" rx="4" fill="#FFFFFF" opacity="0.45"/>
    <rect x="64" y="46" width="32" height="16" rx="5" fill="#FFC94D"/>
    <rect x="77" y="16" width="6" height="32" fill="#C9C3D9"/>
    <rect x="70" y="12" width="20" height="24" rx="9" fill="{c}"/>
  </g>"""))
    for i, c in enumerate(BLUSHES):
        write(f"MakeUp/Items/blush_{i}", 160, 160, card(f"""
  <circle cx="80" cy="80" r="52" fill="#E8A12F"/>
  <circle cx="80" cy="77" r="50" fill="#FFC94D"/>
  <circle cx="80" cy="77" r="40" fill="{shade(c, -0.15)}"/>
  <circle cx="80" cy="74" r="38" fill="{c}"/>
  <path d="M62 70 Q80 52 98 70" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.5"/>"""))

    write("MakeUp/lock_badge", 72, 72, f"""
  <circle cx="36" cy="39" r="32" fill="{INK}" opacity="0.2"/>
  <circle cx="36" cy="36" r="32" fill="#E8A12F"/>
  <circle cx="36" cy="34" r="30" fill="#FFC94D"/>
  <path d="M26 32 V26 A10 10 0 0 1 46 26 V32" fill="none" stroke="#FFFFFF" stroke-width="6"/>
  <rect x="22" y="30" width="28" height="22" rx="6" fill="#FFFFFF"/>
  <circle cx="36" cy="40" r="4" fill="#E8A12F"/>
""")

    # Category icons, white on the round buttons.
    icons = {
        "lens": f'<circle cx="60" cy="60" r="40" fill="#FFFFFF"/><circle cx="60" cy="60" r="18" fill="#5AB8FF"/>'
                f'<circle cx="60" cy="60" r="8" fill="{INK}"/><circle cx="52" cy="52" r="5" fill="#FFFFFF"/>',
        "lipstick": '<rect x="42" y="66" width="36" height="40" rx="8" fill="#FFFFFF"/>'
                    '<path d="M47 64 L47 34 Q47 22 73 16 L73 64 Z" fill="#FFFFFF"/>'
                    '<rect x="44" y="60" width="32" height="8" rx="3" fill="#FFFFFF" opacity="0.7"/>',
        "shade": '<rect x="18" y="30" width="84" height="62" rx="18" fill="#FFFFFF"/>'
                 '<circle cx="42" cy="61" r="14" fill="#A68CFF"/><circle cx="78" cy="61" r="14" fill="#FFC94D"/>',
        "lashes": '<path d="M18 70 Q60 30 102 70" fill="none" stroke="#FFFFFF" stroke-width="9" stroke-linecap="round"/>'
                  + "".join(f'<path d="M{30 + k * 15} {58 - (8 if 0 < k < 4 else 0)} l{-6 + k * 3} -16" '
                            f'stroke="#FFFFFF" stroke-width="7" stroke-linecap="round"/>' for k in range(5))
                  + '<path d="M30 84 Q60 100 90 84" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round" opacity="0.7"/>',
        "blush": '<circle cx="60" cy="62" r="40" fill="#FFFFFF"/><circle cx="60" cy="62" r="28" fill="#FF8FB8"/>'
                 '<path d="M46 58 Q60 44 74 58" fill="none" stroke="#FFFFFF" stroke-width="6" stroke-linecap="round"/>',
    }
    for name, g in icons.items():
        write(f"MakeUp/Icons/{name}", 120, 120, f'<g transform="translate(0 4)" opacity="0.2">{g.replace("#FFFFFF", INK)}</g>{g}')

    write("MakeUp/Icons/menu", 128, 128, f"""
  <g fill="{INK}" opacity="0.2"><rect x="28" y="36" width="72" height="14" rx="7"/><rect x="28" y="62" width="72" height="14" rx="7"/><rect x="28" y="88" width="72" height="14" rx="7"/></g>
  <g fill="#FFFFFF"><rect x="28" y="32" width="72" height="14" rx="7"/><rect x="28" y="58" width="72" height="14" rx="7"/><rect x="28" y="84" width="72" height="14" rx="7"/></g>
""")
    write("MakeUp/Icons/save", 128, 128, f"""
  <g transform="translate(0 4)" opacity="0.2" fill="{INK}"><path d="M64 22 V74 M40 52 L64 76 L88 52" stroke="{INK}" stroke-width="14" fill="none" stroke-linecap="round" stroke-linejoin="round"/><rect x="24" y="90" width="80" height="14" rx="7"/></g>
  <path d="M64 22 V74 M40 52 L64 76 L88 52" stroke="#FFFFFF" stroke-width="14" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
  <rect x="24" y="90" width="80" height="14" rx="7" fill="#FFFFFF"/>
""")
    write("MakeUp/Icons/down", 128, 128, f"""
  <path d="M34 52 L64 82 L94 52" stroke="{INK}" stroke-width="16" fill="none" stroke-linecap="round" stroke-linejoin="round" opacity="0.2" transform="translate(0 4)"/>
  <path d="M34 52 L64 82 L94 52" stroke="#FFFFFF" stroke-width="16" fill="none" stroke-linecap="round" stroke-linejoin="round"/>
""")


def backdrop():
    bulbs = ""
    for k in range(9):
        a = math.pi * (0.08 + 0.84 * k / 8)
        x = 400 - 330 * math.cos(a)
        y = 560 - 470 * math.sin(a)
        bulbs += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="24" fill="#FFE59A"/><circle cx="{x:.0f}" cy="{y:.0f}" r="14" fill="#FFFFFF"/>'
    sparkles = "".join(
        f'<path d="M{x} {y - 16} L{x + 5} {y - 5} L{x + 16} {y} L{x + 5} {y + 5} L{x} {y + 16} L{x - 5} {y + 5} '
        f'L{x - 16} {y} L{x - 5} {y - 5} Z" fill="#FFFFFF" opacity="0.8"/>'
        for (x, y) in [(90, 160), (720, 220), (110, 760), (700, 820), (60, 470), (750, 520)])
    body = f"""
  <rect width="800" height="1200" fill="#FBE3EE"/>
  <rect y="860" width="800" height="340" fill="#F6CFE0"/>
  <path d="M0 860 H800" stroke="#EDB3CC" stroke-width="10"/>
  {"".join(f'<rect x="{x}" y="0" width="40" height="860" fill="#FFFFFF" opacity="0.25"/>' for x in range(20, 800, 120))}
  <ellipse cx="400" cy="570" rx="350" ry="490" fill="#E58CB6"/>
  <ellipse cx="400" cy="560" rx="330" ry="470" fill="#FFB0CF"/>
  <ellipse cx="400" cy="560" rx="290" ry="430" fill="#E9F4FF"/>
  <ellipse cx="300" cy="330" rx="90" ry="200" fill="#FFFFFF" opacity="0.5" transform="rotate(20 300 330)"/>
  {bulbs}
  {sparkles}
"""
    write("MakeUp/backdrop", 800, 1200, body)


if __name__ == "__main__":
    face()
    lips()
    eye_shades()
    eye_lashes()
    blushes()
    blank_layers()
    brushes()
    items()
    backdrop()
