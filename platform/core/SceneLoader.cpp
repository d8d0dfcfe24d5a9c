/*
 * Turns scene and template JSON into sleeping object trees. Builder recurses through objects,
 * their components and children, and enters templates through the same recursion, while a
 * LoadContext carries the current place for messages and the work put off until the tree stands.
 * Paths to other objects are looked up within the file being built, so each template gets a
 * context of its own. After a scene is built, the templates its fields name are test-built too.
 * Errors leave as exceptions, with the objects made so far already in the caller's list.
 */
#include "platform/core/SceneLoader.h"

#include <set>
#include <string>

#include <cmath>

#include "platform/core/ContentJson.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace zapper {

namespace {

// A scene's own objects are at depth 0 and each template adds one, so a chain of 16 templates
// loads and the 17th fails.
constexpr int kMaxTemplateDepth = 16;
// Objects are built by recursion, one level per parent: bounded well below
// what the stack holds (about 5,000 levels under the address sanitizer), and
// far beyond what a level needs.
constexpr int kMaxObjectDepth = 256;
// Beyond these, values load with a warning: no level is this large, and a
// rigid body cannot be this flat or this big.
constexpr float kFarthestPosition = 5000;  // units (metres) from the parent
constexpr float kSmallestBodyScale = 1e-4f;
constexpr float kLargestBodyScale = 1000;

// How an object without a name so far is called in messages: its name key
// if it has a usable one, else its place in its list ("#2").
std::string ObjectLabel(const Json& desc, int index) {
    if (desc.is_object())
        if (auto name = desc.find("name"); name != desc.end() && name->is_string())
            return name->get<std::string>();
    return "#" + std::to_string(index);
}

// Judges the scale with the parents' included, so a body of scale 1 under a parent of 0.00001 is
// reported although its own key looks fine. It therefore has to run after the object is parented
// and has its scale and components.
void WarnAboutScale(GameObject& object, const LoadContext& ctx) {
    bool body = false;
    std::string type;
    for (auto& c : object.components())
        if (c->Type().needsSensibleScale) {
            body = true;
            type = c->Type().name;
        }
    if (!body) return;
    Vector3 s = object.transform().lossyScale();
    bool bad = false;
    // Written as a negated range test so that NaN, which fails every comparison, counts as bad;
    // fabs lets mirrored (negative) scales through.
    for (float v : {s.x, s.y, s.z})
        if (!(std::fabs(v) >= kSmallestBodyScale && std::fabs(v) <= kLargestBodyScale)) bad = true;
    if (!bad) return;
    LoadContext at = ctx.Here();
    at.component.clear();
    at.field = "scale";
    Log::Warning(at.Where() + ": scale [" + std::to_string(s.x) + ", " + std::to_string(s.y) +
                 ", " + std::to_string(s.z) + "] on a " + type +
                 " cannot be meant (expected each within 0.0001 to 1000); play goes on with it");
}

// Runs a step of building; an error of the JSON library on the way (a value
// of a kind no check expected) becomes a content error at the place the
// context names, which is where the building was when it was raised.
template <class Step>
void Guarded(LoadContext& ctx, Step step) {
    try {
        step();
    } catch (const Json::exception& e) {
        ctx.Fail("unreadable value: " + JsonLibraryMessage(e.what()));
    }
}

// Walks one name per level: "Head/Face" looks for a child "Head", then for "Face" under it. An
// empty path gives the root itself. Among siblings of one name the first is taken, with no return
// to try the next if the rest of the path is not below it.
GameObject* FindDescendant(GameObject& root, std::string_view path) {
    GameObject* at = &root;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        GameObject* next = nullptr;
        for (Transform* c : at->transform().children())
            if (c->gameObject().name() == name) {
                next = &c->gameObject();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return at;
}

// One Builder serves one whole build, nested templates included, so built_ gathers the objects of
// every level and objectDepth_ counts parents across template borders. After an exception
// objectDepth_ is not wound back, so a failed Builder must not be used again.
class Builder {
  public:
    // `uses`, when set, collects the templates that fields name.
    Builder(World& world, std::vector<GameObject*>& built,
            std::vector<LoadContext::TemplateUse>* uses = nullptr)
        : world_(world), built_(built), uses_(uses) {}

    // `index`: the object's place in its list, for messages.
    GameObject* Object(const Json& desc, Transform* parent, LoadContext& ctx,
                       const std::string& parentPath, int depth, int index = 0);
    GameObject* Template(std::string_view name, Transform* parent, int depth);

  private:
    void Components(GameObject& object, const Json& list, LoadContext& ctx);

    World& world_;
    std::vector<GameObject*>& built_;
    std::vector<LoadContext::TemplateUse>* uses_;
    int objectDepth_ = 0;  // parents above the object being built, templates included
};

// Builds the template's tree under the parent with a fresh context, so its paths start at its own
// root. The keys with which a user overrides the template are read later, in Object, with the
// user's context, and their paths belong to the user's file.
GameObject* Builder::Template(std::string_view name, Transform* parent, int depth) {
    LoadContext ctx;
    ctx.file = world_.content().TemplatePath(name);
    ctx.templateUses = uses_;
    // Checked before the document is read, which ends the recursion of a template that includes
    // itself.
    if (depth > kMaxTemplateDepth) ctx.Fail("templates nest too deeply (does one include itself?)");
    const Json& doc = world_.content().Template(name);
    GameObject* root = nullptr;
    // Captures root by reference because it is still null here; lookups find something only once
    // Object has returned the finished tree.
    ctx.findByPath = [&root](std::string_view path) -> GameObject* {
        return root ? FindDescendant(*root, path) : nullptr;
    };
    Guarded(ctx, [&] {
        root = Object(doc, parent, ctx, "", depth);
        // Only now does every object of the template exist, so a field may name one that comes
        // later in the file.
        for (auto& fix : ctx.fixups) fix();
    });
    return root;
}

// The order matters: the object is made or taken from its template, then named, then given its
// plain keys, components and children, so what this description says lands on top of what the
// template set. The context's place is put back only on success; after an error it still points at
// the culprit.
GameObject* Builder::Object(const Json& desc, Transform* parent, LoadContext& ctx,
                            const std::string& parentPath, int depth, int index) {
    std::string savedPath = ctx.objectPath;
    // Until the object has its name, messages call it by its label.
    std::string label = ObjectLabel(desc, index);
    ctx.objectPath = parentPath.empty() ? label : parentPath + "/" + label;
    ctx.component.clear();
    ctx.field.clear();
    if (!desc.is_object()) ctx.Fail("an object must be a JSON object, got " + desc.dump());

    GameObject* object = nullptr;
    if (auto it = desc.find("template"); it != desc.end()) {
        ctx.field = "template";
        if (!it->is_string()) ctx.Fail("\"template\" must be a template name");
        std::string name = it->get<std::string>();
        if (std::string why = Content::NameRefusal(name); !why.empty()) ctx.Fail("template " + why);
        if (!world_.content().HasTemplate(name))
            ctx.Fail("no template named \"" + name + "\" (there is no " +
                     world_.content().TemplatePath(name) + ")");
        try {
            // Same parent, one template deeper. The result is an ordinary object already in
            // built_, and the rest of this function treats it like one made here.
            object = Template(name, parent, depth + 1);
        } catch (const ContentError& e) {
            // Say which object of this file wanted the broken template (once:
            // a template that includes itself fails at every level).
            std::string what = e.what();
            std::string use = " (template \"" + name + "\" is used by ";
            if (what.find(use) != std::string::npos) throw;
            throw ContentError(what + use + ctx.Where() + ")");
        }
        ctx.field.clear();
    } else {
        auto name = desc.find("name");
        if (name == desc.end() || !name->is_string())
            ctx.Fail("every object needs a \"name\" string");
        object = &world_.CreateObject(name->get<std::string>(), true);
        // Listed before anything further can fail, so the caller can discard it if the build
        // breaks off.
        built_.push_back(object);
        if (parent) object->transform().SetParent(parent, false);
    }
    if (auto name = desc.find("name"); name != desc.end()) {
        if (!name->is_string()) ctx.Fail("\"name\" must be a string");
        object->SetName(name->get<std::string>());
    }
    // Built from the object's final name, not the label: an entry with only "template" may have
    // been called "#2" until now, and the template has since supplied a name.
    std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
    ctx.objectPath = path;

    for (auto& [key, value] : desc.items()) {
        ctx.field = key;
        // These four are handled outside the loop. Any key not known here is an error, so a
        // misspelt "postion" stops the load instead of being ignored.
        if (key == "name" || key == "template" || key == "components" || key == "children")
            continue;
        if (key == "tag") {
            if (!value.is_string()) ctx.Fail("expected a tag string");
            object->SetTag(value.get<std::string>());
        } else if (key == "layer") {
            // Stays -1 for a fraction, a boolean or a number out of range, and so fails below. The
            // range is tested as 64 bits before narrowing to int, where 4294967296 would turn into
            // layer 0.
            int layer = -1;
            if (value.is_string())
                layer = LayerMask::NameToLayer(value.get<std::string>());
            else if (value.is_number_integer() && value.get<std::int64_t>() >= 0 &&
                     value.get<std::int64_t>() < LayerMask::kLayerCount)
                layer = value.get<int>();
            if (layer < 0 || layer >= LayerMask::kLayerCount)
                ctx.Fail("unknown layer " + value.dump());
            object->SetLayer(layer);
        } else if (key == "active") {
            bool active = true;
            FieldCodec<bool>::Read(value, active, ctx);
            object->SetActive(active);
        } else if (key == "position") {
            Vector3 p;
            FieldCodec<Vector3>::Read(value, p, ctx);
            WarnIfOutside(value, -kFarthestPosition, kFarthestPosition, ctx);
            object->transform().SetLocalPosition(p);
        } else if (key == "rotation") {
            Quaternion q;
            FieldCodec<Quaternion>::Read(value, q, ctx);
            object->transform().SetLocalRotation(q);
        } else if (key == "scale") {
            Vector3 s;
            FieldCodec<Vector3>::Read(value, s, ctx);
            object->transform().SetLocalScale(s);
        } else {
            ctx.Fail("unknown key");
        }
    }
    ctx.field.clear();
    if (auto it = desc.find("components"); it != desc.end()) Components(*object, *it, ctx);
    WarnAboutScale(*object, ctx);
    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) ctx.Fail("\"children\" must be an array");
        // The root is at depth 0, so objects at depths 0 to 255 are built and a child at 256 is
        // refused. An empty "children" array passes at any depth.
        if (!it->empty() && objectDepth_ + 1 >= kMaxObjectDepth)
            ctx.Fail("children nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        ++objectDepth_;
        int i = 0;
        for (const Json& child : *it) Object(child, &object->transform(), ctx, path, depth, i++);
        --objectDepth_;
        ctx.objectPath = path;
    }
    ctx.objectPath = savedPath;
    return object;
}

// Applies a list of component entries to an object that may already carry components from its
// template. Every key but "type" and "enabled" must be a field the type knows.
void Builder::Components(GameObject& object, const Json& list, LoadContext& ctx) {
    if (!list.is_array()) ctx.Fail("\"components\" must be an array");
    for (const Json& desc : list) {
        ctx.component.clear();
        ctx.field.clear();
        if (!desc.is_object()) ctx.Fail("a component must be a JSON object");
        auto typeName = desc.find("type");
        if (typeName == desc.end() || !typeName->is_string())
            ctx.Fail("every component needs a \"type\"");
        ctx.component = typeName->get<std::string>();
        const ComponentType* type = ComponentRegistry::Find(ctx.component);
        if (!type) ctx.Fail("unknown component type");
        // An entry whose type is already on the object changes that component: if a template's
        // TvNormal has several fields set, an override with only "speed" leaves the others alone.
        // The match is on the exact type, so a derived one does not count.
        Component* c = nullptr;
        for (auto& existing : object.components())
            if (&existing->Type() == type) c = existing.get();
        if (!c) {
            // Tested only when a component has to be made.
            if (!type->create) ctx.Fail("abstract component type cannot be added");
            c = &object.AddComponent(*type);
        }
        for (auto& [key, value] : desc.items()) {
            if (key == "type") continue;
            ctx.field = key;
            if (key == "enabled") {
                bool on = true;
                FieldCodec<bool>::Read(value, on, ctx);
                c->SetEnabled(on);
                continue;
            }
            const FieldInfo* field = type->FindField(key);
            if (!field) ctx.Fail("unknown field");
            field->read(c, value, ctx);
        }
    }
    ctx.component.clear();
    ctx.field.clear();
}

// Builds, asleep, every template the scene's fields name, and every one
// those name in turn: a copy made in play (a power's effect, a summoned
// robot) then cannot fail on content. The world keeps the builds it can pool
// and the others are thrown away.
void CheckUsedTemplates(World& world, std::vector<LoadContext::TemplateUse>& uses) {
    std::set<std::string, std::less<>> checked;
    for (size_t i = 0; i < uses.size(); ++i) {  // checking a template can add more
        // A copy, not a reference: the checker appends to this same vector, which may reallocate
        // while use is still needed for the messages below.
        LoadContext::TemplateUse use = uses[i];
        // Each name is built once, which also ends cycles: if A's fields name B and B's name A,
        // the second A is skipped.
        if (!checked.insert(use.name).second) continue;
        std::vector<GameObject*> scratch;
        Builder checker(world, scratch, &uses);
        try {
            checker.Template(use.name, nullptr, 0);
        } catch (const ContentError& e) {
            world.DiscardUnwoken(scratch);
            throw ContentError(std::string(e.what()) + " (template \"" + use.name +
                               "\" is used by " + use.where + ")");
        }
        // Objects the world does not adopt still belong to this check and must be discarded here,
        // or they would stay in the world asleep.
        if (!world.AdoptForPool(use.name, scratch)) world.DiscardUnwoken(scratch);
    }
}

// Builds all roots first, then resolves paths, then checks the templates in use, as that list is
// complete only when every field has been read.
void BuildSceneObjects(World& world, const Json& doc, LoadContext& ctx,
                       std::vector<GameObject*>& built) {
    if (!doc.is_object()) ctx.Fail("a scene must be a JSON object with \"objects\"");
    for (auto& [key, value] : doc.items())
        if (key != "objects") {
            ctx.field = key;
            ctx.Fail("unknown key");
        }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        ctx.Fail("a scene needs an \"objects\" array");

    std::vector<LoadContext::TemplateUse> uses;
    ctx.templateUses = &uses;
    Builder builder(world, built, &uses);
    std::vector<GameObject*> roots;
    // The first part of a path picks a root and the rest goes to FindDescendant: "Path/Point 2"
    // takes root "Path" and looks for "Point 2" below it. With two roots of one name only the
    // first is searched.
    ctx.findByPath = [&roots](std::string_view path) -> GameObject* {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : roots)
            if (r->name() == first)
                return slash == std::string_view::npos ? r
                                                       : FindDescendant(*r, path.substr(slash + 1));
        return nullptr;
    };
    int i = 0;
    for (const Json& desc : *objects)
        roots.push_back(builder.Object(desc, nullptr, ctx, "", 0, i++));
    // Waits for the last root, so a field in the first object can name something in the last.
    for (auto& fix : ctx.fixups) fix();
    // uses is local to this function while ctx belongs to the caller, so the pointer is cleared
    // before uses goes away.
    ctx.templateUses = nullptr;
    CheckUsedTemplates(world, uses);
}

}  // namespace

// On an exception, built still holds what was made up to that point, asleep, for the caller to
// discard.
void BuildScene(World& world, std::string_view sceneName, std::vector<GameObject*>& built) {
    LoadContext ctx;
    ctx.file = world.content().SceneOrigin(sceneName);
    const Json& doc = world.content().Scene(sceneName);
    Guarded(ctx, [&] { BuildSceneObjects(world, doc, ctx, built); });
}

GameObject* BuildTemplateInstance(World& world, std::string_view templateName,
                                  std::vector<GameObject*>& built) {
    // No list of uses is passed, so templates named by this one's fields are not collected or
    // test-built here.
    Builder builder(world, built);
    return builder.Template(templateName, nullptr, 0);
}

}  // namespace zapper
