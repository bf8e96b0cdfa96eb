#pragma once
// The field visitor. A component, data asset or record lists its fields once:
//
//     void Visit(Archive& a) override { a("speed", speed); a("target", target); }
//
// and the same list reads them from JSON, writes them to JSON and remaps object references when objects
// are instantiated. A record (a plain struct) has a non-virtual Visit(Archive&).
//
// JSON forms: bool, numbers (enumerations as their numbers; non-finite floats as "NaN", "Infinity",
// "-Infinity"), strings, vectors as [x, y, ...] (Quaternion x, y, z, w; Color r, g, b[, a]; Rect x, y,
// width, height), std::vector as an array, std::map as an object (enum and integer keys as the text of
// the number), records as objects in Visit order, Ref<T> as {"ref": id} or null, AssetRef<T> as the
// catalogue key or null. Reading leaves absent members as they are and ignores unknown ones.
#include "engine/content/AssetRef.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Text.h"
#include "engine/core/Transform.h"

#include <cstdint>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

// What binding one Ref<T> field needs, without knowing T.
struct RefField {
    void* field = nullptr; // the Ref<T>
    const char* typeLabel = "";
    bool (*accepts)(Object* target) = nullptr;
    void (*assign)(void* field, Object* target) = nullptr;
    bool takesObject = false;    // a GameObject is a T
    bool takesTransform = false; // a Transform is a T: an object id names the object's transform
};

// Gives meaning to Ref<T> fields: ids when reading, ids when writing, replacements when remapping.
class ReferenceResolver {
public:
    virtual ~ReferenceResolver() = default;
    // Binds `field` to what `id` names (now or later); answers an error message, empty when fine.
    virtual std::string Bind(std::int64_t id, const RefField& field);
    // The JSON that names the live `target`, or null when it cannot be named.
    virtual nlohmann::ordered_json Name(Object* target);
    // What replaces `target`; `target` itself when it stays.
    virtual Object* Remap(Object* target);
};

namespace content_detail {
template <class T> struct IsVector : std::false_type {};
template <class T, class A> struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsMap : std::false_type {};
template <class K, class V, class C, class A> struct IsMap<std::map<K, V, C, A>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };
template <class T> struct IsAssetRef : std::false_type {};
template <class T> struct IsAssetRef<AssetRef<T>> : std::true_type {};

// Fixed-size math values, written as arrays of their elements.
template <class T> struct MathShape { static constexpr bool value = false; };

template <class T, class E, std::size_t N> struct Shape {
    static constexpr bool value = true;
    using Element = E;
    static constexpr std::size_t size = N;
    static constexpr std::size_t least = N;
};
template <> struct MathShape<Vector2> : Shape<Vector2, float, 2> {
    static float& At(Vector2& v, std::size_t i) { return i == 0 ? v.x : v.y; }
};
template <> struct MathShape<Vector3> : Shape<Vector3, float, 3> {
    static float& At(Vector3& v, std::size_t i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
};
template <> struct MathShape<Vector4> : Shape<Vector4, float, 4> {
    static float& At(Vector4& v, std::size_t i) {
        return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
    }
};
template <> struct MathShape<Vector2Int> : Shape<Vector2Int, int, 2> {
    static int& At(Vector2Int& v, std::size_t i) { return i == 0 ? v.x : v.y; }
};
template <> struct MathShape<Vector3Int> : Shape<Vector3Int, int, 3> {
    static int& At(Vector3Int& v, std::size_t i) { return i == 0 ? v.x : (i == 1 ? v.y : v.z); }
};
template <> struct MathShape<Quaternion> : Shape<Quaternion, float, 4> {
    static float& At(Quaternion& v, std::size_t i) {
        return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.z : v.w));
    }
};
template <> struct MathShape<Color> : Shape<Color, float, 4> {
    static constexpr std::size_t least = 3; // alpha may be left out
    static float& At(Color& v, std::size_t i) { return i == 0 ? v.r : (i == 1 ? v.g : (i == 2 ? v.b : v.a)); }
};
template <> struct MathShape<Rect> : Shape<Rect, float, 4> {
    static float& At(Rect& v, std::size_t i) {
        return i == 0 ? v.x : (i == 1 ? v.y : (i == 2 ? v.width : v.height));
    }
};

