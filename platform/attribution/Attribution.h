#pragma once
// The mobile attribution service: install attribution, a purchase connector that observes store
// transactions, ad-revenue records and attribution events. The local implementation records every call
// and appends events and revenue records to attribution.jsonl in the data folder.
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace platform {

using AttributionJson = nlohmann::ordered_json;

// The mediation layer that served a paid impression.
enum class MediationNetwork { Max, AdMob, Pangle, Custom, DirectMonetization };
// The value's name as the service spells it ("Max", "AdMob", ...).
std::string MediationNetworkName(MediationNetwork network);

// The purchase connector's automatic revenue logging options (a bit set).
enum AutoLogPurchaseRevenueOptions : int {
    AutoLogDisabled = 0,
    AutoRenewableSubscriptions = 1,
    InAppPurchases = 2,
};

// The store a purchase connector watches.
enum class ConnectorStore { Google, Apple };

// Callbacks of the attribution service; it only calls the listener given at initialisation.
class IAttributionListener {
public:
    virtual ~IAttributionListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
    // Purchase-revenue validation info: a JSON text.
    virtual void didReceivePurchaseRevenueValidationInfo(const std::string& validationInfo) = 0;
};

// Named text values, in the order given.
using AttributionValues = std::vector<std::pair<std::string, std::string>>;

struct AdRevenueData {
    std::string monetizationNetwork;
    MediationNetwork mediationNetwork = MediationNetwork::Custom;
    std::string currencyIso4217Code;
    double eventRevenue = 0.0;
};

class IAttributionService {
public:
    virtual ~IAttributionService() = default;

    virtual void SetIsDebug(bool debug) = 0;
    // `listener` may be null: then no conversion callbacks are delivered.
    virtual void InitSdk(const std::string& devKey, const std::string& appId, IAttributionListener* listener) = 0;
    virtual void StartSdk() = 0;
    // The install id the service gives this device (empty before InitSdk).
    virtual std::string InstallId() const = 0;

    // Purchase connector: configure, build, then observe the store.
    virtual void InitPurchaseConnector(IAttributionListener* listener, ConnectorStore store) = 0;
    virtual void SetAutoLogPurchaseRevenue(int options) = 0;
    virtual void SetPurchaseRevenueValidationListeners(bool enabled) = 0;
    virtual void BuildPurchaseConnector() = 0;
    virtual void StartObservingTransactions() = 0;

    virtual void LogAdRevenue(const AdRevenueData& data, const AttributionValues& additionalParameters) = 0;
    virtual void SendEvent(const std::string& name, const AttributionValues& values) = 0;
};

struct AttributionCall {
    enum class Kind {
        SetIsDebug,
        InitSdk,
        StartSdk,
        InitPurchaseConnector,
        SetAutoLogPurchaseRevenue,
        SetValidationListeners,
        BuildPurchaseConnector,
        StartObserving,
        LogAdRevenue,
        SendEvent
    };
    Kind kind = Kind::SetIsDebug;
    std::string name;     // event name, dev key
    AttributionJson data; // the call's arguments
};

class LocalAttributionService : public IAttributionService {
public:
    void SetIsDebug(bool debug) override;
    void InitSdk(const std::string& devKey, const std::string& appId, IAttributionListener* listener) override;
    void StartSdk() override;
    std::string InstallId() const override { return installId; }
    void InitPurchaseConnector(IAttributionListener* listener, ConnectorStore store) override;
    void SetAutoLogPurchaseRevenue(int options) override;
    void SetPurchaseRevenueValidationListeners(bool enabled) override;
    void BuildPurchaseConnector() override;
    void StartObservingTransactions() override;
    void LogAdRevenue(const AdRevenueData& data, const AttributionValues& additionalParameters) override;
    void SendEvent(const std::string& name, const AttributionValues& values) override;

    const std::vector<AttributionCall>& Calls() const { return calls; }
    int Count(AttributionCall::Kind kind) const;
    void ClearCalls() { calls.clear(); }
    bool Started() const { return started; }
    // The listener given at initialisation (tests deliver callbacks through it).
    IAttributionListener* Listener() const { return listener; }

    static std::filesystem::path LogFile();

private:
    void Append(AttributionJson line);

    std::vector<AttributionCall> calls;
    std::string installId;
    IAttributionListener* listener = nullptr;
    bool started = false;
};

class Attribution {
public:
    // The service in use: a LocalAttributionService unless another was installed.
    static IAttributionService& Instance();
    static void Install(std::unique_ptr<IAttributionService> service);
    // The local implementation when it is the one in use, else null.
    static LocalAttributionService* Local();
    // A fresh local service (static reset).
    static void Reset();
};

} // namespace platform
