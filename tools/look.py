"""The game's palette and type scale, shared by the art generators (UI kit, models, scenes).

Colours are sRGB hex; `rgba(name)` gives the 0..1 floats documents use.
"""

PALETTE = {
    # Ink: outlines, dark text, shadows.
    "ink": "#2B2340",
    "night": "#1E1A33",     # overlay backgrounds
    "dusk": "#3A2F66",      # gradient partner of night
    # Surfaces.
    "cream": "#FFF6E5",     # panels
    "sand": "#E8D6B5",      # panel shade, pressed panels
    "white": "#FFFFFF",
    # Actions.
    "green": "#52C75E",     # primary buttons, complete
    "green_dark": "#2E8F3E",
    "blue": "#42A5F5",      # secondary buttons
    "blue_dark": "#2369B8",
    "grey": "#B9B4C7",      # disabled
    "grey_dark": "#807A94",
    # Accents.
    "gold": "#FFC83D",      # coins, stars, progress
    "gold_dark": "#D98E04",
    "red": "#F2545B",       # hearts, close, alerts
    "red_dark": "#B8323A",
    "purple": "#9B6BFF",    # boosters, magic
    "purple_dark": "#6A3FD0",
    "ice": "#8FE3FF",
    "orange": "#FF8A3D",
    # World.
    "sky": "#86CFF5",
    "grass": "#8CCB6E",
    "grass_dark": "#5E9E4A",
    "stone": "#B8B0A8",
    "stone_dark": "#8A817A",
    "wood": "#B97A4A",
    "wood_dark": "#7E4E2C",
    "steel": "#C9D3DD",
    "steel_dark": "#7D8A99",
    "skin": "#FFCFA3",
    "skin_dark": "#E0A27A",
    "player": "#42A5F5",    # the player's suit
    "melee": "#F2545B",     # melee enemies
    "ranged": "#9B6BFF",    # ranged enemies
    "boss": "#3B3355",      # boss body
    "glass": "#BDEBFF",
}

# Canvas units at the 1080x1920 reference resolution.
TYPE_SCALE = {"title": 96, "heading": 64, "number": 52, "body": 44, "label": 36, "small": 28}

# Font families, as the text renderer names them (the file name's stem before "-Bold"): the display face
# for titles, numbers and buttons (drawn bold); body text and any glyph the display face lacks in DejaVu.
FONT_DISPLAY = "Comfortaa"
FONT_BODY = "DejaVuSans"


def rgb(name):
    h = PALETTE[name].lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def rgba(name, alpha=1.0):
    return [round(c, 4) for c in rgb(name)] + [alpha]