template <class T> inline constexpr bool kAlwaysFalse = false;

// A non-negative magnitude and a sign: every JSON integer (and every integral JSON float) fits.
struct WholeNumber {
    bool negative = false;
    std::uint64_t magnitude = 0;
};
bool ToWholeNumber(const nlohmann::ordered_json& j, WholeNumber& out);
// False when `n` does not fit in T.
template <class T> bool FromWholeNumber(const WholeNumber& n, T& v) {
    using Limits = std::numeric_limits<T>;
    if (n.negative) {
        if constexpr (std::is_unsigned_v<T>) {
            return false;
        } else {
            // The magnitude of the most negative value.
            const auto limit =
                static_cast<std::uint64_t>(-(static_cast<std::int64_t>(Limits::min()) + 1)) + 1;
            if (n.magnitude > limit) return false;
            v = static_cast<T>(-static_cast<std::int64_t>(n.magnitude - 1) - 1);
            return true;
        }
    }
    if (n.magnitude > static_cast<std::uint64_t>(Limits::max())) return false;
    v = static_cast<T>(n.magnitude);
    return true;
}
bool ParseWholeNumber(std::string_view text, WholeNumber& out);
std::string ShortTypeName(const std::type_info& type);
} // namespace content_detail

class Archive;
template <class T>
concept Visitable = requires(T& value, Archive& archive) {
    value.Visit(archive);
};

// A label of T for messages: its registered name, else its class name without namespaces.
template <class T> const char* TypeLabel() {
    if constexpr (requires { T::kTypeName; }) {
        return T::kTypeName;
    } else {
        static const std::string label = content_detail::ShortTypeName(typeid(T));
        return label.c_str();
    }
}

class Archive {
public:
    using Json = nlohmann::ordered_json;
    enum class Mode { Read, Write, Remap };

    // Reads members of `object` into the visited fields; `refs` binds object references (none: a
    // reference other than null is an error).
    static Archive Reader(const Json& object, ReferenceResolver* refs = nullptr) {
        Archive a(Mode::Read, refs);
        a.in = &object;
        if (!object.is_object()) a.Expected("an object", object);
        return a;
    }
    // Writes the visited fields as members of `object` (made an object); `refs` names referenced
    // objects (none: references are written as null).
    static Archive Writer(Json& object, ReferenceResolver* refs = nullptr) {
        Archive a(Mode::Write, refs);
        if (!object.is_object()) object = Json::object();
        a.out = &object;
        return a;
    }
    // Replaces every object reference the visited fields hold by what `refs` maps it to.
    static Archive Remapper(ReferenceResolver& refs) { return Archive(Mode::Remap, &refs); }

    Mode mode() const { return archiveMode; }
    bool IsReading() const { return archiveMode == Mode::Read; }
    bool IsWriting() const { return archiveMode == Mode::Write; }
    bool IsRemapping() const { return archiveMode == Mode::Remap; }

    template <class T> Archive& operator()(std::string_view name, T& field);

    // The first error stops the visit; its path names the member ("waves[2].enemies[\"Boss\"].hp").
    bool Failed() const { return failed; }
    const std::string& ErrorPath() const { return errorPath; }
    const std::string& ErrorMessage() const { return errorMessage; }
    std::string Error() const { return errorPath.empty() ? errorMessage : errorPath + ": " + errorMessage; }
    // For Visit bodies that check their own values; the error takes the current path.
    void Fail(std::string_view message);

private:
    struct Segment {
        enum class Kind { Member, Index, Key } kind;
        std::string_view text;
        std::size_t index;
    };

    Archive(Mode m, ReferenceResolver* r) : archiveMode(m), refs(r) {}

