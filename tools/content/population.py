"""The district's population, for the tools that lay out scenes: the population manager
(AIContoller, its status overlay off), people standing about (make_people.py's pedestrians) and
a parked bike beside the parked cars.

    district(camera, people, bikes) -> objects of the scene
"""

PEDESTRIAN = "templates/people/pedestrian_%s.json"
BIKE = "templates/vehicles/%s.json"  # any vehicle template by name


def manager(camera, max_people=8, max_cars=6):
    """The population manager: centred on the player camera (the scene object id `camera`)."""
    return {"id": "population", "name": "Population", "components": [{"type": "AIContoller", "fields": {
        "showStatus": False, "maxPeople": max_people, "maxCars": max_cars,
        "playerCamera": {"ref": camera, "component": "PlayerCamera"}, "vehicleCamera": {"ref": camera}}}]}


def add_spawner(objects, looks, vehicles):
    """Puts the traffic kit's spawner on the population manager among `objects`, with the
    pedestrians of `looks` and the traffic vehicles (template names) it creates."""
    for o in objects:
        if o.get("id") == "population":
            fields = o["components"][0]["fields"]
            fields["humansPrefabs"] = [PEDESTRIAN % lk for lk in looks]
            fields["vehiclesPrefabs"] = [BIKE % v for v in vehicles]
            o["components"].append({"type": "Spawner", "fields": {}})
            return
    raise ValueError("no population manager to put the spawner on")


def district(camera, people, bikes, wander=True, max_people=8, max_cars=6):
    """`people`: (look, x, z, yaw degrees) of each pedestrian; `bikes`: (template, x, z, yaw).
    With `wander` false the people stand where they are put (their walker's doNotMove).
    `max_people` and `max_cars`: the population manager's caps."""
    out = [manager(camera, max_people, max_cars)]
    folks = [{"template": PEDESTRIAN % lk, "name": "Pedestrian%d" % k, "position": [x, 0, z], "rotation": [0, yaw, 0]}
             for k, (lk, x, z, yaw) in enumerate(people)]
    if not wander:
        for folk in folks:
            folk["overrides"] = [{"component": "AICharacterControl", "fields": {"doNotMove": True}}]
    parked = [{"template": BIKE % t, "name": "ParkedBike%d" % k, "position": [x, 0, z], "rotation": [0, yaw, 0]}
              for k, (t, x, z, yaw) in enumerate(bikes)]
    out.append({"name": "People", "children": folks})
    out.append({"name": "ParkedBikes", "children": parked})
    return out
