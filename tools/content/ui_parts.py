"""Parts of user-interface layouts shared by the content tools that write menus and screens:
a rect transform, an image, a text and a label (a rect with a text)."""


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
