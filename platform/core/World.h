#pragma once
// The world: every live object, the registries behind the finds, the clock,
// the routine scheduler, the engine modules and the frame. One world is
// current at a time (the executable makes one; each test makes its own), and
// the static helpers below (Destroy, Instantiate, finds, Time) act on it.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Content.h"
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/SmallBlocks.h"
#include "platform/core/TemplatePool.h"
#include "platform/core/Time.h"

namespace zapper {

class World {
  public:
    // Becomes the current world until destroyed; `contentRoot` holds
    // scenes/ and templates/.
    explicit World(std::string contentRoot = DefaultContentRoot());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* CurrentOrNull();

    Clock clock;
    RoutineScheduler& routines() { return routines_; }
    Content& content() { return content_; }

    // One frame of `realDeltaTime` seconds, in the order spelled out inside.
    void Frame(double realDeltaTime);
    void RunFrames(int count, double frameTime = 1.0 / 60.0);

    // Objects ---------------------------------------------------------------
    // A new active root object in the current scene. Components added to it
    // wake at once, unless it is made `asleep`: then they wake at ReleaseWake.
    GameObject& CreateObject(std::string name, bool asleep = false);
    Object* Resolve(ObjectId id) const;
    // Marks for removal at this frame's sweep (after `delay` scaled seconds).
    void Destroy(GameObject& object, float delay = 0);
    void Destroy(Component& component, float delay = 0);
    // Keeps a root object and its children across scene loads.
    void DontDestroyOnLoad(GameObject& object);
    bool IsKeptAcrossLoads(const GameObject& object) const { return object.keepAcrossLoads_; }

    // Live objects in creation order, active or not.
    std::vector<GameObject*> AllObjects() const;
    size_t ObjectCount() const { return liveObjects_; }

    // Finds over active objects, in creation order.
    GameObject* FindByName(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    Component* FindObjectOfType(const ComponentType& type) const;
    std::vector<Component*> FindObjectsOfType(const ComponentType& type) const;
    // The same two finds into a list the caller keeps (cleared first): once it
    // has grown, a find every frame allocates nothing.
    void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    void FindObjectsOfType(const ComponentType& type, std::vector<Component*>& out) const;

    // Templates and scenes ----------------------------------------------------
    // Copies a template at a position and rotation; its components wake before
    // this returns. Null (and an error in the log) when the template is missing
    // or broken.
    GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation);
    GameObject* Instantiate(std::string_view templateName);
    // Replaces the current scene at the end of this frame.
    void LoadScene(std::string_view name);
    // Loads the first scene now. `beforeAwake` runs once its objects exist and
    // before any of them wakes (the start-up hook). False, with the reason in
    // the log, when the scene cannot be loaded.
    bool LoadFirstScene(std::string_view name, const std::function<void()>& beforeAwake = {});
    const std::string& activeSceneName() const { return sceneName_; }

    // Modules -----------------------------------------------------------------
    // The world owns its modules and runs them in the order they were added.
    template <class M>
    M& AddModule(std::unique_ptr<M> module) {
        M& ref = *module;
        modules_.push_back(std::move(module));
        moduleCache_.clear();  // a type that found nothing may find this one
        return ref;
    }
    // The first module that is an M (a module class or an interface one
    // implements), or null. Components ask on every frame, so each type's
    // answer is kept after its first search: a find costs one index.
    template <class M>
    M* GetModule() const {
        const size_t key = ModuleKey<M>();
        if (key >= moduleCache_.size()) moduleCache_.resize(key + 1);
        CachedModule& cached = moduleCache_[key];
        if (!cached.searched) {
            cached.searched = true;
            cached.module = nullptr;
            for (auto& m : modules_)
                if (M* p = dynamic_cast<M*>(m.get())) {
                    cached.module = p;
                    break;
                }
        }
        return static_cast<M*>(cached.module);
    }

    // Used by GameObject and Component.
    void AttachComponent(GameObject& object, std::unique_ptr<Component> c,
                         const ComponentType& type);
    void SetActive(GameObject& object, bool active);
    void SetEnabled(Component& component, bool enabled);
    void RetagObject(GameObject& object, std::string tag);
    void RenameObject(GameObject& object, std::string name);
    void OnParentChanged(GameObject& object);

    // Used by the content loader: objects made asleep get Awake/OnEnable only
    // at ReleaseWake, in creation order.
    void ReleaseWake(const std::vector<GameObject*>& built);
    // Removes objects that never woke, with no callbacks (a failed load).
    void DiscardUnwoken(const std::vector<GameObject*>& built);
    // Used by the content loader for a template a scene's fields name, built
    // whole and never woken: true when the world keeps it to copy from (and
    // makes a few copies ready for play); false, and the caller discards it,
    // when the template is pooled already or cannot be.
    bool AdoptForPool(std::string_view templateName, const std::vector<GameObject*>& built);
    static constexpr int kPrewarmedCopies = 2;

