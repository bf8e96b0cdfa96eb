// The child of the kill-loop test (scripts/killloop). "save KIND DIR" opens the data folder, writes
// "ready", then saves in a loop and writes "saved N" after each save returned; the parent kills it at a
// random moment. "check KIND DIR" opens the folder as the game would, finishes what the game finishes at
// start-up, and writes "value N", or "fault ..." lines and exits 1 when a file was torn, set aside or
// left as a temporary, or a purchase was granted other than once.
//
// Kinds: prefs (the plain store), secure (the enciphered store), gold (player data), record (the
// battle pass record), purchase (a coin pack through the purchase controller and the local store).
#include "engine/Engine.h"
#include "engine/Runtime.h"
#include "engine/content/Catalog.h"
#include "engine/prefs/AtomicFile.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/SecurePrefs.h"
#include "game/meta/BattlePassManager.h"
#include "game/meta/PlayerData.h"
#include "game/sdk/GrantJournal.h"
#include "game/sdk/IAPController.h"
#include "platform/profile/DeviceProfile.h"
#include "platform/store/Store.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Kestro::Monetization::Iap::GrantJournal;
using Kestro::Monetization::Iap::IAPController;
using Kestro::Monetization::Iap::ProductInfo;

namespace {

constexpr const char* kKey = "killloop_counter";
constexpr const char* kPadKey = "killloop_pad";
constexpr const char* kProduct = "coin_pack_1";

// One line to the parent, written straight to the pipe so a kill right after loses nothing.
void Say(const std::string& text) {
    std::string line = text + "\n";
    const char* p = line.data();
    std::size_t left = line.size();
    while (left > 0) {
        const ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) return;
        p += n;
        left -= static_cast<std::size_t>(n);
    }
}

std::vector<std::string> faults;
void Fault(const std::string& what) {
    faults.push_back(what);
    Say("fault " + what);
}

// Text whose length changes with n, so a torn write would cut a file of another size.
std::string Pad(std::int64_t n) {
    return std::string(static_cast<std::size_t>(n % 700), static_cast<char>('a' + n % 26));
}

void Frames(int n) { engine::Engine::Get().StepFrames(n); }

class Run {
public:
    Run(std::string kind, fs::path folder) : kind(std::move(kind)), folder(std::move(folder)) {}

    bool Known() const {
        static const std::set<std::string> kinds{"prefs", "secure", "gold", "record", "purchase"};
        return kinds.count(kind) > 0;
    }

    // Opens what the kind saves through; false when it could not.
    bool Open() {
        engine::Runtime::Install();
        engine::Engine::Reset();
        engine::Runtime::UseDataFolder(folder);
        if (kind == "gold" || kind == "purchase") PlayerData::Instance()->Init();
        if (kind == "record") {
            battlePass = GameObject::Create("BattlePassManager")->AddComponent<BattlePassManager>();
            battlePass->Load();
        }
        if (kind == "purchase") return OpenStore();
        return true;
    }

    // The saved value: the counter, gold, the record's progress or the completed purchases.
    std::int64_t Value() {
        if (kind == "prefs") return engine::PlayerPrefs::GetInt(kKey, 0);
        if (kind == "secure") return engine::SecurePrefs::GetLong(kKey, 0);
        if (kind == "gold") return PlayerData::Instance()->gold();
        if (kind == "record") return battlePass->data->GetCurrentProgress();
        return Completed();
    }

    // One save; false (with a fault) when the save call failed.
    bool SaveOne() {
        const std::int64_t next = Value() + 1;
        if (kind == "prefs") {
            engine::PlayerPrefs::SetInt(kKey, static_cast<std::int32_t>(next));
            engine::PlayerPrefs::SetString(kPadKey, Pad(next));
            if (!engine::PlayerPrefs::Save()) return Failed("the plain store did not save");
        } else if (kind == "secure") {
            engine::SecurePrefs::SetLong(kKey, next);
            engine::SecurePrefs::SetString(kPadKey, Pad(next));
            if (!engine::SecurePrefs::Flush()) return Failed("the enciphered store did not flush");
        } else if (kind == "gold") {
            PlayerData::Instance()->AddItem(EItem::GOLD, 1);
        } else if (kind == "record") {
            battlePass->data->AddProgress(1);
        } else {
            if (!Buy()) return false;
        }
        const std::int64_t now = Value();
        if (now != next) return Failed("saved " + std::to_string(next) + " but reads " + std::to_string(now));
        Say("saved " + std::to_string(now));
        return true;
    }

    // What only a purchase has to agree on after start-up: every purchase completed and granted once.
    void CheckPurchases() {
        if (kind != "purchase") return;
        if (!store->PendingPurchases().empty()) Say("note pending");
        // A purchase paid for and left pending goes to the next request for its product.
        for (int i = 0; i < 4 && !store->PendingPurchases().empty(); ++i) {
            const std::string product = store->PendingPurchases().front();
            store->Purchase(product, GrantCallback());
            Frames(latency + 2);
        }
        if (!store->PendingPurchases().empty()) Fault("purchases still pending after a request");
        std::set<std::string> ids;
        for (const auto& t : platform::LocalStore::ReadTransactions()) {
            if (!ids.insert(t.transactionId).second) Fault("transaction id " + t.transactionId + " twice");
            if (t.state != "complete") Fault("transaction " + t.transactionId + " is " + t.state);
        }
        const std::int64_t expected = Completed() * PackGold();
        const std::int64_t gold = PlayerData::Instance()->gold();
        if (gold != expected)
            Fault("gold " + std::to_string(gold) + " for " + std::to_string(Completed()) +
                  " completed purchases (expected " + std::to_string(expected) + ")");
        std::string text;
        if (engine::ReadWholeFile(folder / GrantJournal::kFileName, text)) {
            const auto journal = nlohmann::json::parse(text, nullptr, false);
            if (journal.is_discarded() || !journal.contains("open") || !journal["open"].is_null())
                Fault("the purchase journal still has an open grant");
        }
    }

private:
    bool Failed(const std::string& what) {
        Fault(what);
        return false;
    }

