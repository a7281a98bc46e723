#!/usr/bin/env python3
"""Makes the game's vector art as SVG files in content/art/.

Simple, readable shapes in bright colours, each drawn on a square canvas of 256 x 256 units (the
map's world pictures on 540 x 700, the world statues on
240 x 336, the shapes of the screen cells they fill), so the engine can rasterize them sharply at
any screen scale. A level object's file states its size: a sprite is its width and height over
100 world units, so a file of width 200 is a sprite two units wide (SIZES below).
Make them again with:  python3 tools/make_art.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "art")
SPRITES = os.path.join(os.path.dirname(OUT), "sprites")
OUTLINE = "#2b2d42"


def svg(body, w=256, h=256, size=None):
    """A document of w x h units drawn `size` units wide (and high in proportion)."""
    ow, oh = (w, h) if size is None else (size, round(size * h / w))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{ow}" height="{oh}" '
            f'viewBox="0 0 {w} {h}">\n{body}\n</svg>\n')


def star_points(cx, cy, r1, r2, n=5, turn=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(turn + i * 180 / n)
        pts.append(f"{cx + r * math.cos(a):.1f},{cy + r * math.sin(a):.1f}")
    return " ".join(pts)


S = f'stroke="{OUTLINE}" stroke-width="8" stroke-linejoin="round" stroke-linecap="round"'

ART = {
    # ---- level objects ----
    "key": f'<circle cx="70" cy="128" r="44" fill="#ffc93c" {S}/><circle cx="70" cy="128" r="16" fill="#fff8e1" {S}/>'
           f'<path d="M112 118 H226 V140 H206 V168 H184 V140 H162 V160 H140 V140 H112 Z" fill="#ffc93c" {S}/>',
    "lock": f'<path d="M82 112 V80 a46 46 0 0 1 92 0 V112" fill="none" stroke="{OUTLINE}" stroke-width="22"/>'
            f'<path d="M82 112 V80 a46 46 0 0 1 92 0 V112" fill="none" stroke="#b8c1cc" stroke-width="10"/>'
            f'<rect x="50" y="108" width="156" height="124" rx="18" fill="#f25f5c" {S}/>'
            f'<circle cx="128" cy="160" r="16" fill="{OUTLINE}"/><rect x="121" y="166" width="14" height="36" rx="5" fill="{OUTLINE}"/>',
    "crate": f'<rect x="28" y="28" width="200" height="200" rx="14" fill="#d68c45" {S}/>'
             f'<path d="M28 28 L228 228 M228 28 L28 228" stroke="#9c5b2c" stroke-width="14"/>'
             f'<rect x="28" y="28" width="200" height="200" rx="14" fill="none" {S}/>',
    "lid": f'<rect x="18" y="96" width="220" height="64" rx="22" fill="#4ea8de" {S}/>'
           f'<rect x="98" y="66" width="60" height="34" rx="10" fill="#4ea8de" {S}/>',
    "button": f'<ellipse cx="128" cy="176" rx="100" ry="44" fill="#8d99ae" {S}/>'
              f'<ellipse cx="128" cy="140" rx="82" ry="40" fill="#ef233c" {S}/>'
              f'<ellipse cx="104" cy="128" rx="24" ry="9" fill="#ffffff" opacity="0.6"/>',
    "cat": f'<path d="M56 92 L70 30 L112 70 H144 L186 30 L200 92 Z" fill="#ff9f1c" {S}/>'
           f'<ellipse cx="128" cy="140" rx="92" ry="82" fill="#ff9f1c" {S}/>'
           f'<circle cx="96" cy="128" r="12" fill="{OUTLINE}"/><circle cx="160" cy="128" r="12" fill="{OUTLINE}"/>'
           f'<path d="M116 160 L128 172 L140 160 Z" fill="#ff6b9a" {S}/>'
           f'<path d="M40 160 H84 M40 180 H86 M216 160 H172 M216 180 H170" stroke="{OUTLINE}" stroke-width="5"/>',
    "fish": f'<path d="M40 128 C80 60 170 60 200 128 C170 196 80 196 40 128 Z" fill="#4cc9f0" {S}/>'
            f'<path d="M196 128 L244 84 V172 Z" fill="#4cc9f0" {S}/><circle cx="84" cy="118" r="10" fill="{OUTLINE}"/>',
    "apple": f'<path d="M128 84 C70 52 24 104 40 160 C56 214 100 236 128 216 C156 236 200 214 216 160 C232 104 186 52 128 84 Z" fill="#e63946" {S}/>'
             f'<path d="M128 84 C128 60 136 40 150 28" fill="none" {S}/><path d="M136 60 C160 30 200 36 204 48 C180 70 150 70 136 60 Z" fill="#52b788" {S}/>',
    "star": f'<polygon points="{star_points(128, 136, 108, 46)}" fill="#ffd166" {S}/>',
    "door": f'<rect x="58" y="20" width="140" height="220" rx="10" fill="#a0522d" {S}/>'
            f'<rect x="82" y="46" width="92" height="70" rx="6" fill="#8b4513" {S}/>'
            f'<rect x="82" y="138" width="92" height="78" rx="6" fill="#8b4513" {S}/><circle cx="172" cy="132" r="10" fill="#ffd166" {S}/>',
    "bulb": f'<path d="M128 24 C70 24 44 76 62 118 C74 146 96 158 96 190 H160 C160 158 182 146 194 118 C212 76 186 24 128 24 Z" fill="#fff3b0" {S}/>'
            f'<rect x="94" y="188" width="68" height="44" rx="10" fill="#adb5bd" {S}/>'
            f'<path d="M108 150 L118 110 L128 140 L138 110 L148 150" fill="none" stroke="#f4a261" stroke-width="6"/>',
    "bulb_on": f'<circle cx="128" cy="104" r="110" fill="#ffe066" opacity="0.35"/>'
               f'<path d="M128 24 C70 24 44 76 62 118 C74 146 96 158 96 190 H160 C160 158 182 146 194 118 C212 76 186 24 128 24 Z" fill="#ffe066" {S}/>'
               f'<rect x="94" y="188" width="68" height="44" rx="10" fill="#adb5bd" {S}/>',
    "cloud": f'<path d="M60 190 C20 190 16 130 60 124 C60 76 120 60 140 100 C170 66 228 90 216 140 C248 150 240 196 204 190 Z" fill="#ffffff" {S}/>',
    "sun": "".join(f'<rect x="120" y="8" width="16" height="40" rx="8" fill="#ff9f1c" transform="rotate({a} 128 128)"/>'
                   for a in range(0, 360, 45)) + f'<circle cx="128" cy="128" r="70" fill="#ffbe0b" {S}/>',
    "moon": f'<path d="M168 30 A100 100 0 1 0 226 176 A80 80 0 1 1 168 30 Z" fill="#fff3b0" {S}/>',
    "coin": f'<circle cx="128" cy="128" r="100" fill="#ffd166" {S}/><circle cx="128" cy="128" r="70" fill="none" stroke="#e09f3e" stroke-width="10"/>',
    "magnifier": f'<rect x="150" y="150" width="34" height="96" rx="14" fill="#6c4f3d" transform="rotate(-45 167 198)" {S}/>'
                 f'<circle cx="104" cy="104" r="74" fill="#caf0f8" opacity="0.85" {S}/><circle cx="104" cy="104" r="74" fill="none" stroke="#adb5bd" stroke-width="14"/>',
    "pencil": f'<g transform="rotate(-45 128 128)"><rect x="100" y="10" width="56" height="170" fill="#ffb703" {S}/>'
              f'<rect x="100" y="10" width="56" height="30" fill="#ff8fab" {S}/><path d="M100 180 L128 244 L156 180 Z" fill="#f4d8a8" {S}/>'
              f'<path d="M118 222 L128 244 L138 222 Z" fill="{OUTLINE}"/></g>',
    "treasure": f'<rect x="32" y="110" width="192" height="110" rx="12" fill="#b5651d" {S}/>'
                f'<path d="M32 110 C32 50 224 50 224 110 Z" fill="#cd853f" {S}/><rect x="112" y="100" width="32" height="44" rx="6" fill="#ffd166" {S}/>',
    "balloon": f'<path d="M128 180 C128 210 108 220 118 250" fill="none" stroke="{OUTLINE}" stroke-width="5"/>'
               f'<ellipse cx="128" cy="100" rx="76" ry="92" fill="#ff006e" {S}/><path d="M120 190 L128 176 L136 190 Z" fill="#ff006e" {S}/>'
               f'<ellipse cx="100" cy="66" rx="16" ry="26" fill="#ffffff" opacity="0.5"/>',
    "dirt": f'<path d="M30 120 C20 50 100 20 140 40 C200 10 250 70 226 130 C250 200 170 250 120 226 C60 246 10 190 30 120 Z" fill="#7f5539" {S}/>'
            f'<circle cx="90" cy="100" r="14" fill="#9c6644"/><circle cx="160" cy="150" r="20" fill="#9c6644"/><circle cx="120" cy="180" r="10" fill="#9c6644"/>',
    "gift": f'<rect x="36" y="100" width="184" height="130" rx="10" fill="#8338ec" {S}/><rect x="24" y="72" width="208" height="44" rx="10" fill="#9d4edd" {S}/>'
            f'<rect x="114" y="72" width="28" height="158" fill="#ffbe0b" {S}/><path d="M128 72 C90 20 60 50 92 72 M128 72 C166 20 196 50 164 72" fill="none" {S}/>',
    "dot": f'<circle cx="128" cy="128" r="64" fill="#3a86ff" {S}/>',
    "arrow": f'<path d="M128 236 L40 120 H96 V24 H160 V120 H216 Z" fill="#ff595e" {S}/>',
    "brain": f'<path d="M128 60 C100 24 44 40 52 88 C16 100 20 160 56 168 C52 212 108 228 128 196 C148 228 204 212 200 168 C236 160 240 100 204 88 C212 40 156 24 128 60 Z" fill="#ff8fab" {S}/>'
             f'<path d="M128 60 V196 M92 96 C110 110 100 130 84 136 M164 96 C146 110 156 130 172 136" fill="none" stroke="{OUTLINE}" stroke-width="6"/>',
    "panel": f'<rect x="8" y="8" width="240" height="240" rx="36" fill="#ffffff" {S}/>',
    "mask": f'<rect x="0" y="0" width="256" height="256" fill="#9aa5b1"/>'
            + "".join(f'<circle cx="{x}" cy="{y}" r="6" fill="#b8c1cc"/>' for x in range(16, 256, 40) for y in range(16, 256, 40)),
    "rocket": f'<path d="M104 196 L84 238 L128 220 L172 238 L152 196 Z" fill="#ff9f1c" {S}/>'
              f'<path d="M88 150 L40 206 L92 196 Z" fill="#4361ee" {S}/><path d="M168 150 L216 206 L164 196 Z" fill="#4361ee" {S}/>'
              f'<path d="M128 14 C176 56 178 140 164 200 H92 C78 140 80 56 128 14 Z" fill="#ef476f" {S}/>'
              f'<circle cx="128" cy="100" r="24" fill="#caf0f8" {S}/>',
    "tree": f'<rect x="108" y="150" width="40" height="100" rx="8" fill="#8d6e63" {S}/>'
            f'<circle cx="128" cy="70" r="56" fill="#52b788" {S}/><circle cx="74" cy="116" r="50" fill="#52b788" {S}/>'
            f'<circle cx="182" cy="116" r="50" fill="#52b788" {S}/><circle cx="128" cy="126" r="50" fill="#52b788"/>'
            f'<circle cx="100" cy="66" r="12" fill="#95d5b2"/><circle cx="60" cy="110" r="8" fill="#95d5b2"/>',
    "bush": f'<circle cx="80" cy="150" r="56" fill="#2f9e44" {S}/><circle cx="176" cy="150" r="56" fill="#2f9e44" {S}/>'
            f'<circle cx="128" cy="110" r="64" fill="#37b24d" {S}/><rect x="60" y="150" width="136" height="56" fill="#2f9e44"/>'
            f'<path d="M24 206 H232" {S}/><circle cx="104" cy="96" r="10" fill="#ff6b6b"/><circle cx="160" cy="128" r="10" fill="#ff6b6b"/>'
            f'<circle cx="70" cy="150" r="10" fill="#ff6b6b"/>',
    "bowl": f'<path d="M40 76 H216 C250 130 236 214 128 236 C20 214 6 130 40 76 Z" fill="#caf0f8" opacity="0.9" {S}/>'
            f'<path d="M30 120 H226 C230 170 200 222 128 230 C56 222 26 170 30 120 Z" fill="#48cae4"/>'
            f'<ellipse cx="128" cy="76" rx="88" ry="12" fill="#e0fbfc" {S}/>'
            f'<circle cx="180" cy="100" r="7" fill="#ffffff"/><circle cx="196" cy="84" r="5" fill="#ffffff"/>',
    "basket": f'<path d="M36 96 H220 L196 230 H60 Z" fill="#c68642" {S}/>'
              f'<path d="M48 140 H208 M56 184 H200 M100 96 L108 230 M156 96 L148 230" stroke="#8b5a2b" stroke-width="7"/>'
              f'<path d="M60 96 C60 20 196 20 196 96" fill="none" stroke="{OUTLINE}" stroke-width="20"/>'
              f'<path d="M60 96 C60 20 196 20 196 96" fill="none" stroke="#c68642" stroke-width="10"/>'
              f'<rect x="26" y="86" width="204" height="24" rx="10" fill="#a0522d" {S}/>',
    "ball": f'<circle cx="128" cy="128" r="110" fill="#ffffff" {S}/>'
            f'<path d="M128 18 C60 60 60 196 128 238 C70 196 40 90 128 18 Z" fill="#ef476f"/>'
            f'<path d="M128 18 C196 60 196 196 128 238 C186 196 216 90 128 18 Z" fill="#118ab2"/>'
            f'<path d="M20 120 C80 100 176 100 236 120 C176 150 80 150 20 120 Z" fill="#ffd166"/>'
            f'<circle cx="128" cy="128" r="110" fill="none" {S}/>',
    "pump": f'<rect x="64" y="36" width="128" height="24" rx="10" fill="#6c757d" {S}/><rect x="118" y="56" width="20" height="60" fill="#adb5bd" {S}/>'
            f'<rect x="80" y="110" width="96" height="120" rx="16" fill="#4361ee" {S}/>'
            f'<rect x="56" y="222" width="144" height="24" rx="8" fill="#6c757d" {S}/><rect x="96" y="136" width="20" height="70" rx="8" fill="#ffffff" opacity="0.4"/>',
    "feather": f'<path d="M196 28 C110 40 52 120 60 224 C150 200 214 120 196 28 Z" fill="#f8f9fa" {S}/>'
               f'<path d="M60 236 C100 160 150 90 196 28" fill="none" stroke="#adb5bd" stroke-width="6"/>'
               f'<path d="M110 150 L84 130 M130 118 L108 96 M150 90 L134 66 M96 184 L70 172" stroke="#ced4da" stroke-width="5"/>',
    "weight": f'<path d="M92 70 C92 20 164 20 164 70" fill="none" stroke="{OUTLINE}" stroke-width="30"/>'
              f'<path d="M92 70 C92 20 164 20 164 70" fill="none" stroke="#6c757d" stroke-width="16"/>'
              f'<path d="M70 70 H186 L226 232 H30 Z" fill="#495057" {S}/>'
              f'<text x="128" y="180" font-family="DejaVu Sans, sans-serif" font-size="56" font-weight="bold" '
              f'fill="#ffffff" text-anchor="middle">1 kg</text>',
    "spider": "".join(f'<path d="M{128 + s * 30} {118 + 14 * i} C{128 + s * 80} {70 + 22 * i} {128 + s * 100} {100 + 26 * i} {128 + s * 116} {150 + 24 * i}" '
                      f'fill="none" stroke="{OUTLINE}" stroke-width="9"/>' for s in (-1, 1) for i in range(4))
              + f'<ellipse cx="128" cy="150" rx="50" ry="56" fill="#3c096c" {S}/><circle cx="128" cy="92" r="32" fill="#5a189a" {S}/>'
              f'<circle cx="116" cy="88" r="9" fill="#ffffff"/><circle cx="140" cy="88" r="9" fill="#ffffff"/>'
              f'<circle cx="118" cy="90" r="4" fill="{OUTLINE}"/><circle cx="142" cy="90" r="4" fill="{OUTLINE}"/>',
    # The machine of the lever level: a box with a gauge, a light on top and a hinge on its right
    # side where the lever turns (the lever and the gauge's needle are drawn apart, so they move).
    "machine": f'<ellipse cx="160" cy="288" rx="140" ry="10" fill="#000000" opacity="0.18"/>'
               f'<rect x="44" y="262" width="46" height="26" rx="6" fill="{OUTLINE}"/><rect x="230" y="262" width="46" height="26" rx="6" fill="{OUTLINE}"/>'
               f'<rect x="226" y="26" width="34" height="56" rx="6" fill="#8d99ae" {S}/><rect x="220" y="18" width="46" height="16" rx="6" fill="#6c757d" {S}/>'
               f'<rect x="62" y="60" width="36" height="24" rx="4" fill="#6c757d" {S}/>'
               f'<circle cx="80" cy="38" r="24" fill="#dee2e6" {S}/><path d="M72 44 L76 30 L84 40 L88 28" fill="none" stroke="#adb5bd" stroke-width="5"/>'
               f'<rect x="18" y="76" width="284" height="192" rx="22" fill="#4ea8de" {S}/>'
               f'<rect x="34" y="92" width="252" height="20" rx="8" fill="#ffffff" opacity="0.3"/>'
               + "".join(f'<circle cx="{x}" cy="{y}" r="5" fill="#2b6f99"/>' for x in (36, 284) for y in (96, 250)) +
               f'<polygon points="{star_points(86, 162, 40, 31, n=10, turn=0)}" fill="#ffd166" {S}/><circle cx="86" cy="162" r="12" fill="#e09f3e" {S}/>'
               f'<circle cx="204" cy="150" r="54" fill="#ffffff" {S}/>'
               f'<path d="M160 150 A44 44 0 0 1 182 112" fill="none" stroke="#ef233c" stroke-width="12"/>'
               f'<path d="M182 112 A44 44 0 0 1 226 112" fill="none" stroke="#ffd166" stroke-width="12"/>'
               f'<path d="M226 112 A44 44 0 0 1 248 150" fill="none" stroke="#52b788" stroke-width="12"/>'
               f'<circle cx="62" cy="228" r="11" fill="#ef233c" {S}/><circle cx="96" cy="228" r="11" fill="#ffd166" {S}/><circle cx="130" cy="228" r="11" fill="#52b788" {S}/>'
               f'<path d="M170 216 H256 M170 232 H256 M170 248 H256" stroke="#2b6f99" stroke-width="7"/>'
               f'<rect x="282" y="150" width="34" height="60" rx="8" fill="#8d99ae" {S}/>',
    # The machine's lever: its hinge is the picture's centre and the rod points up from it.
    "machine_lever": f'<rect x="120" y="30" width="16" height="100" rx="8" fill="#adb5bd" {S}/>'
                     f'<circle cx="128" cy="128" r="20" fill="#6c757d" {S}/>'
                     f'<circle cx="128" cy="26" r="22" fill="#ef233c" {S}/><circle cx="120" cy="18" r="7" fill="#ffffff" opacity="0.6"/>',
    # The gauge's needle: it turns about the picture's centre and points up.
    "machine_needle": f'<path d="M128 30 L140 128 H116 Z" fill="{OUTLINE}"/><circle cx="128" cy="128" r="18" fill="{OUTLINE}"/>',
    # The machine's light when it runs, drawn over the dark bulb.
    "machine_light": f'<circle cx="64" cy="64" r="60" fill="#b9fbc0" opacity="0.45"/><circle cx="64" cy="64" r="42" fill="#b9fbc0" opacity="0.5"/>'
                     f'<circle cx="64" cy="64" r="24" fill="#80ed99" {S}/><circle cx="57" cy="57" r="7" fill="#ffffff" opacity="0.8"/>',
    "hand": f'<path d="M100 236 C60 200 40 150 56 130 C70 116 86 132 96 150 V46 a18 18 0 0 1 36 0 V120 V96 a18 18 0 0 1 36 0 V124 V108 a18 18 0 0 1 34 4 V170 C202 210 180 236 150 236 Z" fill="#ffe0bd" {S}/>',
}

# One statue per world, the world's sign on a stone pedestal, on 240 x 336 (the map cell's statue).
def statue(emblem):
    return svg(f'<ellipse cx="120" cy="318" rx="104" ry="14" fill="#000000" opacity="0.18"/>'
               f'<rect x="36" y="270" width="168" height="46" rx="8" fill="#8d99ae" {S}/>'
               f'<rect x="66" y="196" width="108" height="80" rx="6" fill="#adb5bd" {S}/>'
               f'<rect x="50" y="180" width="140" height="24" rx="6" fill="#ced4da" {S}/>'
               f'{emblem}', 240, 336)


STATUES = {
    "statue_1": statue(f'<polygon points="{star_points(120, 98, 82, 36)}" fill="#ffd166" {S}/>'
                       f'<circle cx="104" cy="92" r="7" fill="{OUTLINE}"/><circle cx="136" cy="92" r="7" fill="{OUTLINE}"/>'
                       f'<path d="M106 114 C114 124 126 124 134 114" fill="none" stroke="{OUTLINE}" stroke-width="6"/>'),
    "statue_2": statue(f'<path d="M30 100 C70 30 160 30 190 100 C160 170 70 170 30 100 Z" fill="#4cc9f0" {S}/>'
                       f'<path d="M186 100 L228 60 V140 Z" fill="#4cc9f0" {S}/><circle cx="72" cy="90" r="10" fill="{OUTLINE}"/>'
                       f'<path d="M110 70 C124 90 124 110 110 130" fill="none" stroke="#0096c7" stroke-width="7"/>'),
    "statue_3": statue(f'<path d="M150 20 A80 80 0 1 0 204 148 A64 64 0 1 1 150 20 Z" fill="#fff3b0" {S}/>'
                       f'<polygon points="{star_points(196, 40, 20, 9)}" fill="#ffd166" {S}/>'),
}


def background(sky_top, sky_bottom, hill, ground, extra):
    """A world's picture on the map, 540 x 700: sky, a hill line and the ground the levels stand on."""
    return svg(
        f'<defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{sky_top}"/><stop offset="1" stop-color="{sky_bottom}"/></linearGradient></defs>'
        f'<rect width="540" height="700" fill="url(#sky)"/>'
        f'<path d="M0 200 C90 150 190 170 270 210 C350 160 460 150 540 190 V700 H0 Z" fill="{hill}"/>'
        f'<path d="M0 290 C140 250 330 280 540 250 V700 H0 Z" fill="{ground}"/>{extra}', 540, 700)


