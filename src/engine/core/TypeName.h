#pragma once
// The readable name of a type ("DataGameProgress", "engine::Image"), for log lines and object names.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

inline std::string Demangle(const char* mangled) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(mangled);
}

template <class T>
std::string TypeName() {
    return Demangle(typeid(T).name());
}

// The name without namespaces: "engine::Image" gives "Image".
template <class T>
std::string SimpleTypeName() {
    std::string full = TypeName<T>();
    size_t colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

}  // namespace engine