  private:
    struct Slot {
        Object* object = nullptr;
        std::unique_ptr<GameObject> owned;  // set for game objects
        uint32_t generation = 1;
    };
    struct TimedDestroy {
        ObjectId id;
        double due;  // scaled time
    };
    // The registries' lists grow and shrink as robots come and go.
    using ObjectList = SmallBlockVector<GameObject*>;
    using Registry = std::unordered_map<std::string, ObjectList>;
    struct CachedModule {
        bool searched = false;
        void* module = nullptr;  // an M*, for the M whose key indexes this entry
    };

    // A small number per type asked for, handed out on first use.
    static size_t NextModuleKey();
    template <class M>
    static size_t ModuleKey() {
        static const size_t key = NextModuleKey();
        return key;
    }

    void Register(Object& object);
    void Release(Object& object);
    void FlushStarts();
    void RunStep(std::vector<Component*>& list, void (Component::*step)());
    void FixedSteps();
    // Queues a destroy now (once) or after `delay` scaled seconds.
    void MarkForDestroy(ObjectId id, bool& marked, float delay);
    void Sweep();
    void CompactStepLists();
    void RemoveTree(GameObject& root, bool callbacks);
    // Null position or rotation: the template's own.
    GameObject* Instantiate(std::string_view templateName, const Vector3* position,
                            const Quaternion* rotation);
    // Pooling (WorldPool): a parked instance of the template made new, or null.
    GameObject* TakeFromPool(std::string_view templateName, std::vector<GameObject*>& built);
    // Remembers a fresh instance's parts, so that it can be parked when it goes.
    void RecordForPool(std::string_view templateName, GameObject& root,
                       const std::vector<GameObject*>& built);
    // Parks `root`'s instance when it is whole; false when it must be freed.
    bool Park(GameObject& root);
    TemplatePool* MakePool(std::string_view templateName, const std::vector<GameObject*>& first);
    // Takes a whole instance out of the world without callbacks.
    void ParkUnwoken(PooledInstance& inst);
    // An instance freed rather than parked is no longer followed.
    void LeavePool(GameObject& root);
    void Unregister(Component& c);
    void Unregister(GameObject& o);
    void ForgetPools();
    void RemoveComponent(Component& c, bool callbacks);
    void Wake(GameObject& object);
    void WakeComponent(Component& c);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object);
    void RecomputeActive(GameObject& object, bool parentActive);
    bool LoadSceneNow(const std::string& name, const std::function<void()>& beforeAwake);
    static void Insert(ObjectList& list, GameObject* o);
    static void Erase(ObjectList& list, GameObject* o);

    World* previous_ = nullptr;
    Content content_;
    RoutineScheduler routines_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    uint64_t nextSerial_ = 1;

    std::map<uint64_t, GameObject*> objects_;  // by serial: creation order
    size_t liveObjects_ = 0;
    Registry byName_, byTag_;
    std::unordered_map<const ComponentType*, SmallBlockVector<Component*>> byType_;

    std::vector<Component*> updateList_, fixedList_, lateList_;
    std::vector<Component*> pendingStarts_, startBatch_;
    bool stepListsDirty_ = false;

    std::vector<ObjectId> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::optional<std::string> requestedScene_;
    std::string sceneName_;

    // Scratch lists kept for their capacity, so that a sweep, an activation
    // or an instantiation in steady play takes nothing from the heap.
    std::vector<GameObject*> treeScratch_;
    std::vector<Ref<Component>> componentScratch_;
    std::vector<TimedDestroy> dueScratch_;
    std::vector<Ref<GameObject>> activationScratch_;
    std::vector<GameObject*> deactivationScratch_;
    // One list per depth of nested instantiation (an Awake may instantiate).
    // A deque: a deeper list added does not move the ones callers still hold.
    std::deque<std::vector<GameObject*>> builtScratch_;
    std::vector<Ref<GameObject>> wakeScratch_;
    size_t instantiateDepth_ = 0;
    static constexpr size_t kBuiltRoom = 64;  // objects in a large template

    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, TemplatePool, NameHash, std::equal_to<>> pools_;

    std::vector<std::unique_ptr<EngineModule>> modules_;
    // Indexed by ModuleKey; the world is used from the main thread only.
    mutable std::vector<CachedModule> moduleCache_;
};

// Static helpers over the current world, for game code.
void Destroy(GameObject* object, float delay = 0);
void Destroy(Component* component, float delay = 0);
void DontDestroyOnLoad(GameObject& object);
GameObject* Instantiate(std::string_view templateName, Vector3 position, Quaternion rotation);

template <class T>
T* FindObjectOfType() {
    return static_cast<T*>(World::Current().FindObjectOfType(T::StaticType()));
}
template <class T>
std::vector<T*> FindObjectsOfType() {
    std::vector<T*> out;
    for (Component* c : World::Current().FindObjectsOfType(T::StaticType()))
        out.push_back(static_cast<T*>(c));
    return out;
}

namespace SceneManager {
void LoadScene(std::string_view name);
const std::string& ActiveSceneName();
}  // namespace SceneManager

}  // namespace zapper
