#!/usr/bin/env python3
"""Writes the city's pedestrians: content/templates/people/pedestrian_*.json (one a look, built
with people.person), the body they wear (content/templates/people/ragdoll_body.json: the humanoid
body with make_ragdoll.py's ragdoll) and the hit effect they show
(content/templates/people/hit_blood.json).

    python3 tools/content/make_people.py            # rewrites the files under content/
    python3 tools/content/make_people.py --out DIR  # writes them under DIR instead

Change the looks below, people.py or the body, then run it; a test regenerates it and compares.
"""
import sys

import generated
import people

TOOL = "make_people.py"

# name: look (clothes, skin, shoes; height as a scale of the 1.8 m body)
PEDESTRIANS = {
    "casual": people.look(top=(0.2, 0.45, 0.75), bottom=(0.16, 0.2, 0.3), skin=(0.87, 0.68, 0.55),
                          feet=(0.9, 0.9, 0.88), height=0.97),
    "office": people.look(top=(0.92, 0.92, 0.9), bottom=(0.12, 0.13, 0.16), skin=(0.55, 0.37, 0.25),
                          feet=(0.08, 0.06, 0.05), accent=(0.6, 0.1, 0.12), sleeves=(0.15, 0.16, 0.2), height=1.03),
    "jogger": people.look(top=(0.95, 0.55, 0.1), bottom=(0.1, 0.1, 0.12), skin=(0.95, 0.8, 0.68),
                          feet=(0.95, 0.2, 0.25), height=0.93),
    "elder": people.look(top=(0.45, 0.33, 0.25), bottom=(0.42, 0.4, 0.36), skin=(0.78, 0.6, 0.5),
                         feet=(0.25, 0.18, 0.12), accent=(0.3, 0.22, 0.16), height=0.95),
}

MAX_HEALTH = 60
CASH = "templates/pickups/cash_pickup.json"  # make_pickups.py


def main():
    out = generated.output_folder(sys.argv[1:], people.CONTENT, TOOL + " [--out DIR]")
    generated.write(out, people.BODY_TEMPLATE, people.ragdoll_body(), TOOL, ["templates/humanoid_body.json"])
    generated.write(out, people.HIT_EFFECT, people.hit_effect(), TOOL)
    for name, lk in PEDESTRIANS.items():
        doc = people.person(lk, "Pedestrian_" + name.capitalize(), max_health=MAX_HEALTH, cash_pickup=CASH,
                            walker=True)
        generated.write(out, "templates/people/pedestrian_%s.json" % name, doc, TOOL)


if __name__ == "__main__":
    main()