def scatter(points, shape):
    return "".join(shape(x, y) for x, y in points)


SPOTS = [(50, 350), (470, 320), (60, 520), (490, 470), (40, 660), (500, 640), (250, 680), (300, 330)]

BACKGROUNDS = {
    # The meadow: a sun and flowers.
    "map_background_1": background(
        "#74c0fc", "#d0ebff", "#8ce99a", "#69db7c",
        '<circle cx="80" cy="80" r="44" fill="#ffd43b"/>'
        + scatter(SPOTS, lambda x, y: f'<circle cx="{x}" cy="{y}" r="9" fill="#ffffff"/>'
                  f'<circle cx="{x}" cy="{y}" r="4" fill="#fab005"/>')),
    # The seaside: waves and shells.
    "map_background_2": background(
        "#3bc9db", "#c5f6fa", "#4dabf7", "#ffe066",
        '<circle cx="90" cy="90" r="40" fill="#ffa94d"/>'
        '<path d="M0 230 q30 -16 60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0 t60 0" fill="none" stroke="#ffffff" stroke-width="6" opacity="0.7"/>'
        + scatter(SPOTS, lambda x, y: f'<path d="M{x - 12} {y + 6} a12 12 0 0 1 24 0 Z" fill="#ff8787"/>')),
    # The night: the moon and stars.
    "map_background_3": background(
        "#1b1f3b", "#4c3f8c", "#5f3dc4", "#3b2a80",
        "".join(f'<circle cx="{x}" cy="{y}" r="3" fill="#ffffff"/>'
                for x, y in [(60, 60), (200, 120), (330, 40), (470, 150), (120, 170), (400, 100), (260, 80)])
        + '<path d="M110 40 A56 56 0 1 0 166 120 A44 44 0 1 1 110 40 Z" fill="#fff3b0"/>'
        + scatter(SPOTS, lambda x, y: f'<polygon points="{star_points(x, y, 10, 4)}" fill="#b197fc"/>')),
    # The clouds over the top of the map's last cell: a white bank with a puffy lower edge.
    "map_end_clouds": svg(
        '<path d="M0 0 H540 V44 C524 62 498 64 484 52 C468 70 430 70 420 52 C404 68 368 68 356 50 '
        'C340 70 300 70 290 52 C274 68 236 68 226 50 C210 70 170 70 160 52 C144 68 108 68 98 50 '
        'C82 66 46 66 36 50 C24 60 8 58 0 50 Z" fill="#f8f9fa"/>'
        '<path d="M0 0 H540 V26 C520 38 500 36 488 28 C466 40 440 38 428 28 C404 40 380 38 366 28 '
        'C344 40 318 38 304 28 C282 40 258 38 244 28 C222 40 196 38 182 28 C160 40 136 38 122 28 '
        'C100 40 76 38 62 28 C42 38 16 38 0 28 Z" fill="#ffffff"/>', 540, 70),
}


