/*
 * Turns scene and template JSON into live objects, and live objects back into JSON. Reading runs
 * in stages: CheckDocument validates the structure and turns parent ids into list indexes,
 * PlanDocument creates detached components and reads their fields, and Materialize puts the result
 * into a scene. References between objects are held as fixups in the plan until the objects exist.
 * Errors in the document surface in the first two stages, before the scene is touched. Write goes
 * the other way, numbering objects and components first so that fields can refer to them by id.
 */
#include "engine/content/Document.h"

#include "engine/content/Catalog.h"
#include "engine/content/DocumentBuild.h"
#include "engine/content/JsonFile.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace content_detail {
namespace {

using Json = nlohmann::ordered_json;

// An object's members as a document writes them.
struct ObjectMembers {
    std::int64_t id = 0;
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    // A document id, not an index; 0 makes a root. CheckDocument turns it into the list index kept
    // in ObjectHeader::parent.
    std::int64_t parent = 0;
    Vector3 position;
    Vector3 rotation; // euler degrees
    Vector3 scale = Vector3::one;

    // CheckDocument reads through this list and Write hands the same struct to RecordToJson. A
    // member added here also needs copying by hand in both, to the header and from the live
    // object.
    void Visit(Archive& a) {
        a("id", id);
        a("name", name);
        a("tag", tag);
        a("layer", layer);
        a("active", active);
        a("parent", parent);
        a("position", position);
        a("rotation", rotation);
        a("scale", scale);
    }
};

struct ComponentMembers {
    std::string type;
    std::int64_t id = 0;
    bool enabled = true;

    void Visit(Archive& a) {
        a("type", type);
        a("id", id);
        a("enabled", enabled);
    }
};

std::string ObjectWhere(const std::string& name, std::int64_t id) {
    return id > 0 ? fmt::format("object '{}' (id {})", name, id) : fmt::format("object '{}'", name);
}

std::string ComponentWhere(const std::string& type, std::int64_t id) {
    return id > 0 ? fmt::format("component {} (id {})", type, id) : fmt::format("component {}", type);
}

constexpr int kLayers = 32;

std::string JoinedNames(const std::vector<std::string>& names) {
    std::string out;
    for (const std::string& n : names)
        out += (out.empty() ? "" : ", ") + n;
    return out;
}

} // namespace

