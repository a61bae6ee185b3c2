#pragma once
// A weak handle to a scene object or component. It reads as empty once its target has been destroyed
// (or is being destroyed at the end of this frame), so stored links never dangle.
#include <memory>

namespace engine {

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& p) : ptr_(p) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : ptr_(other.weak()) {}
    // Makes a handle from a live raw pointer whose target is owned by the scene.
    template <class U>
    static Ref FromRaw(U* raw) {
        if (!raw) return {};
        return Ref(std::static_pointer_cast<T>(raw->SharedFromThis()));
    }

    T* get() const {
        auto p = ptr_.lock();
        if (!p || p->IsDestroyed()) return nullptr;
        return p.get();
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* o) const { return get() == o; }
    void reset() { ptr_.reset(); }
    const std::weak_ptr<T>& weak() const { return ptr_; }

private:
    std::weak_ptr<T> ptr_;
};

}  // namespace engine