# Pictures that sprite atlases cut their sprites from (content/sprites/, beside the atlas files;
# an atlas's rectangles are in these documents' units).
def brain():
    """The "Brain" currency's icon, seen from above: two hemispheres with their folds."""
    half = ('<path d="M142 40 C130 20 100 16 86 30 C64 20 36 34 38 62 C14 72 10 108 26 126 C10 146 16 182 40 190 '
            'C40 218 70 236 96 226 C110 242 134 240 142 224 Z" fill="#ff8fab" stroke="#2b2d42" stroke-width="10" '
            'stroke-linejoin="round"/>'
            '<path d="M94 60 C112 68 116 88 102 100 M44 100 C66 94 86 108 80 128 M110 128 C92 138 90 160 108 170 '
            'M50 164 C70 156 86 172 76 194 M112 196 C104 208 112 218 128 214" fill="none" stroke="#c9184a" '
            'stroke-width="9" stroke-linecap="round"/>'
            '<ellipse cx="74" cy="56" rx="20" ry="9" fill="#ffffff" opacity="0.5" transform="rotate(-25 74 56)"/>')
    return svg(f'<g>{half}</g><g transform="translate(288 0) scale(-1 1)">{half}</g>', 288, 256, size=432)


def level_lock():
    """A locked level's cell on the map: a padlock on a grey disc, its body light enough for the
    level's number drawn over it."""
    return svg(f'<circle cx="128" cy="128" r="118" fill="#9aa5b1" {S}/>'
               f'<circle cx="128" cy="128" r="100" fill="none" stroke="#b8c1cc" stroke-width="8"/>'
               f'<path d="M88 100 V78 a40 40 0 0 1 80 0 V100" fill="none" stroke="{OUTLINE}" stroke-width="26"/>'
               f'<path d="M88 100 V78 a40 40 0 0 1 80 0 V100" fill="none" stroke="#dee2e6" stroke-width="12"/>'
               f'<rect x="56" y="92" width="144" height="124" rx="20" fill="#ffd166" {S}/>'
               f'<rect x="70" y="104" width="116" height="12" rx="6" fill="#ffffff" opacity="0.5"/>'
               f'<circle cx="128" cy="190" r="8" fill="{OUTLINE}"/><rect x="124" y="192" width="8" height="16" rx="3" fill="{OUTLINE}"/>')


