/*
 * Plays out ad loads, shows and banner refreshes as a small state machine per unit id. Public
 * calls change the unit's entry in one shared map and queue the answer through the network object;
 * the queued callbacks update the entry first and then raise the matching event. Full-screen units
 * go from loading to ready to showing and back to none, and need a new load for each show. Banner
 * and MRec units start loading when created, and each answer queues the next load.
 */
#include "platform/ads/MediationSdk.h"

#include "engine/core/Guard.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace platform {

namespace {

const engine::StaticReset resetSdk([] { MediationSdk::Instance().Reset(); });

// The debugger's panel: one line per stand-in network, refreshed every frame.
class MediationDebuggerPanel : public engine::Behaviour {
public:
    COMPONENT_TYPE(MediationDebuggerPanel)
    std::vector<engine::Ref<engine::Text>> lines;
    void Close() { MediationSdk::Instance().HideMediationDebugger(); }

protected:
    void Update() override {
        const auto& all = StandInNetwork::All();
        // The lines were built when the panel opened, so both lengths bound the walk in case the
        // list has changed since.
        for (std::size_t i = 0; i < lines.size() && i < all.size(); ++i)
            if (engine::Text* t = lines[i].get())
                t->SetText(all[i]->describe ? all[i]->describe() : all[i]->Name());
    }
};
REGISTER_COMPONENT(MediationDebuggerPanel);

engine::RectTransform* Rect(engine::GameObject* go) {
    return dynamic_cast<engine::RectTransform*>(go->transform());
}

// Anchored to the parent's top edge and stretched across it: the width is the parent's less 40,
// the height 60, and a negative y moves the line down.
engine::Text* Line(engine::GameObject* parent, const std::string& name, const std::string& text, float y,
                   int size) {
    engine::GameObject* go = engine::CreateUIObject(name, parent->transform());
    auto* rt = Rect(go);
    rt->SetAnchorMin({0, 1});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({-40, 60});
    rt->SetAnchoredPosition({0, y});
    auto* t = go->AddComponent<engine::Text>();
    t->SetText(text);
    t->fontSize = size;
    t->SetColor({1, 1, 1, 1});
    t->raycastTarget = false;
    return t;
}

// The order must match Kind, whose value is the index; anything outside 0 to 4 reads past the
// table.
const char* KindName(int kind) {
    static const char* names[] = {"Interstitial", "Rewarded", "AppOpen", "Banner", "MRec"};
    return names[kind];
}

} // namespace

std::string MediationErrorInfo::CodeName() const {
    switch (Code) {
    case MediationSdk::kNoFill:
        return "NoFill";
    case MediationSdk::kAdNotReady:
        return "AdNotReady";
    case MediationSdk::kDisplayFailed:
        return "AdDisplayFailedError";
    default:
        return "Unspecified(" + std::to_string(Code) + ")";
    }
}

MediationSdk& MediationSdk::Instance() {
    static MediationSdk sdk;
    return sdk;
}

MediationSdk::MediationSdk() {
    network.describe = [this] { return Describe(); };
}

// Builds one line such as "max: initialised | Banner has ad, shown (204)". A view reports its ad
// and visibility rather than its load state, so the code in brackets is what tells that its last
// refresh failed.
std::string MediationSdk::Describe() const {
    std::string s = "max: " + std::string(initialized    ? "initialised"
                                          : initializing ? "initialising"
                                                         : "not started");
    for (const auto& [unit, u] : units) {
        static const char* states[] = {"idle", "loading", "ready", "failed", "showing"};
        s += " | " + std::string(KindName(static_cast<int>(u.kind))) + " ";
        if (u.created)
            s += std::string(u.hasAd ? "has ad" : "no ad") + (u.visible ? ", shown" : ", hidden");
        else
            s += states[static_cast<int>(u.state)];
        if (u.state == State::Failed) s += " (" + std::to_string(u.lastError) + ")";
    }
    return s;
}

void MediationSdk::Reset() {
    network.Reset();
    // Strips outlive scene loads, so they are destroyed while the map still holds the references
    // to them.
    for (auto& [unit, u] : units)
        DestroyBannerStrip(u.strip);
    units.clear();
    initialized = initializing = false;
    HideMediationDebugger();
    OnSdkInitializedEvent.Clear();
    for (FullscreenEvents* e : {&Interstitial, &Rewarded, &AppOpen})
        *e = FullscreenEvents{};
    for (ViewEvents* e : {&Banner, &MRec})
        *e = ViewEvents{};
}

