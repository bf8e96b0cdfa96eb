#pragma once
// Factories by type name, so documents can name the components and data assets they hold.
//
//   class Mover : public Behaviour {
//   public:
//       COMPONENT_TYPE(Mover)                      // TypeName() answers "Mover"
//       void Visit(Archive& a) override { a("speed", speed); }
//       float speed = 1;
//   };
//   REGISTER_COMPONENT(Mover);                     // in Mover.cpp
//
// DATA_ASSET_TYPE / REGISTER_DATA_ASSET do the same for data assets.
#include "engine/content/DataAsset.h"
#include "engine/core/Component.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

template <class Base> class TypeRegistry {
public:
    using Factory = std::unique_ptr<Base> (*)();

    // False when the name was taken (the first registration stays; Duplicates() reports it).
    static bool Add(const char* name, Factory factory) {
        auto [it, added] = Get().factories.emplace(name, factory);
        (void)it;
        if (!added) Get().duplicates.emplace_back(name);
        return added;
    }
    static std::unique_ptr<Base> Create(std::string_view name) {
        auto it = Get().factories.find(name);
        return it == Get().factories.end() ? nullptr : it->second();
    }
    static bool Has(std::string_view name) { return Get().factories.find(name) != Get().factories.end(); }
    static std::vector<std::string> Names() {
        std::vector<std::string> out;
        for (const auto& entry : Get().factories)
            out.push_back(entry.first);
        return out;
    }
    static const std::vector<std::string>& Duplicates() { return Get().duplicates; }

private:
    struct Table {
        std::map<std::string, Factory, std::less<>> factories;
        std::vector<std::string> duplicates;
    };
    // Built on first use, so registrations from static initialisers of any file are safe.
    static Table& Get() {
        static Table table;
        return table;
    }
};

using ComponentRegistry = TypeRegistry<Component>;
using DataAssetRegistry = TypeRegistry<DataAsset>;

namespace content_detail {
constexpr bool SameName(const char* a, const char* b) {
    return std::string_view(a) == std::string_view(b);
}
} // namespace content_detail

} // namespace engine

#define ENGINE_CONTENT_CAT2(a, b) a##b
#define ENGINE_CONTENT_CAT(a, b) ENGINE_CONTENT_CAT2(a, b)

// In a public section of the class: the name its documents use, answered by TypeName().
#define COMPONENT_TYPE(Type)                                                                                 \
    static constexpr const char* kTypeName = #Type;                                                          \
    const char* TypeName() const override {                                                                  \
        return kTypeName;                                                                                    \
    }
#define DATA_ASSET_TYPE(Type) COMPONENT_TYPE(Type)

#define ENGINE_CONTENT_REGISTER(Registry, Base, Type, Declare)                                               \
    static_assert(std::is_base_of_v<::engine::Base, Type>, #Type " is not a " #Base);                        \
    static_assert(::engine::content_detail::SameName(Type::kTypeName, #Type),                                \
                  #Type " must declare " Declare "(" #Type ") in its class");                                \
    [[maybe_unused]] static const bool ENGINE_CONTENT_CAT(contentRegistration_, __COUNTER__) =               \
        ::engine::Registry::Add(                                                                             \
            #Type, +[]() -> std::unique_ptr<::engine::Base> { return std::make_unique<Type>(); })

// In a .cpp file, at namespace scope: registers the class under its name.
#define REGISTER_COMPONENT(Type) ENGINE_CONTENT_REGISTER(ComponentRegistry, Component, Type, "COMPONENT_TYPE")
#define REGISTER_DATA_ASSET(Type)                                                                            \
    ENGINE_CONTENT_REGISTER(DataAssetRegistry, DataAsset, Type, "DATA_ASSET_TYPE")