    static IAPController::SuccessCallback GrantCallback() {
        return [](const ProductInfo& info) {
            for (const Item& item : info.items)
                PlayerData::Instance()->AddItem(item);
        };
    }

    std::int64_t PackGold() const {
        const auto* config = store->iapConfig.get();
        const ProductInfo* info = config ? config->GetProductId(kProduct) : nullptr;
        std::int64_t gold = 0;
        if (info)
            for (const Item& item : info->items)
                if (item.t == EItem::GOLD) gold += item.quantity();
        return gold;
    }

    std::int64_t Completed() const {
        std::int64_t n = 0;
        for (const auto& t : platform::LocalStore::ReadTransactions())
            if (t.state == "complete") ++n;
        return n;
    }

    bool OpenStore() {
        std::string error;
        if (!Catalog::Load(fs::path(GAME_SOURCE_DIR) / "content", &error))
            return Failed("the content catalogue did not load: " + error);
        platform::DeviceProfile::Overlay({{"store", {{"latency_frames", latency}}}});
        GameObject* go = GameObject::Create("IAPController");
        go->SetActive(false);
        store = go->AddComponent<IAPController>();
        store->iapConfig.SetKey(Kestro::Monetization::Iap::IapConfig::kKey);
        go->SetActive(true);
        for (int i = 0; i < 20 && !store->IsInitialized(); ++i)
            Frames(1);
        if (!store->IsInitialized()) return Failed("the store did not initialise");
        if (PackGold() <= 0) return Failed(std::string(kProduct) + " grants no gold");
        return true;
    }

    // One purchase of the coin pack, through to the store's completion.
    bool Buy() {
        const std::int64_t before = Completed();
        store->Purchase(kProduct, GrantCallback());
        for (int i = 0; i < 20 && Completed() == before; ++i)
            Frames(1);
        if (Completed() != before + 1) return Failed("the purchase did not complete");
        return true;
    }

    std::string kind;
    fs::path folder;
    BattlePassManager* battlePass = nullptr;
    IAPController* store = nullptr;
    int latency = 1;
};

// Every JSON file parses and the key file is whole, before anything opens them. Notes what the kill
// left for the open to finish: temporaries and an open purchase grant.
void CheckFilesWhole(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".tmp-") != std::string::npos) Say("note temporary");
        if (!entry.is_regular_file() || name.find(".tmp-") != std::string::npos) continue;
        std::string text;
        if (!engine::ReadWholeFile(entry.path(), text)) {
            Fault("unreadable " + name);
            continue;
        }
        if (name == GrantJournal::kFileName) {
            const auto journal = nlohmann::json::parse(text, nullptr, false);
            if (!journal.is_discarded() && journal.contains("open") && !journal["open"].is_null())
                Say("note open-grant");
        }
        if (entry.path().extension() == ".json" && nlohmann::json::parse(text, nullptr, false).is_discarded())
            Fault("torn " + name);
        if (name == engine::SecurePrefsStore::kKeyFileName && text.size() != engine::SecurePrefsStore::kKeyBytes)
            Fault("torn " + name + " (" + std::to_string(text.size()) + " bytes)");
        if (name == platform::LocalStore::kSerialFile &&
            (text.empty() || text.find_first_not_of("0123456789") != std::string::npos))
            Fault("torn " + name + " (\"" + text + "\")");
    }
}

// After opening: nothing was set aside and no temporary is left.
void CheckFolderClean(const fs::path& folder) {
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.find(".corrupt") != std::string::npos) Fault("set aside " + name);
        if (name.find(".tmp-") != std::string::npos) Fault("temporary left " + name);
    }
    if (engine::SecurePrefs::HasKey(PlayerData::INVENTORY_BACKUP)) Fault("the inventory was set aside");
}

int Usage() {
    std::fprintf(stderr, "usage: killloop save|check prefs|secure|gold|record|purchase DATA_DIR\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) return Usage();
    const std::string mode = argv[1];
    const fs::path folder = argv[3];
    Run run(argv[2], folder);
    if ((mode != "save" && mode != "check") || !run.Known()) return Usage();
    std::error_code ec;
    fs::create_directories(folder, ec);
    engine::Log::SetMinimumLevel(engine::LogLevel::Warning);

    if (mode == "save") {
        if (!run.Open()) return 1;
        Say("ready " + std::to_string(run.Value()));
        for (;;)
            if (!run.SaveOne()) return 1;
    }

    CheckFilesWhole(folder);
    std::vector<engine::LogLine> errors;
    engine::Log::SetSink([&errors](const engine::LogLine& line) {
        if (line.level == engine::LogLevel::Error) errors.push_back(line);
        std::fprintf(stderr, "%s\n", line.text.c_str());
    });
    if (run.Open()) run.CheckPurchases();
    CheckFolderClean(folder);
    for (const auto& line : errors)
        Fault("logged: " + line.text);
    Say("value " + std::to_string(run.Value()));
    engine::Log::SetSink(nullptr);
    engine::Engine::Reset();
    return faults.empty() ? 0 : 1;
}
