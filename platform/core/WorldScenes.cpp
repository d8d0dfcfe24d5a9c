// Templates and scenes: instances built asleep and woken together, and
// scene loads that leave the old scene playing when the new one is broken.
#include "platform/core/World.h"

#include "platform/core/Log.h"
#include "platform/core/SceneLoader.h"

namespace zapper {

void World::DontDestroyOnLoad(GameObject& object) {
    if (object.transform().parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects: " + object.name());
        return;
    }
    object.keepAcrossLoads_ = true;
}

GameObject* World::Instantiate(std::string_view templateName, Vector3 position,
                               Quaternion rotation) {
    return Instantiate(templateName, &position, &rotation);
}

GameObject* World::Instantiate(std::string_view templateName) {
    return Instantiate(templateName, nullptr, nullptr);
}

GameObject* World::Instantiate(std::string_view templateName, const Vector3* position,
                               const Quaternion* rotation) {
    // Awake may instantiate in turn: each depth has its own list.
    if (builtScratch_.size() <= instantiateDepth_) {
        builtScratch_.emplace_back();
        builtScratch_.back().reserve(kBuiltRoom);
    }
    std::vector<GameObject*>& built = builtScratch_[instantiateDepth_];
    built.clear();
    GameObject* root = TakeFromPool(templateName, built);
    if (!root) {
        try {
            root = BuildTemplateInstance(*this, templateName, built);
        } catch (const ContentError& e) {
            Log::Error(e.what());
            DiscardUnwoken(built);
            return nullptr;
        }
        RecordForPool(templateName, *root, built);
    }
    if (position) root->transform().SetLocalPosition(*position);
    if (rotation) root->transform().SetLocalRotation(*rotation);
    ++instantiateDepth_;
    ReleaseWake(built);
    --instantiateDepth_;
    return root;
}

void World::LoadScene(std::string_view name) {
    requestedScene_ = std::string(name);
}

bool World::LoadFirstScene(std::string_view name, const std::function<void()>& beforeAwake) {
    return LoadSceneNow(std::string(name), beforeAwake);
}

bool World::LoadSceneNow(const std::string& name, const std::function<void()>& beforeAwake) {
    // Build the new scene first, held asleep: a broken file leaves the old
    // scene playing.
    std::vector<GameObject*> built;
    try {
        BuildScene(*this, name, built);
    } catch (const ContentError& e) {
        Log::Error("Scene \"" + name + "\" not loaded: " + e.what());
        DiscardUnwoken(built);
        return false;
    }
    std::vector<GameObject*> newRoots;
    for (GameObject* o : built)
        if (!o->transform().parent()) newRoots.push_back(o);
    // Every root object that is neither kept nor new goes, with its callbacks.
    std::vector<Ref<GameObject>> old;
    for (auto& [serial, o] : objects_)
        if (!o->transform().parent() && !o->keepAcrossLoads_ &&
            std::find(newRoots.begin(), newRoots.end(), o) == newRoots.end())
            old.emplace_back(o);
    for (auto& r : old)
        if (GameObject* o = r.Get()) RemoveTree(*o, true);
    CompactStepLists();
    sceneName_ = name;
    if (beforeAwake) beforeAwake();
    ReleaseWake(built);
    return true;
}

}  // namespace zapper
