"""Parts of user-interface layouts shared by the content tools that write menus and screens:
the menus' colours, a rect transform, an image, a text, a label (a rect with a text), a button,
a canvas, a card (a centred panel) and an event-list call."""

GOLD = [1, 0.82, 0.3, 1]
PALE = [0.68, 0.76, 0.88, 1]
WHITE = [0.94, 0.96, 0.99, 1]
DIM = [0.01, 0.02, 0.05, 0.62]
CARD = [0.05, 0.08, 0.14, 0.97]
BUTTON = [0.15, 0.21, 0.32, 1]
PRIMARY = [0.78, 0.5, 0.08, 1]
DANGER = [0.5, 0.13, 0.11, 1]
TRACK = [0.09, 0.12, 0.2, 1]
FILL = [0.95, 0.68, 0.18, 1]
ROW = [0.08, 0.12, 0.2, 0.9]



def rect(anchor, pos, size, pivot=None, anchor_max=None):
    fields = {"anchorMin": anchor, "anchorMax": anchor_max or anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        fields["pivot"] = pivot
    return {"type": "RectTransform", "fields": fields}


def image(color, raycast=True):
    fields = {"color": color}
    if not raycast:
        fields["raycastTarget"] = False
    return {"type": "Image", "fields": fields}


def text(value, size, color, align="MiddleCenter"):
    return {"type": "Text", "fields": {"text": value, "fontSize": size, "alignment": align, "color": color,
                                       "raycastTarget": False}}


def label(name, value, anchor, pos, size, font, color, align="MiddleCenter", pivot=None, ident=None):
    obj = {"name": name, "components": [rect(anchor, pos, size, pivot), text(value, font, color, align)]}
    if ident:
        obj["id"] = ident
    return obj


def stretch():
    return rect([0, 0], [0, 0], [0, 0], anchor_max=[1, 1])


def bar(name, anchor, pos, size, color):
    return {"name": name, "components": [rect(anchor, pos, size), image(color, raycast=False)]}


def call(target, component, method, argument=None):
    c = {"target": {"ref": target}, "component": component, "method": method}
    if argument is not None:
        c["argument"] = argument
    return c


def button(ident, name, caption, pos, size, on_click, color=BUTTON, font=20, anchor=None):
    return {
        "id": ident, "name": name,
        "components": [rect(anchor or [0.5, 1], pos, size), image(color),
                       {"type": "Button", "fields": {"onClick": on_click, "pressedColor": [0.75, 0.75, 0.75, 1]}}],
        "children": [{"name": "Label", "components": [stretch(), text(caption, font, WHITE)]}],
    }


def canvas(order, keep):
    return {"type": "Canvas", "fields": {"referenceResolution": [960, 540], "matchWidthOrHeight": 0.5,
                                         "sortingOrder": order, "keepOnScreen": keep}}


def card(name, size, children, pos=(0, 0), anchor=(0.5, 0.5)):
    """A panel (centred unless told otherwise) with a gold rule along its top."""
    return {"name": name, "components": [rect(list(anchor), list(pos), size), image(CARD)],
            "children": [bar("Rule", [0.5, 1], [0, -2], [size[0], 4], GOLD)] + children}
