#pragma once
// What every saved store shares: its file, read whole and written whole, with a damaged one set aside,
// and the lock and the lazily opened store behind a static facade.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// One store file. A file that cannot be read or used is moved aside to the first free NAME.corrupt,
// NAME.corrupt.1, ... (every damaged copy is kept); one that cannot be moved aside stays where it is and
// is never written over: each save tries the move again first. Opening the store (constructing it)
// removes the temporaries a killed writer left beside the file, so make one per file at a time.
class DurableStore {
public:
    enum class Loaded {
        Missing,       // no file: the store starts empty
        Used,          // the bytes were read and taken
        MovedAside,    // damaged, now at SetAsidePath()
        DamagedInPlace // damaged and still in place: saves refuse to write over it
    };
    // Takes the file's bytes; false (with `why`) or a throw when they cannot be used.
    using Reader = std::function<bool(const std::string& bytes, std::string& why)>;

    DurableStore() = default;
    // `mode`: the permission bits of a new file, before the umask.
    explicit DurableStore(std::filesystem::path path, unsigned mode = 0666);

    // Reads the file into `read`. On a damaged file `why` says what is wrong with it, and `moveError`
    // why it could not be moved aside.
    Loaded Load(const Reader& read, std::string* why = nullptr, std::string* moveError = nullptr);
    // Writes `bytes` (renamed into place now, synced by DurableWriter), first moving aside a damaged
    // file left in place. Bytes equal to those loaded or last saved are not written again. False with
    // `error`: "not saved: the damaged PATH is still in place (why)" or "save failed: why".
    bool Save(std::string_view bytes, std::string* error = nullptr);

    // The warning a store logs for a damaged file: "PATH <damaged> (why); moved aside to SET-ASIDE PATH,
    // starting empty", or that it could not be moved and will not be saved over.
    std::string DamageWarning(std::string_view damaged, std::string_view why,
                              std::string_view moveError) const;

    const std::filesystem::path& Path() const { return path; }
    bool DamagedFileInPlace() const { return damagedInPlace; }
    // Where the damaged file went last; empty until one was set aside.
    const std::filesystem::path& SetAsidePath() const { return setAsidePath; }

private:
    bool SetAside(std::string* error);

    std::filesystem::path path;
    unsigned mode = 0666;
    std::filesystem::path setAsidePath;
    std::optional<std::string> onDisk; // the file's bytes as loaded or last saved
    bool damagedInPlace = false;
};

// A static facade's one store, opened on first use, and the lock that serialises every call to it.
// Constant-initialised, so facades work from other files' static initialisers.
template <class Store> class StoreSlot {
public:
    using Opener = std::unique_ptr<Store> (*)();
    constexpr explicit StoreSlot(Opener open) : open(open) {}

    // Calls f(store) under the lock, opening the store first when none is open.
    template <class F> decltype(auto) Use(F&& f) {
        std::lock_guard lock(mutex);
        if (!store) store = open();
        return std::forward<F>(f)(*store);
    }
    // Calls f(the store's owner, empty when none is open) under the lock.
    template <class F> decltype(auto) Hold(F&& f) {
        std::lock_guard lock(mutex);
        return std::forward<F>(f)(store);
    }

private:
    std::mutex mutex;
    std::unique_ptr<Store> store;
    Opener open;
};

// The calls both facades share. `Facade::Slot()` names its StoreSlot.
template <class Facade, class Store> class StoreFacade {
public:
    static void SetInt(std::string_view key, std::int32_t value) {
        Use([&](Store& s) { s.SetInt(key, value); });
    }
    static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) {
        return Use([&](Store& s) { return s.GetInt(key, defaultValue); });
    }
    static void SetString(std::string_view key, std::string_view value) {
        Use([&](Store& s) { s.SetString(key, value); });
    }
    static std::string GetString(std::string_view key, std::string_view defaultValue = "") {
        return Use([&](Store& s) { return s.GetString(key, defaultValue); });
    }
    static bool HasKey(std::string_view key) {
        return Use([&](Store& s) { return s.HasKey(key); });
    }
    static void DeleteKey(std::string_view key) {
        Use([&](Store& s) { s.DeleteKey(key); });
    }
    static void DeleteAll() {
        Use([](Store& s) { s.DeleteAll(); });
    }

protected:
    template <class F> static decltype(auto) Use(F&& f) { return Facade::Slot().Use(std::forward<F>(f)); }
    template <class F> static decltype(auto) Hold(F&& f) { return Facade::Slot().Hold(std::forward<F>(f)); }
};

} // namespace engine