    template <class T> void ReadValue(const Json& j, T& v);
    template <class T> Json WriteValue(T& v);
    template <class T> void RemapValue(T& v);
    template <class T> void ReadInteger(const Json& j, T& v);
    template <class E> void ReadEnum(const Json& j, E& v);
    template <class K> bool ReadKey(const std::string& text, K& key);
    template <class K> static std::string WriteKey(const K& key);
    template <class T> void ReadRef(const Json& j, Ref<T>& r);
    template <class T> static RefField MakeRefField(Ref<T>* r);

    bool ReadNumber(const Json& j, double& out, bool single);
    static Json WriteNumber(double v);
    static Json WriteSingle(float v);
    void Expected(const char* what, const Json& got);
    void OutOfRange(const content_detail::WholeNumber& n);

    Mode archiveMode;
    ReferenceResolver* refs = nullptr;
    const Json* in = nullptr;
    Json* out = nullptr;
    std::vector<Segment> path;
    bool failed = false;
    std::string errorPath;
    std::string errorMessage;
};

// A record as JSON: members in Visit order, enumerations as numbers, references as null.
template <class T> nlohmann::ordered_json RecordToJson(const T& record) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    Archive a = Archive::Writer(out);
    const_cast<T&>(record).Visit(a); // writing does not change the record
    return out;
}

// Reads `json` into `record`: absent members keep their values, unknown members are ignored. A member of
// the wrong type fails with an error naming its path, and then (for copyable records) the record is left
// untouched.
template <class T>
bool RecordFromJson(const nlohmann::ordered_json& json, T& record, std::string* error = nullptr) {
    auto read = [&](T& target) {
        Archive a = Archive::Reader(json);
        if (!a.Failed()) target.Visit(a);
        if (a.Failed() && error) *error = a.Error();
        return !a.Failed();
    };
    if constexpr (std::is_copy_constructible_v<T> && std::is_move_assignable_v<T>) {
        T copy(record);
        if (!read(copy)) return false;
        record = std::move(copy);
        return true;
    } else {
        return read(record);
    }
}

// ---- implementation

template <class T> Archive& Archive::operator()(std::string_view name, T& field) {
    if (failed) return *this;
    path.push_back({Segment::Kind::Member, name, 0});
    switch (archiveMode) {
    case Mode::Read:
        if (auto it = in->find(name); it != in->end()) ReadValue(*it, field);
        break;
    case Mode::Write: {
        Json value = WriteValue(field);
        if (!failed) (*out)[std::string(name)] = std::move(value);
        break;
    }
    case Mode::Remap:
        RemapValue(field);
        break;
    }
    path.pop_back();
    return *this;
}

