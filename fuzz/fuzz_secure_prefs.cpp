// The enciphered store's file (secure_prefs.dat) under a fixed test key, as the game opens it; what it
// saves from it must read back.
#include "FuzzSupport.h"
#include "engine/prefs/SecurePrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    fuzz::WriteBytes(fuzz::DataDir() / engine::SecurePrefsStore::kFileName, data, size);
    std::string error;
    {
        auto store = engine::SecurePrefsStore::Open(fuzz::DataDir(), fuzz::TestKeyFile(), &error);
        if (!store) fuzz::Fail("the enciphered store did not open: " + error);
        store->GetString("inventory");
        store->GetLong("fuzz_long");
        store->SetInt("fuzz_saved", 1);
        if (!store->Flush()) fuzz::Fail("the enciphered store could not save");
    }
    const int asideBefore = fuzz::CountFiles("secure_prefs.dat.corrupt");
    auto again = engine::SecurePrefsStore::Open(fuzz::DataDir(), fuzz::TestKeyFile(), &error);
    if (!again || fuzz::CountFiles("secure_prefs.dat.corrupt") != asideBefore || again->GetInt("fuzz_saved") != 1)
        fuzz::Fail("the enciphered store does not read back what it saved");
    return 0;
}