// Works in passes over the whole list: members and components first, then parents, then cycles,
// then the template's root. Parents wait for the second pass because a child may be listed before
// its parent. Any failure empties doc.objects, so a half-checked list is never left behind.
bool CheckDocument(ParsedDocument& doc, bool isTemplate, std::string* error) {
    auto fail = [&](const std::string& message) {
        doc.objects.clear();
        if (error) *error = doc.source + ": " + message;
        return false;
    };
    const Json& json = doc.json;
    if (!json.is_object()) return fail("expected an object with \"objects\"");
    auto list = json.find("objects");
    if (list == json.end() || !list->is_array()) return fail("\"objects\" must be an array of objects");

    // Objects and components share this one id space, while objectIndex holds objects alone; the
    // difference lets the parent check tell a component's id from an unknown one.
    std::unordered_map<std::int64_t, std::string> used; // id -> what has it
    std::unordered_map<std::int64_t, int> objectIndex;
    std::vector<std::int64_t> parents;
    doc.objects.clear();
    for (std::size_t i = 0; i < list->size(); ++i) {
        const Json& o = (*list)[i];
        if (!o.is_object()) return fail(fmt::format("object #{} in the list: expected an object", i + 1));
        ObjectMembers m;
        Archive a = Archive::Reader(o);
        m.Visit(a);
        std::string where = ObjectWhere(m.name, m.id);
        if (a.Failed()) return fail(fmt::format("{}: \"{}\": {}", where, a.ErrorPath(), a.ErrorMessage()));
        // A missing "id" keeps the default 0 and is turned away here with the negatives, which
        // leaves 0 free to mean no parent.
        if (m.id <= 0) return fail(where + ": \"id\" must be a positive integer");
        if (m.layer < 0 || m.layer >= kLayers)
            return fail(fmt::format("{}: \"layer\" must be from 0 to {}", where, kLayers - 1));
        if (auto it = used.find(m.id); it != used.end())
            return fail(fmt::format("{}: id {} is already used by {}", where, m.id, it->second));
        used.emplace(m.id, where);
        // i is also the object's place in doc.objects, since each turn of the loop either adds one
        // object or fails.
        objectIndex.emplace(m.id, static_cast<int>(i));
        parents.push_back(m.parent);

        DocObject listed;
        listed.id = m.id;
        listed.header.name = m.name;
        listed.header.tag = m.tag;
        listed.header.layer = m.layer;
        listed.header.active = m.active;
        listed.header.position = m.position;
        listed.header.rotation = Quaternion::Euler(m.rotation);
        listed.header.scale = m.scale;

        if (auto comps = o.find("components"); comps != o.end()) {
            if (!comps->is_array()) return fail(where + ": \"components\" must be an array");
            for (std::size_t k = 0; k < comps->size(); ++k) {
                const Json& c = (*comps)[k];
                std::string slot = fmt::format("{}, component #{}", where, k + 1);
                if (!c.is_object()) return fail(slot + ": expected an object");
                ComponentMembers cm;
                Archive ca = Archive::Reader(c);
                cm.Visit(ca);
                if (ca.Failed())
                    return fail(fmt::format("{}: \"{}\": {}", slot, ca.ErrorPath(), ca.ErrorMessage()));
                if (cm.type.empty()) return fail(slot + ": \"type\" names the component's type");
                std::string cwhere = where + ", " + ComponentWhere(cm.type, cm.id);
                if (!ComponentRegistry::Has(cm.type))
                    return fail(fmt::format("{}: unknown component type \"{}\"", cwhere, cm.type));
                // 0 means no id was given, and several components may do so; only positive ids are
                // recorded and can be the target of a reference.
                if (cm.id < 0) return fail(cwhere + ": \"id\" must be a positive integer");
                if (cm.id > 0) {
                    if (auto it = used.find(cm.id); it != used.end())
                        return fail(
                            fmt::format("{}: id {} is already used by {}", cwhere, cm.id, it->second));
                    used.emplace(cm.id, cwhere);
                }
                DocComponent cs;
                cs.type = cm.type;
                cs.id = cm.id;
                cs.enabled = cm.enabled;
                // A null "fields" counts as absent, unlike a null "components", which fails the
                // array check above.
                if (auto fields = c.find("fields"); fields != c.end() && !fields->is_null()) {
                    if (!fields->is_object()) return fail(cwhere + ": \"fields\" must be an object");
                    // Points into doc.json rather than copying, so the JSON must stay unchanged
                    // for as long as doc.objects is in use.
                    cs.fields = &*fields;
                }
                listed.components.push_back(std::move(cs));
            }
        }
        doc.objects.push_back(std::move(listed));
    }

    const int count = static_cast<int>(doc.objects.size());
    for (int i = 0; i < count; ++i) {
        DocObject& listed = doc.objects[static_cast<std::size_t>(i)];
        std::int64_t parent = parents[static_cast<std::size_t>(i)];
        // The header keeps its -1. A negative parent is no root: it goes on to the lookup and
        // fails there, because recorded ids are positive.
        if (parent == 0) continue;
        std::string where = ObjectWhere(listed.header.name, listed.id);
        auto it = objectIndex.find(parent);
        if (it == objectIndex.end()) {
            if (used.count(parent))
                return fail(fmt::format("{}: parent {} is a component, not an object", where, parent));
            return fail(fmt::format("{}: parent {} is not an object of this document", where, parent));
        }
        if (it->second == i) return fail(where + ": an object cannot be its own parent");
        listed.header.parent = it->second;
    }
    for (int i = 0; i < count; ++i) {
        int steps = 0;
        // Without a cycle, a chain among count objects has at most count - 1 parents, so more than
        // count steps prove a loop. With two objects naming each other, the walk from index 0 goes
        // 1, 0, 1 and the third step exceeds 2. An object merely hanging below a cycle trips the
        // check as well.
        for (int p = doc.objects[static_cast<std::size_t>(i)].header.parent; p >= 0;
             p = doc.objects[static_cast<std::size_t>(p)].header.parent)
            if (++steps > count) {
                const DocObject& listed = doc.objects[static_cast<std::size_t>(i)];
                return fail(ObjectWhere(listed.header.name, listed.id) + ": its parents form a cycle");
            }
    }

    // Stays -1 for a scene, which may have several roots or no objects at all.
    doc.root = -1;
    if (isTemplate) {
        std::vector<std::string> roots;
        for (int i = 0; i < count; ++i) {
            const DocObject& listed = doc.objects[static_cast<std::size_t>(i)];
            if (listed.header.parent >= 0) continue;
            if (doc.root < 0) doc.root = i;
            roots.push_back(ObjectWhere(listed.header.name, listed.id));
        }
        if (roots.empty()) return fail("a template needs a root object");
        if (roots.size() > 1)
            return fail(fmt::format("a template has one root object, this one has {}: {}", roots.size(),
                                    JoinedNames(roots)));
    }
    return true;
}

