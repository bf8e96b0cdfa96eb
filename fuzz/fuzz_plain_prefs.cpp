// The plain store's file (prefs.json) as the game opens it; what it saves from it must read back.
#include "FuzzSupport.h"
#include "engine/prefs/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FreshEngine();
    fuzz::WriteBytes(fuzz::DataDir() / engine::PlainPrefsStore::kFileName, data, size);
    {
        engine::PlainPrefsStore store(fuzz::DataDir());
        store.GetInt("music");
        store.GetFloat("volume");
        store.GetString("name");
        store.SetInt("fuzz_saved", 1);
        if (!store.Save()) fuzz::Fail("the plain store could not save");
    }
    const int asideBefore = fuzz::CountFiles("prefs.json.corrupt");
    engine::PlainPrefsStore again(fuzz::DataDir());
    if (fuzz::CountFiles("prefs.json.corrupt") != asideBefore || again.GetInt("fuzz_saved") != 1)
        fuzz::Fail("the plain store does not read back what it saved");
    return 0;
}
