"""Field values that dress UI components with the kit of tools/make_art.py: images with the kit's sprites
and texts in the type scale. The scene and template generators merge them into their components' fields.
"""
from look import FONT_BODY, FONT_DISPLAY, TYPE_SCALE, rgba

WHITE = [1, 1, 1, 1]
SIMPLE, SLICED = 0, 1
MIDDLE_CENTER, MIDDLE_LEFT, MIDDLE_RIGHT = 4, 3, 5
BOLD = 1
TOP = 0.95  # anchors hang here: the top 5% of the height stays clear for a notch


def sprite(name):
    """The catalogue key of a kit image named as in make_art.py ("button_primary")."""
    return "Sprite " + " ".join(w.capitalize() for w in name.split("_"))


def sliced(name, color=WHITE, raycast=None):
    f = {"sprite": sprite(name), "type": SLICED, "color": list(color)}
    if raycast is not None:
        f["raycastTarget"] = raycast
    return f


def icon(name, color=WHITE, raycast=False):
    """A simple image that keeps the sprite's aspect inside its rect."""
    return {"sprite": sprite(name), "type": SIMPLE, "preserveAspect": True, "color": list(color),
            "raycastTarget": raycast}


def backdrop(name="background"):
    return {"sprite": sprite(name), "type": SIMPLE, "color": list(WHITE)}


def text(role, color="white", display=True, alignment=MIDDLE_CENTER, size=None):
    """A text in the type scale: the display face (bold) for titles, numbers and buttons, else the body face."""
    f = {"fontSize": size or TYPE_SCALE[role], "font": FONT_DISPLAY if display else FONT_BODY,
         "fontStyle": BOLD if display else 0, "alignment": alignment,
         "color": rgba(color) if isinstance(color, str) else list(color), "raycastTarget": False}
    return f