// The JSON and the field pointers into it live in the returned document, so a caller must keep it
// alive until PlanDocument returns. It can be planned many times, as planning leaves it unchanged.
std::shared_ptr<const ParsedDocument> ReadDocument(const std::filesystem::path& file, bool isTemplate,
                                                   std::string* error) {
    auto doc = std::make_shared<ParsedDocument>();
    doc->source = file.string();
    if (!ReadJsonFile(file, doc->json, error)) return nullptr;
    if (!CheckDocument(*doc, isTemplate, error)) return nullptr;
    return doc;
}

namespace {

struct Target {
    int object = -1;
    Component* component = nullptr; // null: the object itself
    const std::string* type = nullptr;
};

// Reads {"ref": id} against the document's ids; binds once the objects exist.
class DocumentReferences : public ReferenceResolver {
public:
    DocumentReferences(const ParsedDocument& d, const std::unordered_map<std::int64_t, Target>& t,
                       std::vector<Fixup>& f)
        : doc(d), targets(t), fixups(f) {}

    // Returns an empty string on success, otherwise the reason. Nothing is assigned yet: an object
    // is kept as its list index because it does not exist at this point, a component as a pointer
    // because PlanDocument has already made it. For example, a ref to object 1, first in the list,
    // is stored as index 0, and a ref to component 10 as that component's address.
    std::string Bind(std::int64_t id, const RefField& field) override {
        auto it = targets.find(id);
        if (it == targets.end()) return fmt::format("no object or component with id {} in the document", id);
        const Target& t = it->second;
        if (!t.component) {
            if (!field.takesObject && !field.takesTransform)
                return fmt::format("id {} is object '{}', not of type {}", id,
                                   doc.objects[static_cast<std::size_t>(t.object)].header.name,
                                   field.typeLabel);
            fixups.push_back({field, t.object, nullptr});
            return {};
        }
        if (!field.accepts(t.component))
            return fmt::format("id {} is a {} component, not of type {}", id, *t.type, field.typeLabel);
        fixups.push_back({field, -1, t.component});
        return {};
    }

private:
    const ParsedDocument& doc;
    const std::unordered_map<std::int64_t, Target>& targets;
    std::vector<Fixup>& fixups;
};

} // namespace

