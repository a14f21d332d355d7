"""Navigation areas of the play scenes: where the roads are, which people keep off when a
crossing is near, and the crossings where they go over. The mesh itself is baked by the engine
from the scene's static colliders when the scene loads; these boxes only set the area of the
walkable surface inside them (NavMeshModifierVolume: 0 "Walkable", 1 "Road"). Where a crossing
box lies on a road box the crossing wins.

A library: nothing here writes a file.
"""

WALKABLE = "Walkable"
ROAD = "Road"

# Tall enough to take in the surface at road level and a little above it, not the kerbs'
# neighbours' roofs.
VOLUME_HEIGHT = 1.0


def area_volume(name, x0, z0, x1, z1, area, y=0.0):
    """A box over the rectangle x0..x1, z0..z1 whose surface is of `area`."""
    return {"name": name, "position": [(x0 + x1) / 2, y, (z0 + z1) / 2],
            "components": [{"type": "NavMeshModifierVolume",
                            "fields": {"size": [x1 - x0, VOLUME_HEIGHT, z1 - z0], "area": area}}]}


def road_areas(roads, crossings, name="NavigationAreas"):
    """One object holding a Road box per road and a Walkable box per crossing; each is
    (name, x0, z0, x1, z1)."""
    children = [area_volume(n, x0, z0, x1, z1, ROAD) for (n, x0, z0, x1, z1) in roads]
    children += [area_volume(n, x0, z0, x1, z1, WALKABLE) for (n, x0, z0, x1, z1) in crossings]
    return {"name": name, "children": children}