template <class T> void Archive::ReadValue(const Json& j, T& v) {
    using content_detail::MathShape;
    if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) return Expected("a boolean", j);
        v = j.get<bool>();
    } else if constexpr (std::is_enum_v<T>) {
        ReadEnum(j, v);
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, v);
    } else if constexpr (std::is_floating_point_v<T>) {
        double d = 0;
        if (ReadNumber(j, d, std::is_same_v<T, float>)) v = static_cast<T>(d);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) return Expected("a string", j);
        v = j.get_ref<const std::string&>();
    } else if constexpr (content_detail::IsVector<T>::value) {
        using E = typename T::value_type;
        if (!j.is_array()) return Expected("an array", j);
        v.clear();
        v.resize(j.size());
        for (std::size_t i = 0; i < j.size() && !failed; ++i) {
            path.push_back({Segment::Kind::Index, {}, i});
            if constexpr (std::is_same_v<E, bool>) {
                bool b = false;
                ReadValue(j[i], b);
                v[i] = b;
            } else {
                ReadValue(j[i], v[i]);
            }
            path.pop_back();
        }
    } else if constexpr (content_detail::IsMap<T>::value) {
        using K = typename T::key_type;
        if (!j.is_object()) return Expected("an object", j);
        v.clear();
        for (auto it = j.begin(); it != j.end() && !failed; ++it) {
            path.push_back({Segment::Kind::Key, it.key(), 0});
            K key{};
            if (ReadKey(it.key(), key))
                ReadValue(it.value(), v[key]);
            else
                Fail("not a key of this map (keys are the text of a number)");
            path.pop_back();
        }
    } else if constexpr (content_detail::IsRef<T>::value) {
        ReadRef(j, v);
    } else if constexpr (content_detail::IsAssetRef<T>::value) {
        if (j.is_null()) return v.SetKey({});
        if (!j.is_string()) return Expected("a catalogue key (a string) or null", j);
        v.SetKey(j.get<std::string>());
    } else if constexpr (MathShape<T>::value) {
        using S = MathShape<T>;
        if (!j.is_array() || j.size() < S::least || j.size() > S::size) {
            Fail(S::least == S::size
                     ? fmt::format("expected an array of {} numbers", S::size)
                     : fmt::format("expected an array of {} to {} numbers", S::least, S::size));
            return;
        }
        T value = v;
        if constexpr (std::is_same_v<T, Color>) value.a = 1;
        for (std::size_t i = 0; i < j.size() && !failed; ++i) {
            path.push_back({Segment::Kind::Index, {}, i});
            ReadValue(j[i], S::At(value, i));
            path.pop_back();
        }
        if (!failed) v = value;
    } else if constexpr (Visitable<T>) {
        if (!j.is_object()) return Expected("an object", j);
        const Json* saved = in;
        in = &j;
        v.Visit(*this);
        in = saved;
    } else {
        static_assert(content_detail::kAlwaysFalse<T>, "this field type is not supported by Archive");
    }
}

template <class T> Archive::Json Archive::WriteValue(T& v) {
    using content_detail::MathShape;
    if constexpr (std::is_same_v<T, bool>) {
        return Json(v);
    } else if constexpr (std::is_enum_v<T>) {
        auto n = static_cast<std::underlying_type_t<T>>(v);
        return WriteValue(n);
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T>)
            return Json(static_cast<std::int64_t>(v));
        else
            return Json(static_cast<std::uint64_t>(v));
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteSingle(v);
    } else if constexpr (std::is_floating_point_v<T>) {
        return WriteNumber(static_cast<double>(v));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return Json(v);
    } else if constexpr (content_detail::IsVector<T>::value) {
        Json array = Json::array();
        for (std::size_t i = 0; i < v.size() && !failed; ++i) {
            path.push_back({Segment::Kind::Index, {}, i});
            if constexpr (std::is_same_v<typename T::value_type, bool>) {
                bool b = v[i];
                array.push_back(Json(b));
            } else {
                array.push_back(WriteValue(v[i]));
            }
            path.pop_back();
        }
        return array;
    } else if constexpr (content_detail::IsMap<T>::value) {
        Json object = Json::object();
        for (auto& [key, value] : v) {
            if (failed) break;
            std::string text = WriteKey(key);
            path.push_back({Segment::Kind::Key, text, 0});
            Json written = WriteValue(value);
            object[text] = std::move(written);
            path.pop_back();
        }
        return object;
    } else if constexpr (content_detail::IsRef<T>::value) {
        Object* target = v.get();
        if (!target || !refs) return Json(nullptr);
        return refs->Name(target);
    } else if constexpr (content_detail::IsAssetRef<T>::value) {
        return v.empty() ? Json(nullptr) : Json(v.key());
    } else if constexpr (MathShape<T>::value) {
        using S = MathShape<T>;
        Json array = Json::array();
        for (std::size_t i = 0; i < S::size; ++i)
            array.push_back(WriteValue(S::At(v, i)));
        return array;
    } else if constexpr (Visitable<T>) {
        Json object = Json::object();
        Json* saved = out;
        out = &object;
        v.Visit(*this);
        out = saved;
        return object;
    } else {
        static_assert(content_detail::kAlwaysFalse<T>, "this field type is not supported by Archive");
    }
}

