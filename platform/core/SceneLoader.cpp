#include "platform/core/SceneLoader.h"

#include "platform/core/Layers.h"
#include "platform/core/World.h"

namespace zapper {

namespace {

constexpr int kMaxTemplateDepth = 16;
// Objects are built by recursion, one level per parent: bounded well below
// what the stack holds (about 5,000 levels under the address sanitizer), and
// far beyond what a level needs.
constexpr int kMaxObjectDepth = 256;

// Runs a step of building; an error of the JSON library on the way (a value
// of a kind no check expected) becomes a content error at the place the
// context names, which is where the building was when it was raised.
template <class Step>
void Guarded(LoadContext& ctx, Step step) {
    try {
        step();
    } catch (const Json::exception& e) {
        std::string what = e.what();
        if (what.starts_with("[json.exception.")) {
            size_t close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
        }
        ctx.Fail("unreadable value: " + what);
    }
}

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

class Builder {
  public:
    Builder(World& world, std::vector<GameObject*>& built) : world_(world), built_(built) {}

    GameObject* Object(const Json& desc, Transform* parent, LoadContext& ctx,
                       const std::string& parentPath, int depth);
    GameObject* Template(std::string_view name, Transform* parent, int depth);

  private:
    void Components(GameObject& object, const Json& list, LoadContext& ctx);

    World& world_;
    std::vector<GameObject*>& built_;
    int objectDepth_ = 0;  // parents above the object being built, templates included
};

GameObject* Builder::Template(std::string_view name, Transform* parent, int depth) {
    LoadContext ctx;
    ctx.file = world_.content().TemplatePath(name);
    if (depth > kMaxTemplateDepth) ctx.Fail("templates nest too deeply (does one include itself?)");
    const Json& doc = world_.content().Template(name);
    GameObject* root = nullptr;
    ctx.findByPath = [&root](std::string_view path) -> GameObject* {
        return root ? FindDescendant(*root, path) : nullptr;
    };
    Guarded(ctx, [&] {
        root = Object(doc, parent, ctx, "", depth);
        for (auto& fix : ctx.fixups) fix();
    });
    return root;
}

GameObject* Builder::Object(const Json& desc, Transform* parent, LoadContext& ctx,
                            const std::string& parentPath, int depth) {
    std::string savedPath = ctx.objectPath;
    if (!desc.is_object()) ctx.Fail("an object must be a JSON object, got " + desc.dump());

    GameObject* object = nullptr;
    if (auto it = desc.find("template"); it != desc.end()) {
        if (!it->is_string()) ctx.Fail("\"template\" must be a template name");
        object = Template(it->get<std::string>(), parent, depth + 1);
    } else {
        auto name = desc.find("name");
        if (name == desc.end() || !name->is_string())
            ctx.Fail("every object needs a \"name\" string");
        object = &world_.CreateObject(name->get<std::string>(), true);
        built_.push_back(object);
        if (parent) object->transform().SetParent(parent, false);
    }
    if (auto name = desc.find("name"); name != desc.end()) {
        if (!name->is_string()) ctx.Fail("\"name\" must be a string");
        object->SetName(name->get<std::string>());
    }
    std::string path = parentPath.empty() ? object->name() : parentPath + "/" + object->name();
    ctx.objectPath = path;

    for (auto& [key, value] : desc.items()) {
        ctx.field = key;
        if (key == "name" || key == "template" || key == "components" || key == "children")
            continue;
        if (key == "tag") {
            if (!value.is_string()) ctx.Fail("expected a tag string");
            object->SetTag(value.get<std::string>());
        } else if (key == "layer") {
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
    if (auto it = desc.find("children"); it != desc.end()) {
        if (!it->is_array()) ctx.Fail("\"children\" must be an array");
        if (!it->empty() && objectDepth_ + 1 >= kMaxObjectDepth)
            ctx.Fail("children nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
        ++objectDepth_;
        for (const Json& child : *it) Object(child, &object->transform(), ctx, path, depth);
        --objectDepth_;
        ctx.objectPath = path;
    }
    ctx.objectPath = savedPath;
    return object;
}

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
        Component* c = nullptr;
        for (auto& existing : object.components())
            if (&existing->Type() == type) c = existing.get();
        if (!c) {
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

    Builder builder(world, built);
    std::vector<GameObject*> roots;
    ctx.findByPath = [&roots](std::string_view path) -> GameObject* {
        size_t slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (GameObject* r : roots)
            if (r->name() == first)
                return slash == std::string_view::npos ? r
                                                       : FindDescendant(*r, path.substr(slash + 1));
        return nullptr;
    };
    for (const Json& desc : *objects) roots.push_back(builder.Object(desc, nullptr, ctx, "", 0));
    for (auto& fix : ctx.fixups) fix();
}

}  // namespace

void BuildScene(World& world, std::string_view sceneName, std::vector<GameObject*>& built) {
    LoadContext ctx;
    ctx.file = world.content().ScenePath(sceneName);
    const Json& doc = world.content().Scene(sceneName);
    Guarded(ctx, [&] { BuildSceneObjects(world, doc, ctx, built); });
}

GameObject* BuildTemplateInstance(World& world, std::string_view templateName,
                                  std::vector<GameObject*>& built) {
    Builder builder(world, built);
    return builder.Template(templateName, nullptr, 0);
}

}  // namespace zapper
