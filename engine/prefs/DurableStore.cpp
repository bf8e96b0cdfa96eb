/*
 * Keeps one store file in step with its owner's bytes. Load hands the content to the owner's
 * reader and sets an unusable file aside; Save writes the whole content through WriteFileAtomic.
 * The two share onDisk, which lets Save skip unchanged bytes, and damagedInPlace, which blocks
 * writing until the damaged file has been moved.
 */
#include "engine/prefs/DurableStore.h"

#include "engine/prefs/AtomicFile.h"

#include <exception>
#include <fmt/format.h>

namespace engine {
namespace fs = std::filesystem;

DurableStore::DurableStore(fs::path path, unsigned mode) : path(std::move(path)), mode(mode) {
    // The parameter hides the member and has been moved from, so `this->` is needed here.
    if (!this->path.empty()) RemoveStaleTempFiles(this->path);
}

bool DurableStore::SetAside(std::string* error) {
    fs::path aside = SetAsideDamaged(path, error);
    if (aside.empty()) return false;
    setAsidePath = std::move(aside);
    return true;
}

DurableStore::Loaded DurableStore::Load(const Reader& read, std::string* why, std::string* moveError) {
    onDisk.reset();
    std::error_code ec;
    // Looks at the entry itself, so a dangling link is not Missing: reading it fails and it is set
    // aside.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return Loaded::Missing;

    std::string bytes;
    std::string reason;
    if (ReadWholeFile(path, bytes, &reason)) {
        try {
            // A throw from the reader is treated like false, so bad content never escapes Load as
            // an exception.
            if (read(bytes, reason)) {
                onDisk = std::move(bytes);
                return Loaded::Used;
            }
        } catch (const std::exception& e) {
            reason = e.what();
        } catch (...) {
            reason = "unreadable";
        }
    }
    if (why) *why = reason;
    if (SetAside(moveError)) return Loaded::MovedAside;
    damagedInPlace = true;
    return Loaded::DamagedInPlace;
}

bool DurableStore::Save(std::string_view bytes, std::string* error) {
    std::string why;
    if (damagedInPlace) {
        if (!SetAside(&why)) {
            if (error)
                *error = fmt::format("not saved: the damaged {} is still in place ({})", path.string(), why);
            return false;
        }
        damagedInPlace = false;
    }
    // After a damaged or missing file onDisk is empty, so the first save writes even when `bytes`
    // is empty.
    if (onDisk && *onDisk == bytes) return true;
    if (!WriteFileAtomic(path, bytes, &why, mode, Durability::Later)) {
        if (error) *error = "save failed: " + why;
        return false;
    }
    // Updated only after success, so saving the same bytes again after a failure does write them.
    onDisk = std::string(bytes);
    return true;
}

std::string DurableStore::DamageWarning(std::string_view damaged, std::string_view why,
                                        std::string_view moveError) const {
    // Chooses by the current state, so ask right after Load: a later Save may move the file and
    // clear the flag.
    if (!damagedInPlace)
        return fmt::format("{} {} ({}); moved aside to {}, starting empty", path.string(), damaged, why,
                           setAsidePath.string());
    return fmt::format("{} {} ({}) and could not be moved aside ({}); starting empty and not saving over it",
                       path.string(), damaged, why, moveError);
}

} // namespace engine
