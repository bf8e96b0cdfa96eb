#pragma once
// Stand-in of the native-ad plugin's manager object, reached by method name through the object bridge.
// It answers on later frames through the main-thread queue, as the device profile's "ads/native" member
// says: a load fills (fill rate) after the load latency, or fails with the failure code; a show opens on
// the next frame with its paid message and closes after kShowFrames (watched) or at its close delay
// (closed_early), or closes at once without opening (display_failed); a show with no ad loaded closes at
// once, one while another is on screen is ignored. A banner sends its paid message
// when shown. Answers are messages: the listener object's method of the registered name gets one text.
// Every call is recorded; it never blocks.
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace platform {

using NativeArg = std::variant<bool, int, std::string>;

struct NativeCall {
    std::string method;
    std::vector<NativeArg> args;
};

class NativeAdPlugin : public std::enable_shared_from_this<NativeAdPlugin> {
public:
    static constexpr const char* kManagerClass = "NativeAdManager";
    static constexpr int kShowFrames = 300; // a watched ad: 5 s on the frame clock
    static constexpr int kBannerHeight = 150;

    // The manager object of `className`; null for a class the plugin does not have.
    static std::shared_ptr<NativeAdPlugin> Create(const std::string& className);

    // Calls `method`; answers its int result (0 for methods without one). An unknown method is logged.
    int Call(const std::string& method, const std::vector<NativeArg>& args = {});

    const std::vector<NativeCall>& Calls() const { return calls; }
    std::vector<NativeCall> CallsOf(const std::string& method) const;
    const std::string& ListenerObject() const { return listenerObject; }
    bool BannerShown() const { return bannerShown; }
    bool IsLoaded() const { return loaded; }

private:
    void Load(const std::string& adUnit);
    void Show(const std::string& placement, int closeDelaySeconds);
    void ShowBanner();
    // Calls the listener object's method registered for `callback` with `message`.
    void Send(const std::string& callback, const std::string& message) const;
    std::string PaidMessage(const std::string& placement, const char* format) const;
    template <class F> void Later(int frames, F action);

    std::vector<NativeCall> calls;
    std::string listenerObject;
    std::vector<std::pair<std::string, std::string>> listeners; // callback kind -> method name
    std::string adUnit;
    bool loaded = false, loading = false, showing = false, bannerShown = false;
};

} // namespace platform