std::string MediationSdk::CountryCode() const {
    return AdNetworkProfile::Region();
}

void MediationSdk::InitializeSdk() {
    network.Record("InitializeSdk");
    // A repeated call is recorded but raises no second event.
    if (initialized || initializing) return;
    initializing = true;
    network.Later(kInitFrames, [this] {
        initializing = false;
        initialized = true;
        engine::RunGuarded("[Max] initialised listener", [this] { OnSdkInitializedEvent.Invoke(); });
    });
}

// Callers pass full-screen kinds only; a view kind would land on the interstitial events.
MediationSdk::FullscreenEvents& MediationSdk::EventsOf(Kind kind) {
    return kind == Kind::Rewarded ? Rewarded : kind == Kind::AppOpen ? AppOpen : Interstitial;
}

MediationSdk::ViewEvents& MediationSdk::ViewEventsOf(Kind kind) {
    return kind == Kind::MRec ? MRec : Banner;
}

// Revenue and currency are read from the profile when the event is raised, not when the ad was
// loaded.
MediationAdInfo MediationSdk::InfoFor(Unit unit, const std::string& placement) const {
    const AdNetworkProfile p = network.Profile();
    return {unit, network.Name(), placement, p.paidValue, p.paidCurrency};
}

void MediationSdk::Load(Kind kind, Unit unit) {
    network.Record("Load", unit);
    UnitState& u = units[unit];
    u.kind = kind;
    // A load in flight or an ad on screen keeps its state, and this call gets no answer of its
    // own. A unit that is already ready does load again, and is not ready until the new answer
    // arrives.
    if (u.state == State::Loading || u.state == State::Showing) return;
    u.state = State::Loading;
    // The outcome is fixed now, at the request, and only its delivery waits.
    const bool fills = network.Fills();
    const AdNetworkProfile p = network.Profile();
    // The id is copied because the caller's string may be gone by the time this runs.
    network.Later(p.loadLatencyFrames, [this, kind, id = std::string(unit), fills, code = p.failureCode] {
        UnitState& state = units[id];
        if (state.state != State::Loading) return;
        FullscreenEvents& events = EventsOf(kind);
        if (fills) {
            // The state changes before the event, so a listener can show the ad from inside it.
            state.state = State::Ready;
            engine::RunGuarded("[Max] loaded listener",
                               [&] { events.OnAdLoadedEvent.Invoke(id, InfoFor(id, {})); });
        } else {
            state.state = State::Failed;
            state.lastError = code;
            engine::RunGuarded("[Max] load failed listener", [&] {
                events.OnAdLoadFailedEvent.Invoke(id, MediationErrorInfo{code, "No fill"});
            });
        }
    });
}

bool MediationSdk::IsReady(Unit unit) const {
    auto it = units.find(unit);
    return it != units.end() && it->second.state == State::Ready;
}

