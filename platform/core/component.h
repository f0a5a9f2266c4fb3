#pragma once
#include <string>

#include "platform/core/coroutine.h"
#include "platform/core/object.h"

namespace platform {

class GameObject;
class Transform;
class Collider;

// Something attached to a game object. Components die with their object.
class Component : public Object {
public:
    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const std::string& tag() const;
    bool CompareTag(const std::string& t) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // The registered type name ("CrewMate"), empty for unregistered types.
    const std::string& TypeName() const;

    // Each type lists its saved fields once: v("fieldName", member). Loading, copying and
    // dumping all walk this list. Derived types call their base's list first; registration
    // checks that the chain reaches this one (a forgotten base would drop its fields silently).
    template <class V>
    void Fields(V& v) {
        if constexpr (requires { v.ReachedComponentFields(); }) v.ReachedComponentFields();
    }

    // Called once, the first time the object is active with this component on it.
    virtual void Awake() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend void DestroyImmediate(Object*);
    GameObject* gameObject_ = nullptr;
    bool awoken_ = false;
};

// A component that can be enabled and receives the frame's calls while enabled and active.
class Behaviour : public Component {
public:
    bool enabled() const { return enabled_; }
    void set_enabled(bool value);
    // Enabled, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("enabled", enabled_);
    }

    virtual void OnEnable() {}
    virtual void Start() {}
    // Overriders get the call every frame; a behaviour that keeps these empty costs nothing.
    virtual void Update() { wantsCall_[0] = false; }
    virtual void FixedUpdate() { wantsCall_[1] = false; }
    virtual void LateUpdate() { wantsCall_[2] = false; }
    virtual void OnDisable() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    // Animation event with its integer argument.
    virtual void OnEventState(int) {}
    virtual void OnBecameVisible() {}
    virtual void OnBecameInvisible() {}

    // Schedules a method registered for this type by name, in game time.
    void Invoke(const std::string& method, float delay);
    void InvokeRepeating(const std::string& method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(const std::string& method);
    bool IsInvoking(const std::string& method) const;

    // Runs the sequence at once up to its first wait; it then resumes as its waits say.
    Coroutine StartCoroutine(Co routine);
    Coroutine StartCoroutine(const std::string& routineName, Co routine);
    void StopCoroutine(Coroutine routine);
    void StopCoroutine(const std::string& routineName);
    void StopAllCoroutines();

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool enabledInHierarchy_ = false;  // OnEnable has run without a matching OnDisable
    bool started_ = false;
    bool wantsCall_[3] = {true, true, true};  // Update, FixedUpdate, LateUpdate
    int listIndex_[3] = {-1, -1, -1};         // place in the engine's call lists, -1 when absent
    int runningTasks_ = 0;                    // timed sequences this behaviour owns
};

}  // namespace platform
