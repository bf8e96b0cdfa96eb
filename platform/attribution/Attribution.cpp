/*
 * Holds one attribution service for the whole program and supplies the local one, which records
 * calls instead of sending them. Configuration and logging calls each push an AttributionCall into
 * memory; LogAdRevenue and SendEvent also build a JSON line from Header and pass it to Append for
 * the log file. No order is enforced: StartSdk before InitSdk is simply recorded that way. The
 * stored listener is never called here, only handed out through Listener().
 */
#include "platform/attribution/Attribution.h"

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/StaticReset.h"
#include "engine/prefs/DataFolder.h"

#include <algorithm>
#include <fstream>

namespace platform {

namespace {

// Starts empty and is filled by the first Instance() call. Being a function-local static, it is
// constructed on first use, so static initialisers in other files can reach it.
std::unique_ptr<IAttributionService>& Slot() {
    static std::unique_ptr<IAttributionService> service;
    return service;
}

const engine::StaticReset resetAttribution([] { Attribution::Reset(); });

// ordered_json keeps insertion order, so frame, time and kind lead every line in the log.
AttributionJson Header(const char* kind) {
    AttributionJson line = AttributionJson::object();
    line["frame"] = engine::Engine::TraceFrame();
    line["time"] = engine::Clock::UtcNow().ToIso8601();
    line["kind"] = kind;
    return line;
}

// A repeated key keeps its first position but takes the last value: a=1, b=2, a=3 becomes
// {"a":3,"b":2}.
AttributionJson ToObject(const AttributionValues& values) {
    AttributionJson object = AttributionJson::object();
    for (const auto& [key, value] : values)
        object[key] = value;
    return object;
}

} // namespace

std::string MediationNetworkName(MediationNetwork network) {
    switch (network) {
    case MediationNetwork::Max: return "Max";
    case MediationNetwork::AdMob: return "AdMob";
    case MediationNetwork::Pangle: return "Pangle";
    case MediationNetwork::Custom: return "Custom";
    case MediationNetwork::DirectMonetization: return "DirectMonetization";
    }
    // Reached only by a value outside the enum, such as one cast from an integer, since the cases
    // cover all the enumerators.
    return "Custom";
}

std::filesystem::path LocalAttributionService::LogFile() {
    return engine::DataFolder::Path() / "attribution.jsonl";
}

int LocalAttributionService::Count(AttributionCall::Kind kind) const {
    return static_cast<int>(std::count_if(calls.begin(), calls.end(), [kind](const AttributionCall& c) {
        return c.kind == kind;
    }));
}

// The file is opened and closed for each line, so a line is handed over before the call returns.
// Binary mode keeps the line end a single '\n' on Windows too. If the file cannot be opened the
// line is dropped, but the call is still in memory.
void LocalAttributionService::Append(AttributionJson line) {
    std::ofstream out(LogFile(), std::ios::app | std::ios::binary);
    if (!out) {
        engine::Log::Error("attribution: cannot write " + LogFile().string());
        return;
    }
    // Without an indent argument dump() writes no line breaks and escapes those inside strings,
    // which keeps one record per line.
    out << line.dump() << '\n';
}

void LocalAttributionService::SetIsDebug(bool debug) {
    calls.push_back({AttributionCall::Kind::SetIsDebug, {}, debug});
}

void LocalAttributionService::InitSdk(const std::string& devKey, const std::string& appId,
                                      IAttributionListener* givenListener) {
    // The pointer is kept but not owned, so the listener must outlive its use through Listener().
    listener = givenListener;
    installId = "local-install-id";
    // The inner pairs each start with a string, so nlohmann reads the braces as an object, not as
    // an array. Only the presence of the listener is recorded.
    calls.push_back({AttributionCall::Kind::InitSdk, devKey,
                     {{"app_id", appId}, {"listener", givenListener != nullptr}}});
}

void LocalAttributionService::StartSdk() {
    started = true;
    calls.push_back({AttributionCall::Kind::StartSdk, {}, nullptr});
}

// This listener is noted as present or absent but not stored; Listener() keeps returning the one
// from InitSdk.
void LocalAttributionService::InitPurchaseConnector(IAttributionListener* givenListener, ConnectorStore store) {
    calls.push_back({AttributionCall::Kind::InitPurchaseConnector, {},
                     {{"listener", givenListener != nullptr},
                      {"store", store == ConnectorStore::Google ? "Google" : "Apple"}}});
}

void LocalAttributionService::SetAutoLogPurchaseRevenue(int options) {
    // The bit set is recorded as a plain number: subscriptions (1) together with in-app purchases
    // (2) give 3.
    calls.push_back({AttributionCall::Kind::SetAutoLogPurchaseRevenue, {}, options});
}

void LocalAttributionService::SetPurchaseRevenueValidationListeners(bool enabled) {
    calls.push_back({AttributionCall::Kind::SetValidationListeners, {}, enabled});
}

void LocalAttributionService::BuildPurchaseConnector() {
    calls.push_back({AttributionCall::Kind::BuildPurchaseConnector, {}, nullptr});
}

void LocalAttributionService::StartObservingTransactions() {
    calls.push_back({AttributionCall::Kind::StartObserving, {}, nullptr});
}

void LocalAttributionService::LogAdRevenue(const AdRevenueData& data, const AttributionValues& additional) {
    AttributionJson record = AttributionJson::object();
    record["monetization_network"] = data.monetizationNetwork;
    record["mediation_network"] = MediationNetworkName(data.mediationNetwork);
    record["currency"] = data.currencyIso4217Code;
    record["revenue"] = data.eventRevenue;
    record["additional"] = ToObject(additional);
    calls.push_back({AttributionCall::Kind::LogAdRevenue, {}, record});
    AttributionJson line = Header("revenue");
    // Copies the members flat beside the header. None of them is named frame, time or kind, so the
    // header is not overwritten.
    for (auto it = record.begin(); it != record.end(); ++it)
        line[it.key()] = it.value();
    Append(std::move(line));
}

void LocalAttributionService::SendEvent(const std::string& name, const AttributionValues& values) {
    AttributionJson params = ToObject(values);
    // The recorded call takes its copy first, because params is moved into the line below.
    calls.push_back({AttributionCall::Kind::SendEvent, name, params});
    AttributionJson line = Header("event");
    line["name"] = name;
    line["params"] = std::move(params);
    Append(std::move(line));
}

IAttributionService& Attribution::Instance() {
    auto& service = Slot();
    if (!service) service = std::make_unique<LocalAttributionService>();
    return *service;
}

// Installing null empties the slot, and the next Instance() call then creates a local service.
void Attribution::Install(std::unique_ptr<IAttributionService> service) { Slot() = std::move(service); }

// Goes through Instance(), so asking for the local service on an empty slot creates it.
LocalAttributionService* Attribution::Local() { return dynamic_cast<LocalAttributionService*>(&Instance()); }

void Attribution::Reset() { Slot() = std::make_unique<LocalAttributionService>(); }

} // namespace platform