void MediationSdk::Show(Kind kind, Unit unit, const std::string& placement, const std::string& customData) {
    (void)customData;
    network.Record("Show", unit, placement);
    UnitState& u = units[unit];
    const AdNetworkProfile p = network.Profile();
    // Taken before the state changes, since the choice of error below depends on it. A show of a
    // unit that is loading or showing counts as not ready and leaves that state alone.
    const bool ready = u.state == State::Ready;
    if (!ready || p.showEnd == AdShowEnd::DisplayFailed) {
        if (ready) u.state = State::None; // the ad is spent
        const MediationErrorInfo error = ready ? MediationErrorInfo{kDisplayFailed, "Failed to display"}
                                               : MediationErrorInfo{kAdNotReady, "Ad not ready"};
        network.Later(1, [this, kind, id = std::string(unit), placement, error] {
            FullscreenEvents& events = EventsOf(kind);
            engine::RunGuarded("[Max] display failed listener", [&] {
                events.OnAdDisplayFailedEvent.Invoke(id, error, InfoFor(id, placement));
            });
        });
        return;
    }
    // Until the close sets this back, Load ignores the unit and a second show is answered as not
    // ready.
    u.state = State::Showing;
    FullscreenAdScript script;
    script.title = network.Name() + " " + KindName(static_cast<int>(kind));
    script.rewarded = kind == Kind::Rewarded;
    script.end = p.showEnd;
    script.frames = p.showFrames;
    const std::string id = unit;
    script.onDisplayed = network.Bind([this, kind, id, placement] {
        FullscreenEvents& events = EventsOf(kind);
        const MediationAdInfo info = InfoFor(id, placement);
        engine::RunGuarded("[Max] displayed listener", [&] { events.OnAdDisplayedEvent.Invoke(id, info); });
        engine::RunGuarded("[Max] revenue listener", [&] { events.OnAdRevenuePaidEvent.Invoke(id, info); });
    });
    script.onReward = network.Bind([this, kind, id, placement] {
        const MediationAdInfo info = InfoFor(id, placement);
        engine::RunGuarded("[Max] reward listener", [&] {
            EventsOf(kind).OnAdReceivedRewardEvent.Invoke(id, MediationReward{"coins", 1}, info);
        });
    });
    script.onClosed = network.Bind([this, kind, id, placement] {
        UnitState& state = units[id];
        // Back to None before the hidden event: Load ignores a unit that is Showing, so a listener
        // that reloads from there depends on this order.
        if (state.state == State::Showing) state.state = State::None;
        const MediationAdInfo info = InfoFor(id, placement);
        engine::RunGuarded("[Max] hidden listener", [&] { EventsOf(kind).OnAdHiddenEvent.Invoke(id, info); });
    });
    FullscreenAdOverlay::Present(std::move(script));
}

void MediationSdk::CreateView(Kind kind, Unit unit) {
    network.Record(kind == Kind::MRec ? "CreateMRec" : "CreateBanner", unit);
    UnitState& u = units[unit];
    // A second create must stop here, or the view would get a second strip and a second refresh
    // chain.
    if (u.created) return;
    u.kind = kind;
    u.created = true;
    u.strip = BannerStrip::Create(network.Name() + " " + KindName(static_cast<int>(kind)));
    LoadView(unit);
}

void MediationSdk::CreateBanner(Unit unit, MediationBannerPosition) {
    CreateView(Kind::Banner, unit);
}
void MediationSdk::CreateMRec(Unit unit, MediationBannerPosition) {
    CreateView(Kind::MRec, unit);
}

// Runs one link of the view's refresh chain: the answer to this load, filled or not, queues the
// next one. With a latency of 30 and a refresh of 600, a view starts a load about every 630
// frames, shown or hidden.
void MediationSdk::LoadView(const std::string& unit) {
    UnitState& u = units[unit];
    u.state = State::Loading;
    const bool fills = network.Fills();
    const AdNetworkProfile p = network.Profile();
    network.Later(p.loadLatencyFrames, [this, unit, fills, code = p.failureCode, refresh = p.refreshFrames] {
        auto it = units.find(unit);
        // The chain ends here once the unit is gone.
        if (it == units.end() || !it->second.created) return;
        UnitState& state = it->second;
        ViewEvents& events = ViewEventsOf(state.kind);
        if (fills) {
            state.state = State::Ready;
            state.hasAd = true;
            state.impressed = false;
            engine::RunGuarded("[Max] view loaded listener",
                               [&] { events.OnAdLoadedEvent.Invoke(unit, InfoFor(unit, {})); });
            // This catches a ShowBanner that came before the ad. A listener above may also have
            // shown it, and then the impressed flag keeps the impression from being counted twice.
            if (BannerStrip* strip = state.strip.get(); strip && state.visible) strip->SetVisible(true);
            if (state.visible) ViewImpression(unit);
        } else {
            // A failed refresh keeps the ad on screen.
            state.state = State::Failed;
            state.lastError = code;
            engine::RunGuarded("[Max] view load failed listener", [&] {
                events.OnAdLoadFailedEvent.Invoke(unit, MediationErrorInfo{code, "No fill"});
            });
        }
        network.Later(refresh, [this, unit] { LoadView(unit); });
    });
}