// Needs two passes: a field may refer to a component listed further down, so each target must be
// known before the first Visit. On failure the plan is emptied, which destroys the detached
// components made so far.
bool PlanDocument(const ParsedDocument& doc, BuildPlan& plan, std::string* error) {
    plan = BuildPlan{};
    std::unordered_map<std::int64_t, Target> targets;
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const DocObject& listed = doc.objects[i];
        targets[listed.id] = {static_cast<int>(i), nullptr, nullptr};
        PlannedObject planned;
        planned.header = listed.header;
        for (const DocComponent& c : listed.components) {
            std::unique_ptr<Component> component = ComponentRegistry::Create(c.type);
            if (!component) { // checked already; the registry cannot lose a type
                if (error) *error = fmt::format("{}: unknown component type \"{}\"", doc.source, c.type);
                plan = BuildPlan{};
                return false;
            }
            if (!c.enabled)
                if (auto* b = dynamic_cast<Behaviour*>(component.get())) b->SetEnabled(false);
            // The raw pointer outlives the move on the next line, because moving a unique_ptr
            // leaves the component where it is.
            if (c.id > 0) targets[c.id] = {static_cast<int>(i), component.get(), &c.type};
            planned.components.push_back(std::move(component));
        }
        plan.objects.push_back(std::move(planned));
    }

    DocumentReferences refs(doc, targets, plan.fixups);
    for (std::size_t i = 0; i < doc.objects.size(); ++i) {
        const DocObject& listed = doc.objects[i];
        for (std::size_t k = 0; k < listed.components.size(); ++k) {
            const DocComponent& c = listed.components[k];
            if (!c.fields) continue;
            Archive a = Archive::Reader(*c.fields, &refs);
            std::string thrown;
            // Visit is the component's own code; a std::exception from it is turned into an
            // ordinary error here, with nothing yet in the world to undo.
            try {
                plan.objects[i].components[k]->Visit(a);
            } catch (const std::exception& e) {
                thrown = e.what();
            }
            if (!a.Failed() && thrown.empty()) continue;
            std::string where = doc.source + ": " + ObjectWhere(listed.header.name, listed.id) + ", " +
                                ComponentWhere(c.type, c.id);
            if (error)
                *error = thrown.empty()
                             ? fmt::format("{}, field '{}': {}", where, a.ErrorPath(), a.ErrorMessage())
                             : fmt::format("{}: reading its fields failed: {}", where, thrown);
            plan = BuildPlan{};
            return false;
        }
    }
    return true;
}

// Result i belongs to plan.objects[i]; BindFixups and AttachComponents index by that.
std::vector<GameObject*> CreateObjects(BuildPlan& plan, Scene* scene, Transform* parent) {
    Engine& engine = Engine::Get();
    std::vector<GameObject*> made;
    made.reserve(plan.objects.size());
    for (const PlannedObject& p : plan.objects) {
        GameObject* go = engine.CreateObject(p.header.name, scene);
        go->SetTag(p.header.tag);
        go->SetLayer(p.header.layer);
        Transform* t = go->transform();
        t->SetLocalPosition(p.header.position);
        t->SetLocalRotation(p.header.rotation);
        t->SetLocalScale(p.header.scale);
        made.push_back(go);
    }
    // A separate loop because a parent's index may be higher than its child's. Roots go under the
    // given parent, or stay unparented when it is null.
    for (std::size_t i = 0; i < made.size(); ++i) {
        int p = plan.objects[i].header.parent;
        Transform* to = p >= 0 ? made[static_cast<std::size_t>(p)]->transform() : parent;
        if (to) made[i]->transform()->SetParent(to, false);
    }
    for (std::size_t i = 0; i < made.size(); ++i)
        if (!plan.objects[i].header.active) made[i]->SetActive(false);
    return made;
}

// made must come from the same plan, whose fixups index into it. Writes straight into fields of
// components the plan still owns.
void BindFixups(BuildPlan& plan, const std::vector<GameObject*>& made) {
    for (const Fixup& f : plan.fixups) {
        Object* target = f.component;
        if (!target) {
            GameObject* go = made[static_cast<std::size_t>(f.object)];
            target = f.field.takesObject ? static_cast<Object*>(go) : go->transform();
        }
        f.field.assign(f.field.field, target);
    }
    plan.fixups.clear();
}

// Moves the components out, so the plan holds null pointers afterwards and cannot be built a
// second time.
void AttachComponents(BuildPlan& plan, const std::vector<GameObject*>& made) {
    for (std::size_t i = 0; i < made.size(); ++i)
        for (auto& component : plan.objects[i].components)
            made[i]->AddComponent(std::move(component));
}

// Binding comes before attaching so that a component enters its object with its references already
// set.
std::vector<GameObject*> Materialize(BuildPlan& plan, Scene* scene, Transform* parent) {
    std::vector<GameObject*> made = CreateObjects(plan, scene, parent);
    BindFixups(plan, made);
    AttachComponents(plan, made);
    return made;
}

} // namespace content_detail

using namespace content_detail;

