#pragma once
// Owns the hearts record: loads it (crediting hearts regenerated while closed), ticks it once a second
// and announces changes through two static events.
#include "game/Common.h"
#include "game/meta/HeartInfo.h"

#include <string>

class HeartController : public Behaviour {
public:
    COMPONENT_TYPE(HeartController)

    static HeartController* Instance() { return instance.get(); }

    static constexpr int CONFIG_MAX_HEART = 5;
    static constexpr int CONFIG_TIME_PER_HEART = 15; // minutes per heart
    static constexpr const char* PREF_SAVE_HEART_INFO = "PREF_SAVE_HEART_INFO";

    static inline Event<> EV_ADD_HEART;
    static inline Event<> EV_TICK;

    HeartInfo heartInfo;
    bool isInit = false;
    TimeSpan timeCountCurrentInfinity;
    TimeSpan timeCountCurrentNextheart;

    // Start-up entry point (before PlayerData.Init): becomes the instance, loads or creates the record,
    // and from then on ticks on every TimerSystem second and takes PlayerData's infinite-hearts grants.
    void LoadData();
    void Tick();

    void AddHeart(int quantity);
    void SubHeart(int quantity);
    void AddHeartInfinity(int quantityMinute);

    int QuantityHeartCurrent() const { return heartInfo.CurrentHeart; }
    bool IsInfinity() const { return heartInfo.IsInfinity; }
    bool CanPlayLevel() const { return heartInfo.IsInfinity || heartInfo.CurrentHeart > 0; }
    std::string GetHeartCurrentCount() const;

    void SaveData();
    void HackCountDown(int minutes) { heartInfo.HackCountDown(minutes); }
    void HackReset();

    void Visit(Archive&) override {}
    static void ResetStatics();

protected:
    void OnDestroy() override;

private:
    void MakeNewRecord();

    static inline Ref<HeartController> instance;
    bool subscribed = false; // the timer's second and the infinite-hearts grants
};
