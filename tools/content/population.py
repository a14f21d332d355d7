"""The district's population, for the tools that lay out scenes: the population manager
(AIContoller, its status overlay off), people standing about (make_people.py's pedestrians) and
a parked bike beside the parked cars.

    district(camera, people, bikes) -> objects of the scene
"""

PEDESTRIAN = "templates/people/pedestrian_%s.json"
BIKE = "templates/vehicles/%s.json"


def manager(camera, max_people=8, max_cars=6):
    """The population manager: centred on the player camera (the scene object id `camera`)."""
    return {"id": "population", "name": "Population", "components": [{"type": "AIContoller", "fields": {
        "showStatus": False, "maxPeople": max_people, "maxCars": max_cars,
        "playerCamera": {"ref": camera, "component": "PlayerCamera"}, "vehicleCamera": {"ref": camera}}}]}


def district(camera, people, bikes, wander=True):
    """`people`: (look, x, z, yaw degrees) of each pedestrian; `bikes`: (template, x, z, yaw).
    With `wander` false the people stand where they are put (their walker's doNotMove)."""
    out = [manager(camera)]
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
