"""The object-document builder the content generators share: objects with ids, parents and poses, and
components with their own ids for references."""


class Doc:
    def __init__(self):
        self.objects = []
        self.next_id = 1

    def new_id(self):
        i = self.next_id
        self.next_id += 1
        return i

    def obj(self, name, parent=0, components=(), layer=0, position=(0, 0, 0), rotation=(0, 0, 0),
            tag="Untagged", active=True, scale=(1, 1, 1)):
        oid = self.new_id()
        self.objects.append({"id": oid, "name": name, "tag": tag, "layer": layer, "active": active,
                             "parent": parent, "position": list(position), "rotation": list(rotation),
                             "scale": list(scale), "components": list(components)})
        return oid

    def comp(self, type_name, fields=None, enabled=True):
        c = {"type": type_name, "id": self.new_id(), "fields": fields or {}}
        if not enabled:
            c["enabled"] = False
        return c


def update_catalog(entries, owned=lambda key, entry: False):
    """Writes this run's `entries` ({key: {"kind", "path"}}) into content/catalog.json: listed keys keep
    their place, new ones go at the end, and listed keys that `owned` claims but this run no longer
    makes are dropped."""
    import json
    import os

    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "catalog.json")
    with open(path) as f:
        listed = json.load(f)
    merged = {}
    for key, entry in listed.items():
        if key in entries:
            merged[key] = entries[key]
        elif not owned(key, entry):
            merged[key] = entry
    for key in sorted(entries):
        merged.setdefault(key, entries[key])
    with open(path, "w") as f:
        f.write("{\n" + ",\n".join("  %s: %s" % (json.dumps(k), json.dumps(v)) for k, v in merged.items()) + "\n}\n")