ATLAS_IMAGES = {"currency_icon": brain(), "map_levels": level_lock()}


# How wide each level object is drawn, in hundredths of a world unit.
SIZES = {
    "star": 200, "cat": 260, "balloon": 320, "cloud": 220, "sun": 200, "moon": 150, "apple": 90, "key": 170, "lock": 200, "bush": 180, "fish": 130,
    "door": 320, "gift": 170, "rocket": 220, "tree": 420, "bowl": 300, "basket": 200, "ball": 110,
    "pump": 180, "feather": 200, "weight": 180, "spider": 280,
    "machine": 400, "machine_lever": 420, "machine_needle": 150, "machine_light": 160,
}


# The few level pictures that are not drawn on the square canvas: their width and height.
CANVAS = {"machine": (320, 300), "machine_light": (128, 128)}


def main():
    os.makedirs(OUT, exist_ok=True)
    files = {name: svg(body, *CANVAS.get(name, (256, 256)), size=SIZES.get(name)) for name, body in ART.items()}
    files.update(STATUES)
    files.update(BACKGROUNDS)
    for name, text in sorted(files.items()):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(text)
    for name, text in sorted(ATLAS_IMAGES.items()):
        with open(os.path.join(SPRITES, name + ".svg"), "w") as f:
            f.write(text)
    print(f"wrote {len(files)} files to {os.path.relpath(OUT)} and {len(ATLAS_IMAGES)} to {os.path.relpath(SPRITES)}")


if __name__ == "__main__":
    main()
