#pragma once
// The world's assets, by kind and name: textures, materials, meshes, audio
// clips. An asset is made the first time its name is asked for, by a maker
// registered in code (generated faces, primitive meshes) or else from a small
// file under the content root, and is shared from then on by everything in
// this world that names it. The store is an engine module of its world and
// ends with it, so a change to a shared asset (a material's texture, say)
// never leaks into the next world, and makers run again there.
//
// Assets are held by std::shared_ptr: whoever keeps a handle keeps the asset.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/core/EngineModule.h"
#include "platform/core/Fields.h"

namespace zapper {

class World;
class Assets;

// Each asset type tells how a name the store does not hold is looked for in
// content, and what to call it in messages:
//   template <> struct AssetKind<Texture> {
//       static constexpr const char* label = "texture";
//       // Null when there is no such file; a broken file throws ContentError naming it.
//       static std::shared_ptr<Texture> Load(Assets&, const std::string& name);
//       // Where the name was looked for, for the message on a missing asset.
//       static std::string Places(const Assets&, const std::string& name);
//   };
template <class T>
struct AssetKind;

class Assets final : public EngineModule {
  public:
    explicit Assets(World& world) : world_(&world) {}

    // The store of `world`, added to it on first use. AddMediaModules adds it
    // before any other module, so the world's module list never grows while
    // the frame walks it.
    static Assets& Of(World& world);
    static Assets& Current();

    // Where content files are looked for (the world's content root).
    std::string contentRoot() const;
    // Content names never leave the content folder.
    static bool SafeName(std::string_view name);

    // The asset of that name: held, made by a maker, or loaded; null if
    // there is none. A broken file throws ContentError naming it.
    template <class T>
    std::shared_ptr<T> Find(std::string_view name);
    // Adds or replaces an asset of this world under `asset->name`.
    template <class T>
    void Add(std::shared_ptr<T> asset);
    // True when `asset` is the one this store holds under its name.
    template <class T>
    bool Holds(const T* asset) const;

    // Makers registered in code serve every world; register them from a
    // static initialiser:
    //   [[maybe_unused]] static bool r = Assets::RegisterMaker<Texture>("Face_Ally", MakeAllyFace);
    template <class T>
    static bool RegisterMaker(std::string name, std::function<std::shared_ptr<T>()> make);
    template <class T>
    static bool HasMaker(std::string_view name);

    // A parsed JSON file under the content root, cached; null when the file
    // does not exist. Broken JSON throws ContentError naming the file.
    const Json* Document(const std::string& relativePath);

    // For FieldCodec specialisations: null JSON gives null; a name gives the
    // asset, or a ContentError at `ctx` naming the missing asset.
    template <class T>
    static void ReadByName(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx);
    template <class T>
    static Json WriteByName(const std::shared_ptr<T>& v);

  private:
    template <class T>
    using Table = std::map<std::string, std::shared_ptr<T>, std::less<>>;
    template <class T>
    using MakerTable = std::map<std::string, std::function<std::shared_ptr<T>()>, std::less<>>;

    template <class T>
    Table<T>& TableOf() const;
    template <class T>
    static MakerTable<T>& Makers() {
        static MakerTable<T> makers;
        return makers;
    }

    World* world_;
    mutable std::unordered_map<std::type_index, std::shared_ptr<void>> tables_;
    std::map<std::string, std::unique_ptr<Json>, std::less<>> documents_;
};

template <class T>
Assets::Table<T>& Assets::TableOf() const {
    auto& slot = tables_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<Table<T>>();
    return *static_cast<Table<T>*>(slot.get());
}

template <class T>
std::shared_ptr<T> Assets::Find(std::string_view name) {
    auto& table = TableOf<T>();
    if (auto it = table.find(name); it != table.end()) return it->second;
    std::shared_ptr<T> made;
    auto& makers = Makers<T>();
    if (auto it = makers.find(name); it != makers.end())
        made = it->second();
    else
        made = AssetKind<T>::Load(*this, std::string(name));
    if (!made) return nullptr;
    made->name = std::string(name);
    table.emplace(std::string(name), made);
    return made;
}

template <class T>
void Assets::Add(std::shared_ptr<T> asset) {
    if (!asset) return;
    std::string key = asset->name;
    TableOf<T>()[key] = std::move(asset);
}

template <class T>
bool Assets::Holds(const T* asset) const {
    if (!asset) return false;
    auto& table = TableOf<T>();
    auto it = table.find(asset->name);
    return it != table.end() && it->second.get() == asset;
}

template <class T>
bool Assets::RegisterMaker(std::string name, std::function<std::shared_ptr<T>()> make) {
    return Makers<T>().insert_or_assign(std::move(name), std::move(make)).second;
}

template <class T>
bool Assets::HasMaker(std::string_view name) {
    return Makers<T>().count(name) > 0;
}

template <class T>
void Assets::ReadByName(const Json& j, std::shared_ptr<T>& v, LoadContext& ctx) {
    v = nullptr;
    if (j.is_null()) return;
    const char* label = AssetKind<T>::label;
    if (!j.is_string())
        ctx.Fail(std::string("expected the name of the ") + label + " or null, got " + j.dump());
    std::string name = j.get<std::string>();
    Assets& assets = Current();
    v = assets.Find<T>(name);
    if (!v)
        ctx.Fail(std::string("unknown ") + label + " '" + name + "' (" +
                 AssetKind<T>::Places(assets, name) + ")");
}

template <class T>
Json Assets::WriteByName(const std::shared_ptr<T>& v) {
    return v ? Json(v->name) : Json(nullptr);
}

}  // namespace zapper