template <class T> void Archive::RemapValue(T& v) {
    if constexpr (content_detail::IsRef<T>::value) {
        using Target = typename content_detail::IsRef<T>::Target;
        Object* target = v.get();
        if (!target || !refs) return;
        Object* mapped = refs->Remap(target);
        if (mapped != target) v = dynamic_cast<Target*>(mapped);
    } else if constexpr (content_detail::IsVector<T>::value) {
        if constexpr (!std::is_same_v<typename T::value_type, bool>)
            for (auto& element : v)
                RemapValue(element);
    } else if constexpr (content_detail::IsMap<T>::value) {
        for (auto& entry : v)
            RemapValue(entry.second);
    } else if constexpr (Visitable<T> && !content_detail::MathShape<T>::value) {
        v.Visit(*this);
    }
}

template <class T> void Archive::ReadInteger(const Json& j, T& v) {
    content_detail::WholeNumber n;
    if (!content_detail::ToWholeNumber(j, n)) return Expected("an integer", j);
    if (!content_detail::FromWholeNumber(n, v)) OutOfRange(n);
}

template <class E> void Archive::ReadEnum(const Json& j, E& v) {
    if constexpr (HasEnumNames<E>::value) {
        if (j.is_string()) {
            if (auto named = EnumFromString<E>(j.get_ref<const std::string&>())) {
                v = *named;
                return;
            }
            return Fail(
                fmt::format("\"{}\" is not a name of this enumeration", j.get_ref<const std::string&>()));
        }
    }
    if (!j.is_number()) return Expected("a number", j);
    std::underlying_type_t<E> n{};
    ReadInteger(j, n);
    if (!failed) v = static_cast<E>(n);
}

template <class K> bool Archive::ReadKey(const std::string& text, K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        key = text;
        return true;
    } else if constexpr (std::is_enum_v<K> || std::is_integral_v<K>) {
        using N = typename std::conditional_t<std::is_enum_v<K>, std::underlying_type<K>,
                                              std::type_identity<K>>::type;
        content_detail::WholeNumber n;
        N number{};
        if (content_detail::ParseWholeNumber(text, n) && content_detail::FromWholeNumber(n, number)) {
            key = static_cast<K>(number);
            return true;
        }
        if constexpr (std::is_enum_v<K> && HasEnumNames<K>::value) {
            if (auto named = EnumFromString<K>(text)) {
                key = *named;
                return true;
            }
        }
        return false;
    } else {
        static_assert(content_detail::kAlwaysFalse<K>, "map keys must be strings, enumerations or integers");
    }
}

template <class K> std::string Archive::WriteKey(const K& key) {
    if constexpr (std::is_same_v<K, std::string>) {
        return key;
    } else if constexpr (std::is_enum_v<K>) {
        return std::to_string(static_cast<std::underlying_type_t<K>>(key));
    } else {
        return std::to_string(key);
    }
}

template <class T> RefField Archive::MakeRefField(Ref<T>* r) {
    RefField f;
    f.field = r;
    f.typeLabel = TypeLabel<T>();
    f.accepts = [](Object* target) { return dynamic_cast<T*>(target) != nullptr; };
    f.assign = [](void* field, Object* target) { *static_cast<Ref<T>*>(field) = dynamic_cast<T*>(target); };
    f.takesObject = std::is_base_of_v<T, GameObject>;
    f.takesTransform = std::is_base_of_v<T, Transform>;
    return f;
}

template <class T> void Archive::ReadRef(const Json& j, Ref<T>& r) {
    r = nullptr;
    if (j.is_null()) return;
    auto id = j.is_object() ? j.find("ref") : j.end();
    if (id == j.end() || !id->is_number_integer()) return Expected("{\"ref\": id} or null", j);
    std::int64_t n = id->get<std::int64_t>();
    if (n == 0) return;
    if (!refs) return Fail("an object reference is allowed only in a scene or template document");
    std::string error = refs->Bind(n, MakeRefField(&r));
    if (!error.empty()) Fail(error);
}

} // namespace engine
