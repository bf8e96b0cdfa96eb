/*
 * Turns a template key or a live object into new objects in the world. A key goes through
 * FindTemplate, which remembers a parsed document or a code builder per key. Documents are planned
 * afresh for each copy and then materialized, while builder templates are built once as a
 * prototype and cloned from it. Clone copies a live subtree by writing each component's visited
 * fields to JSON, reading them into a new detached component, and then moving inner references
 * onto the copy. The work that can fail is done before BeginBatch, so a bad field leaves no
 * half-made copy. Parsed templates, prototypes and their inactive holder share one State, emptied
 * when the catalogue generation changes.
 */
#include "engine/content/Instantiate.h"

#include "engine/content/Catalog.h"
#include "engine/content/DocumentBuild.h"
#include "engine/content/Registry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticReset.h"

#include <cctype>
#include <fmt/format.h>
#include <map>
#include <typeinfo>
#include <unordered_map>

namespace engine {
namespace {

using namespace content_detail;
using Json = nlohmann::ordered_json;

// A usable entry has either `doc` or `builder` set. With both null the entry is a remembered
// failure, and `error` is the text that later lookups repeat.
struct TemplateEntry {
    std::shared_ptr<const ParsedDocument> doc;   // null when it failed to load or is built by code
    const Templates::Builder* builder = nullptr; // set until its build fails
    CatalogEntry entry;
    std::string error;
    Ref<GameObject> prototype;
};

// Map nodes do not move when other keys are added, so a TemplateEntry pointer outlives further
// lookups. It does not outlive Templates::Clear, which a change of catalogue can trigger inside
// FindTemplate.
struct State {
    std::map<std::string, TemplateEntry, std::less<>> templates;
    Ref<GameObject> holder;    // inactive parent of every prototype
    std::uint64_t catalog = 0; // the catalogue generation the templates belong to
};

State& Current() {
    static State state;
    return state;
}

// The prototypes' scene: known to no scene manager, so loads and unloads never touch it.
Scene& HolderScene() {
    static Scene scene;
    return scene;
}

StaticReset resetTemplates([] { Templates::Clear(); });

// Registered once by the modules that build templates; never reset.
std::map<std::string, Templates::Builder>& Builders() {
    // A function-local static is built on first use, so a builder can be registered during static
    // initialization whatever the order of the source files.
    static std::map<std::string, Templates::Builder> builders;
    return builders;
}

std::string Lowercase(std::string text) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The extension includes its dot, so "models/Tank.GLB" looks up ".glb". Null means the file is
// read as a document.
const Templates::Builder* BuilderFor(const std::filesystem::path& file) {
    auto it = Builders().find(Lowercase(file.extension().string()));
    return it == Builders().end() ? nullptr : &it->second;
}

// Parsed and checked once per key; a document that failed stays failed until the reset.
TemplateEntry* FindTemplate(const std::string& key, std::string& error) {
    State& s = Current();
    // Loading must come before the comparison because it changes the generation. The result can be
    // ignored here: after a failed load the key is not found, and the reason is asked for below.
    Catalog::EnsureLoaded();
    if (s.catalog != Catalog::Generation()) {
        Templates::Clear(); // another catalogue: its keys may name other documents
        s.catalog = Catalog::Generation();
    }
    auto it = s.templates.find(key);
    if (it == s.templates.end()) {
        const CatalogEntry* entry = Catalog::Find(key);
        // A missing key or one of the wrong kind returns before anything is stored, so it is
        // looked up again on the next call. Only files that were actually tried get an entry.
        if (!entry) {
            std::string why;
            error = Catalog::EnsureLoaded(&why)
                        ? fmt::format("no template \"{}\" in {}", key, Catalog::File().string())
                        : "no content catalogue: " + why;
            return nullptr;
        }
        if (entry->kind != ContentKind::Template) {
            error = fmt::format("\"{}\" is a {}, not a template", key, ContentKindName(entry->kind));
            return nullptr;
        }
        TemplateEntry t;
        t.builder = BuilderFor(entry->file);
        t.entry = *entry;
        if (!t.builder) t.doc = ReadDocument(entry->file, true, &t.error);
        it = s.templates.emplace(key, std::move(t)).first;
    }
    // Reached both by a read that failed just now and by a remembered failure, so both give the
    // same message.
    if (!it->second.doc && !it->second.builder) {
        error = it->second.error;
        return nullptr;
    }
    return &it->second;
}

// The pointers borrow the caller's arguments and are used only during the call. `position` and
// `rotation` are either both set or both null, which is why Place tests just one of them.
struct Placement {
    Transform* parent = nullptr;
    const Vector3* position = nullptr;
    const Quaternion* rotation = nullptr;
};

Scene* SceneFor(const Placement& p) {
    return p.parent ? p.parent->gameObject()->scene() : SceneManager::GetActiveScene();
}

void Place(GameObject* root, const Placement& p) {
    if (p.position) root->transform()->SetPositionAndRotation(*p.position, *p.rotation);
}

GameObject* Clone(GameObject* original, const Placement& placement);

GameObject* FromTemplate(const std::string& key, const Placement& placement) {
    std::string error;
    TemplateEntry* t = FindTemplate(key, error);
    // Prototype logs its own failure, so a null from it is passed on without a second message.
    if (t && t->builder) { // built by code: copies come from its prototype
        GameObject* prototype = Templates::Prototype(key);
        return prototype ? Clone(prototype, placement) : nullptr;
    }
    // The plan owns the components that go into the world, so each copy needs a new plan even
    // though the parsed document is shared.
    BuildPlan plan;
    if (!t || !PlanDocument(*t->doc, plan, &error)) {
        Log::Error(fmt::format("Instantiate(\"{}\"): {}", key, error));
        return nullptr;
    }
    const auto rootIndex = static_cast<std::size_t>(t->doc->root);
    plan.objects[rootIndex].header.name += "(Clone)";
    Engine& engine = Engine::Get();
    engine.BeginBatch();
    std::vector<GameObject*> made = Materialize(plan, SceneFor(placement), placement.parent);
    // The root is held by a Ref across EndBatch, and the answer is read from it only afterwards.
    // Place runs inside the batch, so the pose is already final when the batch ends.
    Ref<GameObject> root = made[rootIndex];
    Place(made[rootIndex], placement);
    engine.EndBatch();
    return root.get();
}

// Writing the original names each referenced object by a token; reading binds the copy to the same
// object. The remap afterwards moves the references that point inside the original onto the copy.
class SameTargets : public ReferenceResolver {
public:
    // Tokens are positions in `targets` counted from 1: the third object named becomes {"ref": 3},
    // and Bind(3) reads targets[2]. One resolver serves both the writing and the reading of a
    // whole clone, so the numbers keep growing from component to component.
    Json Name(Object* target) override {
        targets.push_back(target);
        return Json{{"ref", static_cast<std::int64_t>(targets.size())}};
    }
    std::string Bind(std::int64_t id, const RefField& field) override {
        if (id < 1 || id > static_cast<std::int64_t>(targets.size()))
            return "not a reference of the original";
        Object* target = targets[static_cast<std::size_t>(id - 1)];
        // An empty string means success and any other text is the error, so the type is checked
        // before the field is assigned.
        if (!field.accepts(target))
            return fmt::format("the copy's field cannot hold that object (a {} field)", field.typeLabel);
        field.assign(field.field, target);
        return {};
    }

private:
    std::vector<Object*> targets;
};

// Leads from each original object or component to its copy. A target without an entry is answered
// unchanged, which keeps references to things outside the copied subtree as they were.
class CopyMap : public ReferenceResolver {
public:
    std::unordered_map<const Object*, Object*> copies;
    Object* Remap(Object* target) override {
        auto it = copies.find(target);
        return it == copies.end() ? target : it->second;
    }
};

// Lists parents before their children. Clone relies on this: the original is at index 0, and a
// parent's index is known before any child asks for it.
void CollectSubtree(GameObject* go, std::vector<GameObject*>& out) {
    out.push_back(go);
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        CollectSubtree(t->GetChild(i)->gameObject(), out);
}

// Works in three stages: copy all components detached, create the objects, then remap and attach.
// `map` is filled for the caller, but after a null answer it may hold pointers to components freed
// with the plan, so it must not be read then.
GameObject* Clone(GameObject* original, const Placement& placement, CopyMap& map) {
    if (!original) {
        Log::Error("Instantiate: the original is null");
        return nullptr;
    }
    auto fail = [&](const std::string& why) {
        Log::Error(fmt::format("Instantiate('{}'): {}", original->name(), why));
        return nullptr;
    };
    std::vector<GameObject*> originals;
    CollectSubtree(original, originals);
    std::unordered_map<const GameObject*, int> index;
    BuildPlan plan;
    SameTargets same;
    for (std::size_t i = 0; i < originals.size(); ++i) {
        GameObject* go = originals[i];
        Transform* t = go->transform();
        index[go] = static_cast<int>(i);
        PlannedObject p;
        p.header.name = i == 0 ? go->name() + "(Clone)" : go->name();
        p.header.tag = go->tag();
        p.header.layer = go->layer();
        // The object's own flag is copied, not the state it gets from its parents, so a prototype
        // under the inactive holder can still yield active copies.
        p.header.active = go->activeSelf();
        p.header.position = t->localPosition();
        p.header.rotation = t->localRotation();
        p.header.scale = t->localScale();
        if (i == 0) {
            // Without a parent the copy has nothing to be local to, so the root takes the world
            // pose. An original at local (1, 0, 0) under an unrotated, unscaled parent at (10, 0,
            // 0) is copied to (11, 0, 0); given a new parent, it sits at (1, 0, 0) under that one.
            if (!placement.parent) {
                p.header.position = t->position();
                p.header.rotation = t->rotation();
            }
        } else {
            p.header.parent = index.at(t->parent()->gameObject());
        }
        for (const auto& c : go->AllComponents()) {
            // The exact type is compared, so a class derived from Transform is not skipped and is
            // copied with its own fields.
            if (c.get() == t && typeid(*t) == typeid(Transform)) continue; // the header carries a plain pose
            std::unique_ptr<Component> copy = ComponentRegistry::Create(c->TypeName());
            // The type comparison catches a class that inherits TypeName from a registered base.
            // Create would then make the base type, and the copy would lose what the derived class
            // adds.
            if (!copy || typeid(*copy) != typeid(*c))
                return fail(fmt::format("a component of '{}' has no registered type (COMPONENT_TYPE and "
                                        "REGISTER_COMPONENT make one)",
                                        go->name()));
            // The enabled flag is carried over separately from the visited fields. The static_cast
            // is sound because both types have just been found equal.
            if (auto* b = dynamic_cast<Behaviour*>(c.get()))
                static_cast<Behaviour*>(copy.get())->SetEnabled(b->enabled());
            Json fields = Json::object();
            std::string copyError;
            // An exception thrown while visiting is turned into an ordinary failure, reported with
            // the component and object names before anything exists in the world.
            try {
                Archive writer = Archive::Writer(fields, &same);
                c->Visit(writer);
                if (writer.Failed()) {
                    copyError = writer.Error();
                } else {
                    Archive reader = Archive::Reader(fields, &same);
                    copy->Visit(reader);
                    if (reader.Failed()) copyError = reader.Error();
                }
            } catch (const std::exception& e) {
                copyError = e.what();
            }
            if (!copyError.empty())
                return fail(
                    fmt::format("copying {} on '{}' failed: {}", c->TypeName(), go->name(), copyError));
            // The raw pointer stays good when the unique_ptr moves into the plan, since the
            // component itself does not move.
            map.copies[c.get()] = copy.get();
            p.components.push_back(std::move(copy));
        }
        plan.objects.push_back(std::move(p));
    }

    Engine& engine = Engine::Get();
    engine.BeginBatch();
    // Materialize is not used because the remap has to come between its steps. It needs the new
    // objects and transforms as targets, and it has to finish while the components are still
    // detached, since until then their inner references point at the original.
    std::vector<GameObject*> made = CreateObjects(plan, SceneFor(placement), placement.parent);
    for (std::size_t i = 0; i < made.size(); ++i) {
        map.copies[originals[i]] = made[i];
        map.copies.emplace(originals[i]->transform(), made[i]->transform()); // a copied rect keeps its entry
    }
    for (PlannedObject& p : plan.objects)
        for (auto& component : p.components) {
            Archive remap = Archive::Remapper(map);
            component->Visit(remap);
        }
    AttachComponents(plan, made);
    Ref<GameObject> root = made[0];
    Place(made[0], placement);
    engine.EndBatch();
    return root.get();
}

GameObject* Clone(GameObject* original, const Placement& placement) {
    CopyMap map;
    return Clone(original, placement, map);
}

} // namespace

GameObject* Instantiate(const std::string& templateKey, Transform* parent) {
    return FromTemplate(templateKey, {parent, nullptr, nullptr});
}

GameObject* Instantiate(const std::string& templateKey, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return FromTemplate(templateKey, {parent, &position, &rotation});
}

GameObject* Instantiate(const AssetRef<GameObject>& templateRef, Transform* parent) {
    return FromTemplate(templateRef.key(), {parent, nullptr, nullptr});
}

GameObject* Instantiate(const AssetRef<GameObject>& templateRef, const Vector3& position,
                        const Quaternion& rotation, Transform* parent) {
    return FromTemplate(templateRef.key(), {parent, &position, &rotation});
}

GameObject* Instantiate(GameObject* original, Transform* parent) {
    return Clone(original, {parent, nullptr, nullptr});
}

GameObject* Instantiate(GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
    return Clone(original, {parent, &position, &rotation});
}

Component* content_detail::InstantiateCopyOf(Component* original, Transform* parent, const Vector3* position,
                                             const Quaternion* rotation) {
    if (!original || !original->gameObject()) {
        Log::Error("Instantiate: the original component is null");
        return nullptr;
    }
    CopyMap map;
    if (!Clone(original->gameObject(), {parent, position, rotation}, map)) return nullptr;
    // The lookup finds an entry for whichever component was asked for: copied components are
    // entered while planning, and a plain Transform once its new object exists.
    Ref<Component> copy = static_cast<Component*>(map.copies.at(original));
    return copy.get();
}

GameObject* Templates::Prototype(const std::string& key) {
    std::string error;
    TemplateEntry* t = FindTemplate(key, error);
    // Later calls end here, so a template's prototype is built once and shared until Clear.
    if (t && t->prototype) return t->prototype.get();
    BuildPlan plan;
    if (!t || (!t->builder && !PlanDocument(*t->doc, plan, &error))) {
        Log::Error(fmt::format("template \"{}\": {}", key, error));
        return nullptr;
    }
    State& s = Current();
    Engine& engine = Engine::Get();
    // The holder is made on first need and switched off before anything is put under it, so no
    // prototype is ever active in its hierarchy.
    if (!s.holder) {
        GameObject* holder = engine.CreateObject("[Templates]", &HolderScene());
        holder->SetActive(false);
        s.holder = holder;
    }
    engine.BeginBatch();
    // The batch is closed before the result is examined, so it ends on failure too. Clearing
    // `builder` while `doc` is null turns the entry into a remembered failure, and the builder is
    // not called again for it.
    if (t->builder) {
        GameObject* root = (*t->builder)(t->entry, HolderScene(), s.holder->transform(), error);
        engine.EndBatch();
        if (!root) {
            t->builder = nullptr; // stays failed until the reset, as a document does
            t->error = error;
            Log::Error(fmt::format("template \"{}\": {}", key, error));
            return nullptr;
        }
        t->prototype = root;
        return root;
    }
    // The root keeps its plain name here; "(Clone)" is added only when a copy is made.
    std::vector<GameObject*> made = Materialize(plan, &HolderScene(), s.holder->transform());
    engine.EndBatch();
    t->prototype = made[static_cast<std::size_t>(t->doc->root)];
    return t->prototype.get();
}

// Walks up the parents to the holder. The holder itself answers false, as does everything before
// the first prototype is built.
bool Templates::IsPrototype(const GameObject* go) {
    const State& s = Current();
    if (!go || !s.holder) return false;
    for (const Transform* t = go->transform(); t; t = t->parent())
        if (t->gameObject() == s.holder.get()) return go != s.holder.get();
    return false;
}

// A second builder for the same extension replaces the first. A template already read as a
// document keeps that document until the next Clear.
void Templates::SetBuilder(const std::string& extension, Builder builder) {
    Builders()[Lowercase(extension)] = std::move(builder);
}

void Templates::Clear() {
    State& s = Current();
    // The prototypes sit under the holder, so destroying it takes them along. Registered builders
    // are kept, and templates are built again on their next use.
    if (GameObject* holder = s.holder.get()) Engine::Get().DestroyImmediate(holder);
    s.templates.clear();
    s.holder = nullptr;
}

} // namespace engine
