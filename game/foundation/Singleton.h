#pragma once
// Singleton bases of the game's managers.
#include "engine/content/JsonFile.h"
#include "engine/prefs/DataFolder.h"
#include "engine/prefs/DurableStore.h"
#include "game/Common.h"
#include "game/foundation/ManagerData.h"

#include <cxxabi.h>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>

namespace singleton_detail {
// T's class name without namespace, as the engine object of a component singleton is named.
template <class T> std::string ShortClassName() {
    int status = 0;
    char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : typeid(T).name();
    std::free(demangled);
    if (auto lt = name.find('<'); lt != std::string::npos) name = name.substr(0, lt);
    if (auto colons = name.rfind("::"); colons != std::string::npos) name = name.substr(colons + 2);
    return name;
}
} // namespace singleton_detail

// A plain object made on first use.
template <class T> class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        (void)resetRegistration;
        if (!instance) instance = std::make_shared<T>();
        return instance.get();
    }
    // Replaces the instance with a new one; the old one is dropped without any call on it.
    static void Reset() { instance = std::make_shared<T>(); }
    static void SetInstance(std::shared_ptr<T> value) { instance = std::move(value); }

    virtual void OnAwake() {}
    virtual void Init() {}

private:
    static inline std::shared_ptr<T> instance;
    static inline StaticReset resetRegistration{[] { instance.reset(); }};
};

// A component that makes its own engine object on first use.
template <class T> class SingletonComponent : public Behaviour {
public:
    static T* Instance() {
        (void)resetRegistration;
        if (!instance) {
            GameObject* go = GameObject::Create();
            T* component = go->AddComponent<T>();
            instance = component;
            go->SetName(singleton_detail::ShortClassName<T>());
        }
        return instance.get();
    }
    static bool Exists() { return static_cast<bool>(instance); }

    void Visit(Archive& a) override { a("preInstantiate", preInstantiate); }


    bool preInstantiate = false;

protected:
    void Awake() override {
        (void)resetRegistration;
        if (preInstantiate) instance = static_cast<T*>(this);
    }

private:
    static inline Ref<T> instance;
    static inline StaticReset resetRegistration{[] { instance = nullptr; }};
};

class ISingleton {
public:
    virtual ~ISingleton() = default;
    virtual void Init() = 0;
};

class ISingletonData {
public:
    virtual ~ISingletonData() = default;
    virtual void InitData() = 0;
    virtual void SaveData() = 0;
    virtual void LoadData() = 0;
};

// A scene component: the first one made registers itself, a later one destroys its own object.
// MySingleton<T, D> adds a saved data record (see SingletonData.h).
template <class T, class D = void> class MySingleton;

template <class T> class MySingleton<T, void> : public Behaviour, public ISingleton {
public:
    // The registered component; null until one was made (and, through the engine's null test, once
    // its scene was unloaded).
    static T* Instance() { return _instance.get(); }

    virtual bool isDontDestroyOnLoad() const { return false; }
    void Init() override = 0;

protected:
    void Awake() override {
        (void)resetRegistration;
        if (!_instance)
            _instance = static_cast<T*>(this);
        else if (_instance.get() != static_cast<T*>(this))
            Destroy(gameObject());
        if (isDontDestroyOnLoad()) DontDestroyOnLoad(gameObject());
    }
    static void ClearInstance() { _instance = nullptr; }

private:
    static inline Ref<T> _instance;
    static inline StaticReset resetRegistration{[] { _instance = nullptr; }};
};

// MySingleton<T, D>: a scene singleton that owns one record saved as indented JSON in the data folder,
// in the file named after the manager with ".json".
template <class T, class D> class MySingleton : public MySingleton<T, void>, public ISingletonData {
public:
    std::unique_ptr<D> data; // null until InitData or LoadData has run

    virtual std::string nameFileSave() const = 0;
    std::filesystem::path filePath() const { return DataFolder::Path() / (nameFileSave() + ".json"); }

    // Loads the file when there is one; otherwise makes a new record (initialised twice, as a new
    // record's construction already initialises it once) and saves it.
    void InitData() override {
        if (std::filesystem::exists(filePath())) {
            LoadData();
            return;
        }
        Fresh();
    }

    void SaveData() override {
        if (!data) {
            engine::Log::Error(nameFileSave() + " error: no record to save");
            return;
        }
        data->ActionDuringSerialition();
        std::string text = engine::RecordToJson(*data).dump(2);
        data->ActionAfterSerialition();
        std::string error;
        if (!File().Save(text, &error)) engine::Log::Error(nameFileSave() + " error: " + error);
    }

    // A file that is empty, null, malformed or unreadable is moved aside (".corrupt", ".corrupt.1", ...)
    // and replaced by a fresh record, so the manager never runs without one. One that cannot be moved aside is kept, and
    // saves do not write over it.
    void LoadData() override {
        std::unique_ptr<D> loaded;
        std::string why, moveError;
        const auto found = File().Load([&loaded, this](const std::string& text, std::string& error) {
            nlohmann::ordered_json json;
            if (!engine::ParseJsonText(text, filePath().string(), json, &error)) return false;
            if (!json.is_object()) {
                error = "not a JSON object";
                return false;
            }
            auto record = ManagerData::Create<D>();
            record->ActionDuringDeserialition();
            if (!engine::RecordFromJson(json, *record, &error)) return false;
            record->ActionAfterDeserialition();
            loaded = std::move(record);
            return true;
        }, &why, &moveError);
        if (found == engine::DurableStore::Loaded::Used) {
            data = std::move(loaded);
            return;
        }
        engine::Log::Error(nameFileSave() + " error");
        if (found != engine::DurableStore::Loaded::Missing)
            engine::Log::Warning(File().DamageWarning("is damaged", why, moveError));
        Fresh();
    }

private:
    // The record's file, following the data folder.
    engine::DurableStore& File() {
        if (file.Path() != filePath()) file = engine::DurableStore(filePath());
        return file;
    }

    engine::DurableStore file;

    void Fresh() {
        data = ManagerData::Create<D>();
        data->Init();
        SaveData();
    }
};

// A marker that nothing applies or reads.
struct SingletonAttribute {
    std::string PathInstance;
    bool IsDontDestroy = false;
    SingletonAttribute(std::string pathInstance, bool isDontDestroy)
        : PathInstance(std::move(pathInstance)), IsDontDestroy(isDontDestroy) {}
    explicit SingletonAttribute(std::string name) : PathInstance(std::move(name)), IsDontDestroy(true) {}
};