// Pays once per loaded ad: hiding and showing the same ad adds nothing until a filled refresh
// clears the flag.
void MediationSdk::ViewImpression(const std::string& unit) {
    UnitState& u = units[unit];
    if (!u.hasAd || u.impressed) return;
    u.impressed = true;
    const std::string placement = u.kind == Kind::MRec ? "mrec" : "banner";
    ViewEvents& events = ViewEventsOf(u.kind);
    engine::RunGuarded("[Max] view revenue listener",
                       [&] { events.OnAdRevenuePaidEvent.Invoke(unit, InfoFor(unit, placement)); });
}

void MediationSdk::SetBannerBackgroundColor(Unit unit, const engine::Color& color) {
    network.Record("SetBannerBackgroundColor", unit);
    auto it = units.find(unit);
    if (it == units.end()) return;
    if (BannerStrip* strip = it->second.strip.get()) strip->SetColor(color);
}

void MediationSdk::ShowBanner(Unit unit) {
    network.Record("ShowBanner", unit);
    auto it = units.find(unit);
    if (it == units.end() || !it->second.created) return;
    // The wish is kept even without an ad; the strip stays hidden and LoadView shows it when a
    // load fills.
    it->second.visible = true;
    if (BannerStrip* strip = it->second.strip.get()) strip->SetVisible(it->second.hasAd);
    ViewImpression(unit);
}

void MediationSdk::HideBanner(Unit unit) {
    network.Record("HideBanner", unit);
    auto it = units.find(unit);
    if (it == units.end() || !it->second.created) return;
    // The ad stays loaded and refreshes go on while hidden, without impressions.
    it->second.visible = false;
    if (BannerStrip* strip = it->second.strip.get()) strip->SetVisible(false);
}

// Answers what was asked for, not what is on screen: true after ShowBanner even while no ad has
// loaded.
bool MediationSdk::IsBannerVisible(Unit unit) const {
    auto it = units.find(unit);
    return it != units.end() && it->second.visible;
}

void MediationSdk::ShowMediationDebugger() {
    network.Record("ShowMediationDebugger");
    if (debugger) return;
    engine::GameObject* root = engine::CreateUIObject("MediationDebugger", nullptr);
    // One above the ad panel's 30000, so the debugger can be read over a running ad.
    root->AddComponent<engine::Canvas>()->sortingOrder = FullscreenAdOverlay::kSortingOrder + 1;
    engine::DontDestroyOnLoad(root);
    engine::GameObject* bg = engine::CreateUIObject("Background", root->transform());
    auto* rt = Rect(bg);
    rt->SetAnchorMin({0, 0});
    rt->SetAnchorMax({1, 1});
    rt->SetSizeDelta({0, 0});
    bg->AddComponent<engine::Image>()->SetColor({0.1f, 0.1f, 0.12f, 0.98f});
    auto* panel = root->AddComponent<MediationDebuggerPanel>();
    Line(root, "Title", "Mediation Debugger", -60, 40);
    const auto& all = StandInNetwork::All();
    // The first line sits at -140 and each next one 70 lower: -140, -210, -280.
    for (std::size_t i = 0; i < all.size(); ++i)
        panel->lines.push_back(Line(root, "Network " + all[i]->Name(), all[i]->Name(), -140 - 70.0f * i, 24));
    engine::GameObject* close = engine::CreateUIObject("Close", root->transform());
    auto* crt = Rect(close);
    crt->SetAnchorMin({0.5f, 0});
    crt->SetAnchorMax({0.5f, 0});
    crt->SetSizeDelta({240, 90});
    crt->SetAnchoredPosition({0, 120});
    close->AddComponent<engine::Image>()->SetColor({0.3f, 0.3f, 0.35f, 1});
    close->AddComponent<engine::Button>()->onClick.AddListener(panel, &MediationDebuggerPanel::Close);
    Line(close, "Text", "Close", -45, 32)->alignment = engine::TextAnchor::MiddleCenter;
    debugger = root;
}

void MediationSdk::HideMediationDebugger() {
    if (engine::GameObject* go = debugger.get()) engine::Destroy(go);
    // Cleared at once because the destroy waits for the end of the frame; a new panel can then
    // open in the same frame.
    debugger = engine::Ref<engine::GameObject>();
}

} // namespace platform
