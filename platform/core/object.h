#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

namespace platform {

// Slot and generation of a live object; a handle whose generation no longer matches its slot
// belongs to an object that is gone.
struct ObjectHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object
    bool Alive() const;
    constexpr bool operator==(const ObjectHandle&) const = default;
};

// Anything a field may point at weakly: game objects, components and loaded assets.
class Object {
public:
    Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    ObjectHandle handle() const { return handle_; }
    std::string name;

private:
    ObjectHandle handle_;
};

// A weak pointer: reads as empty once its target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}  // NOLINT: as a plain pointer
    Ref(T* p)
        : ptr_(p),
          handle_(p ? static_cast<const Object*>(p)->handle() : ObjectHandle{}) {}  // NOLINT
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& o)
        : Ref(static_cast<T*>(o.get())) {}  // NOLINT

    T* get() const { return handle_.Alive() ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    ObjectHandle handle_;
};

}  // namespace platform
