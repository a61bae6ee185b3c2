#pragma once
// Object templates of dialogs: "Prefabs/<Type>" builds an object named after the type that fills its
// parent and carries the dialog. The layout function builds the children and sets the dialog's fields
// before the dialog's Awake runs, as a designed template would have them.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/TypeName.h"
#include "engine/io/Resources.h"

class DialogTemplate {
public:
    template <class T>
    using Layout = std::function<void(T& dialog)>;

    template <class T>
    static void Register(Layout<T> layout = {}) {
        const std::string name = engine::SimpleTypeName<T>();
        engine::Resources::RegisterTemplate("Prefabs/" + name, [name, layout](engine::GameObject* parent) {
            engine::GameObject* object = engine::GameObject::Create(name, parent);
            object->transform.Stretch();
            object->SetActive(false);   // Awake waits until the fields are set
            T* dialog = object->AddComponent<T>();
            if (layout) layout(*dialog);
            object->SetActive(true);
            return object;
        });
    }
};
