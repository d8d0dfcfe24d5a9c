#pragma once
// Small components that write down what the engine calls, for the core tests.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/TemplateRef.h"

namespace zapper::testing {

// Every call to a probe appends "name:Step" to one shared journal.
std::vector<std::string>& Journal();

class Probe : public Component {
    ZAPPER_COMPONENT(Probe, Component)
  public:
    std::string label = "probe";
    int value = 0;
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Note(const char* step) { Journal().push_back(label + ":" + step); }
};

// Overrides only Update: the derived step replaces the base's.
class DerivedProbe : public Probe {
    ZAPPER_COMPONENT(DerivedProbe, Probe)
  public:
    void Update() override { Note("DerivedUpdate"); }
};

// Adds a probe labelled "late" to its own object in its first Update.
class Adder : public Component {
    ZAPPER_COMPONENT(Adder, Component)
  public:
    bool added = false;
    void Update() override {
        if (added) return;
        added = true;
        gameObject().AddComponent<Probe>().label = "late";
    }
};

// A probe with a reference and a list, for scene field tests.
class Linker : public Component {
    ZAPPER_COMPONENT(Linker, Component)
  public:
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<GameObject>> points;
    float speed = 1;
    bool flag = false;
    TemplateRef spawn;
};

}  // namespace zapper::testing
