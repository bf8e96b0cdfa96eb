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