void Documents::BuildScene(Scene& scene, const std::string& key) {
    const CatalogEntry* entry = Catalog::Find(key);
    if (!entry) {
        std::string why;
        // Find returns null for a missing key and for a missing catalogue alike; asking
        // EnsureLoaded tells which it was.
        if (!Catalog::EnsureLoaded(&why)) throw std::runtime_error("no content catalogue: " + why);
        throw std::runtime_error(fmt::format("no scene \"{}\" in {}", key, Catalog::File().string()));
    }
    if (entry->kind != ContentKind::Scene)
        throw std::runtime_error(
            fmt::format("\"{}\" is a {}, not a scene", key, ContentKindName(entry->kind)));
    std::string error;
    auto doc = ReadDocument(entry->file, false, &error);
    BuildPlan plan;
    // The document's errors are thrown here, before BeginBatch, so that no batch is left open and
    // the scene gets no objects.
    if (!doc || !PlanDocument(*doc, plan, &error)) throw std::runtime_error(error);
    Engine::Get().BeginBatch();
    Materialize(plan, &scene, nullptr);
    Engine::Get().EndBatch(); // nested in the scene manager's batch: creation handlers wait for it
}

void Documents::InstallSceneBuilder() {
    SceneManager::SetBuilder(&Documents::BuildScene);
}

namespace {

void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CollectSubtree(t->GetChild(i)->gameObject(), out);
}

// Names referenced objects by their document ids.
class DocumentIds : public ReferenceResolver {
public:
    std::unordered_map<const Object*, std::int64_t> ids;

    // Write gives transforms no id, so a reference to one is named by its object, which Bind
    // accepts for a transform field. Targets outside the written set become null.
    Json Name(Object* target) override {
        auto it = ids.find(target);
        if (it == ids.end())
            if (auto* t = dynamic_cast<Transform*>(target)) it = ids.find(t->gameObject());
        if (it == ids.end()) return nullptr;
        return Json{{"ref", it->second}};
    }
};

} // namespace

// The first loops number everything and the last one writes, since a field may refer to something
// later in the list.
nlohmann::ordered_json Documents::Write(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> objects;
    for (GameObject* root : roots) {
        if (!root || std::find(objects.begin(), objects.end(), root) != objects.end()) continue;
        CollectSubtree(root, objects);
    }
    DocumentIds refs;
    // Ids run on across objects and components. A root with two components besides its transform,
    // and one child, gets 1, the components 2 and 3, the child 4; transforms take no number.
    std::int64_t next = 1;
    for (GameObject* go : objects) {
        refs.ids[go] = next++;
        for (const auto& c : go->AllComponents())
            if (c.get() != go->transform()) refs.ids[c.get()] = next++;
    }

    Json doc = Json::object();
    Json& list = doc["objects"] = Json::array();
    for (GameObject* go : objects) {
        Transform* t = go->transform();
        ObjectMembers m;
        m.id = refs.ids[go];
        m.name = go->name();
        m.tag = go->tag();
        m.layer = go->layer();
        m.active = go->activeSelf();
        // A parent outside the written set gives 0, so the object becomes a root in the document,
        // with its local pose written as it stands.
        auto parent = t->parent() ? refs.ids.find(t->parent()->gameObject()) : refs.ids.end();
        m.parent = parent != refs.ids.end() ? parent->second : 0;
        m.position = t->localPosition();
        m.rotation = t->localEulerAngles();
        m.scale = t->localScale();
        Json o = RecordToJson(m);
        // Keep new keys of o above this line: ordered_json stores members in a vector, and adding
        // one could move the array this reference points to.
        Json& components = o["components"] = Json::array();
        for (const auto& c : go->AllComponents()) {
            if (c.get() == t) continue;
            if (!ComponentRegistry::Has(c->TypeName())) {
                Log::Warning(fmt::format(
                    "document: a component of '{}' has no registered type and is left out", go->name()));
                continue;
            }
            Json entry = Json::object();
            entry["type"] = c->TypeName();
            entry["id"] = refs.ids[c.get()];
            // Written only when false, because reading takes a missing "enabled" as true.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && !b->enabled()) entry["enabled"] = false;
            Json fields = Json::object();
            Archive a = Archive::Writer(fields, &refs);
            c->Visit(a);
            entry["fields"] = std::move(fields);
            components.push_back(std::move(entry));
        }
        list.push_back(std::move(o));
    }
    return doc;
}

} // namespace engine
